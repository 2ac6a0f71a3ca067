/*
 * Exercises the account centre page against a local test server: each test registers a user-info
 * reply, builds the page from the "Fourth" storyboard, shows it and lets the run loop settle
 * before reading rows, defaults, cookies and the screens it pushes or presents. openCentre fills
 * the fixture's navigation and page pointers, so the other helpers assume it has run. Request
 * counts accumulate over the server's record, so tests that open the page again clear that record
 * or wait for a higher count. The logout subclass seeds a session cookie, a cached location, a
 * chat login and a notification observer, then opens the page logged in.
 */
#include "app/Account/MyMelaVC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Account/CleancacheCell.h"
#include "app/Account/MyMelaSimpleCell.h"
#include "app/Account/MyMelaUserInfoCell.h"
#include "app/Account/UserlogoutCell.h"
#include "app/Account/XnKeFuMessageVC.h"
#include "app/App/AppDelegate.h"
#include "app/Common/QKQKUMShareView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Cookie.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::MyMelaVC;
using vomo::test::FakeSignIn;
using vomo::test::FakeWebPage;
using Reply = vomo::test::TestServer::Reply;

// A member reply: code "0" with an obj carrying id and mobile; the user row then shows that mobile
// and section 3 gains the logout row.
constexpr const char* kLoggedIn = R"({"code":"0","msg":"","obj":{"id":"7","mobile":"13800138000"}})";
// The reply for a missing session, code "onlogin"; the page treats it as logged out and shows the
// login text in the user row.
constexpr const char* kLoggedOut = R"({"code":"onlogin","msg":"未登录，请先登录"})";

// Wraps JSON in a callback named 0, so {"code":"0"} becomes 0({"code":"0"}).
Reply jsonp(const std::string& json) {
    return Reply::text("0(" + json + ")");
}

class MyMelaVCTest : public vomo::test::MyCentreFixture {
  protected:
    /// Opens the "my" centre as the fourth tab does, the back end answering the user info with `reply`.
    void openCentre(Reply reply) {
        // The reply is registered before the page exists because showing the page sends the
        // user-info request at once.
        server.reply(kUserInfoPath, std::move(reply));
        navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateInitialViewController());
        ASSERT_NE(navigation, nullptr);
        // The storyboard's root navigation holds the centre as its top controller; the cast gives
        // null for any other type.
        page = std::dynamic_pointer_cast<MyMelaVC>(navigation->topViewController());
        ASSERT_NE(page, nullptr);
        show(navigation);
        // One request suffices here only because a test that reopens the page clears the server's
        // record first; counts otherwise accumulate.
        ASSERT_TRUE(waitForUserInfo(1));
    }
    void openCentre(const char* json) { openCentre(jsonp(json)); }

    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }
    // Both conditions are needed: the request count shows the request went out, and the hidden
    // network indicator shows its reply has been handled.
    bool waitForUserInfo(std::size_t count) {
        return runUntil([&] {
            return requestsTo(kUserInfoPath) >= count &&
                   !platform::ui::Application::sharedApplication().isNetworkActivityIndicatorVisible();
        });
    }

    // Gives null when the row's cell is not a Cell, which tests use to check whether a row of that
    // kind exists.
    template <class Cell>
    std::shared_ptr<Cell> cell(long section, long row) const {
        return std::dynamic_pointer_cast<Cell>(
            page->mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    std::string userRowText() const { return cell<vomo::MyMelaUserInfoCell>(0, 0)->nameLbl->text(); }
    bool tapRow(long section, long row) {
        // The loop is drained after the tap so any push, presentation or alert it schedules has
        // happened before the caller checks.
        const bool tapped = ScreenDriver::tapRow(page->mTableView.get(), IndexPath{section, row});
        loop().runUntilIdle();
        return tapped;
    }
    std::shared_ptr<platform::ui::ViewController> presentedTop() const {
        auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            navigation->presentedViewController());
        return presented ? presented->topViewController() : nullptr;
    }
    bool shareShown() const { return page->shareView->isVisible(); }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<MyMelaVC> page;
};

TEST_F(MyMelaVCTest, TheHeaderAndTheLogoutButtonSpanTheScreenTheyAreShownOn) {
    openCentre(kLoggedIn);
    const double width = page->mTableView->bounds().size.width;
    // A width above 320 points makes the equalities below prove the cells follow the table and not
    // a fixed width.
    ASSERT_GT(width, 320);
    auto header = cell<vomo::MyMelaUserInfoCell>(0, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->imgView->frame().size.width, width);
    // The login button's right edge sits 10 points in from the table's right edge.
    EXPECT_EQ(header->loginBtn->frame().origin.x + header->loginBtn->frame().size.width, width - 10);
    auto logout = cell<vomo::UserlogoutCell>(3, 5);
    ASSERT_NE(logout, nullptr);
    // The logout button keeps 15 points each side: at a width of 375 it starts at 15 and is 345
    // wide.
    EXPECT_EQ(logout->logoutBtn->frame().origin.x, 15);
    EXPECT_EQ(logout->logoutBtn->frame().size.width, width - 30);
}

TEST_F(MyMelaVCTest, RowsFollowTheLoginState) {
    struct Case {
        const char* name;
        const char* reply;
        long infoRows;
        const char* userRow;
    };
    // Each case reopens the page; section 3 has five rows logged out and six logged in, the sixth
    // being the logout cell.
    for (const Case& c :
         {Case{"logged out", kLoggedOut, 5, "登录/注册"}, Case{"logged in", kLoggedIn, 6, "13800138000"}}) {
        SCOPED_TRACE(c.name);
        openCentre(c.reply);
        auto& table = *page->mTableView;
        ASSERT_EQ(table.numberOfSections(), 4);
        EXPECT_EQ(table.numberOfRowsInSection(0), 2);
        EXPECT_EQ(table.numberOfRowsInSection(3), c.infoRows);
        EXPECT_EQ(userRowText(), c.userRow);
        EXPECT_EQ(table.heightForRow(IndexPath{0, 0}), 120);
        EXPECT_GT(table.heightForHeader(0), 0);
        EXPECT_LT(table.heightForHeader(0), 1e-6);
        EXPECT_EQ(table.heightForHeader(3), 15);

        std::vector<std::string> titles;
        for (long row = 0; row < 4; ++row) {
            titles.push_back(cell<vomo::MyMelaSimpleCell>(3, row)->tTitleLbl->text());
        }
        EXPECT_EQ(titles, (std::vector<std::string>{"修改密码", "帮助中心", "关于我们", "推荐给好友"}));
        ASSERT_NE(page->couponLab, nullptr);
        EXPECT_EQ(page->couponLab->text(), "(优惠券)");
        // The coupon label sits inside row 3's content view, the recommend row, in both states.
        EXPECT_EQ(page->couponLab->superview(), &cell<vomo::MyMelaSimpleCell>(3, 3)->contentView());
        EXPECT_NE(cell<vomo::CleancacheCell>(3, 4), nullptr);

        auto logout = cell<vomo::UserlogoutCell>(3, 5);
        EXPECT_EQ(logout != nullptr, c.infoRows == 6);
        if (logout) {
            EXPECT_EQ(table.heightForRow(IndexPath{3, 5}), 75);
            EXPECT_EQ(logout->logoutBtn->layer().borderWidth, 0.7);
            EXPECT_EQ(logout->logoutBtn->layer().borderColor, platform::ui::Color::redColor());
            EXPECT_EQ(logout->logoutBtn->layer().cornerRadius, 4);
        }
    }
}

TEST_F(MyMelaVCTest, UserInfoRepliesDecideTheStoredLoginState) {
    struct Case {
        const char* name;
        Reply reply;
        bool hasLogin;
        std::optional<std::string> userName;
        std::optional<std::string> userId;
        const char* userRow;
    };
    const std::optional<std::string> none;
    // A code "0" with an obj stores the flag, the mobile and the id, a numeric id 42 stored as
    // "42"; any other code, string or number, clears the flag and the name but keeps UserId; code
    // "0" without obj or with a null obj clears UserId too. Only the user row of a member shows
    // the mobile.
    const Case cases[] = {
        {"member", jsonp(R"({"code":"0","obj":{"id":42,"mobile":"13912345678"}})"), true, "13912345678", "42",
         "13912345678"},
        {"refused", jsonp(R"({"code":"-1","msg":"x"})"), false, none, "5", "登录/注册"},
        {"login needed", jsonp(kLoggedOut), false, none, "5", "登录/注册"},
        {"numeric login needed", jsonp(R"({"code":1})"), false, none, "5", "登录/注册"},
        {"no member", jsonp(R"({"code":"0"})"), false, none, none, "登录/注册"},
        {"null member", jsonp(R"({"code":"0","obj":null})"), false, none, none, "登录/注册"},
        // Without a reply nothing is known: the stored state stays.
        {"server error", Reply::text("oops", 500), true, "13800000000", "5", "登录/注册"},
        {"connection lost", Reply::closed(), true, "13800000000", "5", "登录/注册"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same stored logged-in state, so each expectation shows what
        // that one reply changed.
        defaults().setBool(true, "UserHasLogin");
        defaults().setString("13800000000", "UserName");
        defaults().setString("5", "UserId");
        defaults().synchronize();
        // Clearing the record keeps openCentre's wait for one user-info request tied to this case.
        server.clearRequests();
        openCentre(c.reply);
        platform::foundation::UserDefaults::resetStandard();
        EXPECT_EQ(defaults().boolForKey("UserHasLogin"), c.hasLogin);
        EXPECT_EQ(defaults().stringForKey("UserName"), c.userName);
        EXPECT_EQ(defaults().stringForKey("UserId"), c.userId);
        EXPECT_EQ(userRowText(), c.userRow);
    }
}

TEST_F(MyMelaVCTest, UserInfoIsAskedEachTimeThePageComesOnScreen) {
    openCentre(kLoggedIn);
    EXPECT_EQ(requestsTo(kUserInfoPath), 1u);
    // Row 1,0 pushes the refunds screen, taking the centre off screen.
    ASSERT_TRUE(tapRow(1, 0));
    // The new reply is set while the page is hidden, so the request made on its return gets the
    // logged-out answer.
    server.reply(kUserInfoPath, jsonp(kLoggedOut));
    ASSERT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    ASSERT_TRUE(waitForUserInfo(2));
    EXPECT_EQ(userRowText(), "登录/注册");
    EXPECT_EQ(page->mTableView->numberOfRowsInSection(3), 5);
}

TEST_F(MyMelaVCTest, LoggedOutRowsAskForTheLoginOrShowTheSharePanel) {
    openCentre(kLoggedOut);
    // Logged out, the user row presents the sign-in page with urlType 0 instead of pushing
    // anything.
    ASSERT_TRUE(tapRow(0, 0));
    auto login = std::dynamic_pointer_cast<FakeSignIn>(presentedTop());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->urlType, 0);
    navigation->dismissViewControllerAnimated(false);

    // The password row also asks for the login while logged out, leaving the stack at one screen.
    ASSERT_TRUE(tapRow(3, 0));
    login = std::dynamic_pointer_cast<FakeSignIn>(presentedTop());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->urlType, 0);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    navigation->dismissViewControllerAnimated(false);
    loop().runUntilIdle();

    EXPECT_FALSE(shareShown());
    // Clearing recorded animations makes entry 0 below the share panel's own animation, lasting
    // 0.3 seconds.
    platform::ui::View::clearRecordedAnimations();
    ASSERT_TRUE(tapRow(3, 3));
    EXPECT_TRUE(shareShown());
    EXPECT_EQ(page->shareView->superview(), navigation->view().get());
    EXPECT_DOUBLE_EQ(page->bgClickBtn->alpha(), 0.3);
    EXPECT_EQ(page->bgClickBtn->backgroundColor(), platform::ui::Color::blackColor());
    ASSERT_FALSE(platform::ui::View::recordedAnimations().empty());
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.3);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // A tap on the dimmed area puts the panel away; a second tap on the row brings it back.
    ASSERT_TRUE(ScreenDriver::tap(ScreenDriver::findViewByTag(MyMelaVC::kGrayBackgroundTag)));
    loop().runUntilIdle();
    EXPECT_FALSE(shareShown());
    EXPECT_FALSE(page->bgClickBtn->isVisible());
    ASSERT_TRUE(tapRow(3, 3));
    EXPECT_TRUE(shareShown());
}

TEST_F(MyMelaVCTest, LoggedInRowsOpenTheWebPagesAndTheRecommendPage) {
    openCentre(kLoggedIn);
    const std::string base = server.url("/");
    // Logged in, rows 0 to 2 of section 3 push a web page whose address is the server's base plus
    // a fixed path; each is popped before the next tap.
    const struct {
        long row;
        std::string url;
    } pages[] = {
        {0, base + "/wap/sso-v1/getModifyPwd.do"},
        {1, base + "/wap/helpcenter.html"},
        {2, base + "/wap/aboutus.html"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.url);
        ASSERT_TRUE(tapRow(3, p.row));
        auto web = std::dynamic_pointer_cast<FakeWebPage>(navigation->topViewController());
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->urlString, p.url);
        navigation->popViewControllerAnimated(false);
    }
    // Logged in, the recommend row pushes its own titled screen instead of showing the share panel
    // it shows when logged out.
    ASSERT_TRUE(tapRow(3, 3));
    EXPECT_EQ(navigation->topViewController()->title(), "推荐给好友");
    EXPECT_FALSE(shareShown());
    navigation->popViewControllerAnimated(false);

    // Logged in, the user row leads nowhere.
    ASSERT_TRUE(tapRow(0, 0));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(MyMelaVCTest, EntriesOpenTheirScreens) {
    openCentre(kLoggedIn);
    // Orders and coupons are reached by their visible text, refunds and addresses by row, messages
    // by accessibility name; each must push exactly one screen.
    const struct {
        const char* name;
        std::function<bool()> tap;
        std::function<bool(platform::ui::ViewController&)> expected;
    } entries[] = {
        {"orders", [] { return ScreenDriver::tapText("我的订单"); },
         [](auto& top) { return top.title() == "我的订单"; }},
        {"coupons", [] { return ScreenDriver::tapText("我的优惠券"); },
         [](auto& top) { return top.title() == "我的优惠券"; }},
        {"refunds", [this] { return tapRow(1, 0); }, [](auto& top) { return top.title() == "退货退款"; }},
        {"addresses", [this] { return tapRow(2, 0); },
         [](auto& top) { return dynamic_cast<vomo::test::FakeAddressList*>(&top) != nullptr; }},
        {"messages", [] { return ScreenDriver::tap(ScreenDriver::findViewByAccessibilityName("客服消息")); },
         [](auto& top) { return dynamic_cast<vomo::XnKeFuMessageVC*>(&top) != nullptr; }},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(entry.tap());
        loop().runUntilIdle();
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        auto top = navigation->topViewController();
        EXPECT_TRUE(entry.expected(*top));
        // The message list answers its own request before it goes, as a shopper would wait for it.
        if (auto* messages = dynamic_cast<vomo::XnKeFuMessageVC*>(top.get())) {
            ASSERT_TRUE(runUntil([&] { return messages->errorStatus != 0; }));
        }
        navigation->popViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

class MyMelaLogoutTest : public MyMelaVCTest {
  protected:
    // Seeds every piece of session state a logout must clear, so each test can check they all go
    // or all stay.
    void SetUp() override {
        MyMelaVCTest::SetUp();
        platform::net::Cookie session;
        session.name = "VOMOSESSION";
        session.value = "abc";
        session.domain = "127.0.0.1";
        platform::net::CookieStore::shared().setCookie(session);
        vomo::AppDelegate::saveCookiesWithUserDefaults();
        vomo::LocationModel place;
        place.city = "海口市";
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
        auto& chat = platform::services::ChatService::shared();
        chat.initSDKWithSiteId("vm_1000", "key");
        chat.loginWithUserId("7", "13800138000", "0");
        // Records the userInfo of each login/logout notification; the token stays in observer for
        // the fixture's lifetime.
        observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "UserLoginOrLogoutSuccess", nullptr,
            [this](const platform::foundation::Notification& note) { posted.push_back(note.userInfo()); });
        openCentre(kLoggedIn);
    }

    // True when any cookie in the shared store carries the session name, whatever its value or
    // domain.
    bool sessionCookieKept() const {
        for (const auto& cookie : platform::net::CookieStore::shared().cookies()) {
            if (cookie.name == "VOMOSESSION") {
                return true;
            }
        }
        return false;
    }
    void tapLogout() { ASSERT_TRUE(ScreenDriver::tapText("退出登录")); }

    platform::foundation::NotificationCenter::Token observer;
    std::vector<nlohmann::json> posted;
};

TEST_F(MyMelaLogoutTest, AConfirmedLogoutEndsTheSessionEverywhere) {
    // Code "0" confirms the logout; the user-info reply is switched to logged out because the page
    // asks again after logging out.
    server.reply(kLogoutPath, jsonp(R"({"code":"0","msg":"退出成功","obj":{}})"));
    server.reply(kUserInfoPath, jsonp(kLoggedOut));
    tapLogout();
    // The notification comes first, then the second user-info request whose reply shrinks section
    // 3 to five rows.
    ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
    ASSERT_TRUE(waitForUserInfo(2));

    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (nlohmann::json{{"LoginOrLogout", "logoutsuccess"}}));
    platform::foundation::UserDefaults::resetStandard();
    EXPECT_FALSE(defaults().boolForKey("UserHasLogin"));
    EXPECT_EQ(defaults().stringForKey("UserName"), std::nullopt);
    EXPECT_EQ(defaults().stringForKey("UserId"), std::nullopt);
    EXPECT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache(), nullptr);
    EXPECT_FALSE(sessionCookieKept());
    EXPECT_FALSE(platform::services::ChatService::shared().currentLogin().has_value());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(userRowText(), "登录/注册");
    EXPECT_EQ(page->mTableView->numberOfRowsInSection(3), 5);
}

TEST_F(MyMelaLogoutTest, AnUnconfirmedLogoutChangesNothing) {
    // A refusing code, a server error and a dropped connection must all end in the same failure
    // alert and leave every piece of state as seeded.
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"refused", jsonp(R"({"code":"-1","msg":"系统繁忙"})")},
        {"server error", Reply::text("oops", 500)},
        {"connection lost", Reply::closed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the record makes the zero user-info count below about this case alone.
        server.clearRequests();
        server.reply(kLogoutPath, c.reply);
        tapLogout();
        ASSERT_TRUE(runUntil([] { return AlertView::frontAlert() != nullptr; }));
        auto alert = AlertView::frontAlert();
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "退出失败，请重试");
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        ASSERT_TRUE(ScreenDriver::tapAlertButton("确定"));

        platform::foundation::UserDefaults::resetStandard();
        EXPECT_TRUE(defaults().boolForKey("UserHasLogin"));
        EXPECT_EQ(defaults().stringForKey("UserName"), "13800138000");
        EXPECT_EQ(defaults().stringForKey("UserId"), "7");
        EXPECT_NE(vomo::AppCacheManager::getUserLocationModelFromCache(), nullptr);
        EXPECT_TRUE(sessionCookieKept());
        EXPECT_TRUE(platform::services::ChatService::shared().currentLogin().has_value());
        EXPECT_TRUE(posted.empty());
        // No user-info request shows that the page does not refresh after a failed logout, so
        // section 3 keeps its six rows.
        EXPECT_EQ(requestsTo(kUserInfoPath), 0u);
        EXPECT_EQ(page->mTableView->numberOfRowsInSection(3), 6);
    }
}

TEST_F(MyMelaVCTest, CacheRowShowsTheSizeAndClearsOnlyWhenConfirmed) {
    const fs::path folder = platform::net::ImageCache::shared().diskCachePath();
    fs::create_directories(folder);
    // Three files of 300 KiB are 921,600 bytes, 900 KiB, which the row shows as 900.00K.
    for (const char* name : {"a", "b", "c"}) {
        std::ofstream(folder / name, std::ios::binary) << std::string(300 * 1024, 'x');
    }
    openCentre(kLoggedOut);
    auto row = cell<vomo::CleancacheCell>(3, 4);
    EXPECT_EQ(row->cacheSize->text(), "缓存900.00K");

    ASSERT_TRUE(tapRow(3, 4));
    auto alert = AlertView::frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), MyMelaVC::kClearCacheAlertTag);
    EXPECT_EQ(alert->message(), "清理图片缓存?");
    ASSERT_TRUE(ScreenDriver::tapAlertButton("取消"));
    loop().runUntilIdle();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);

    ASSERT_TRUE(tapRow(3, 4));
    ASSERT_TRUE(ScreenDriver::tapAlertButton("确定"));
    // Clearing completes later, so the test waits for the row to read zero; the folder may end up
    // either removed or empty.
    ASSERT_TRUE(runUntil([&] { return cell<vomo::CleancacheCell>(3, 4)->cacheSize->text() == "缓存0.00K"; }));
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

TEST_F(MyMelaVCTest, ThePanelPostsTheAppToTheChosenWechatTarget) {
    auto& share = platform::services::ShareService::shared();
    openCentre(kLoggedOut);
    const std::string link = server.url("/") + "wap/daro_app_download.html";

    // WeChat does not answer 200: the panel stays up.
    share.setResponseCode(platform::services::kShareResponseFailed);
    ASSERT_TRUE(tapRow(3, 3));
    ASSERT_TRUE(ScreenDriver::tapText("朋友圈"));
    loop().runUntilIdle();
    // The post is recorded even though it failed, with the timeline as its platform.
    ASSERT_EQ(share.posts().size(), 1u);
    EXPECT_EQ(share.posts()[0].platform, platform::services::SharePlatform::WechatTimeline);
    EXPECT_TRUE(shareShown());
    EXPECT_FALSE(log.contains("分享成功！"));

    // With a success code the friends target posts the default title and the share image with no
    // location or link resource, presented from the page, and the panel closes.
    share.setResponseCode(platform::services::kShareResponseSuccess);
    ASSERT_TRUE(ScreenDriver::tapText("微信好友"));
    loop().runUntilIdle();
    ASSERT_EQ(share.posts().size(), 2u);
    const auto& post = share.posts()[1];
    EXPECT_EQ(post.platform, platform::services::SharePlatform::WechatSession);
    EXPECT_EQ(post.content, MyMelaVC::kDefaultShareTitle);
    EXPECT_EQ(post.imageName, "ic_share");
    EXPECT_FALSE(post.hasLocation);
    EXPECT_FALSE(post.hasUrlResource);
    EXPECT_EQ(post.presenter, page.get());
    // Both WeChat targets carry the app download link, whichever one was chosen.
    EXPECT_EQ(share.wechatSessionData.url, link);
    EXPECT_EQ(share.wechatTimelineData.url, link);
    EXPECT_FALSE(shareShown());
    EXPECT_TRUE(log.contains("分享成功！"));

    // A button the page does not know posts nothing.
    auto stranger = platform::ui::Button::create();
    // Tag 1 matches no share target, so the post count stays at two.
    stranger->tag = 1;
    page->QKQKUMShareViewBtnClick(*stranger);
    EXPECT_EQ(share.posts().size(), 2u);
}

TEST_F(MyMelaVCTest, LeavingThePageHidesTheSharePanel) {
    openCentre(kLoggedOut);
    ASSERT_TRUE(tapRow(3, 3));
    ASSERT_TRUE(shareShown());
    // Pushing the refunds screen while the panel is up takes the centre off screen, and the panel
    // with it.
    ASSERT_TRUE(tapRow(1, 0));
    loop().runUntilIdle();
    EXPECT_FALSE(page->shareView->isVisible());
}

}  // namespace
