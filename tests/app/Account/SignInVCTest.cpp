/*
 * Tests the sign-in web page in its four kinds, login, password reset, register and logout,
 * against a local server whose sso and shop prefixes come from environment variables, with the
 * random source fixed so the version parameter is predictable. The page is presented in a
 * navigation over a plain Screen, and observers record each login/logout and IDonotLoginNow
 * notification, its userInfo and whether the page was still shown when it arrived. Tests then
 * finish, fail or navigate the page's web view and check the defaults, cookie store, cookie
 * archive, alerts and requests that follow.
 */
#include "app/Account/SignInVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App/AppDelegate.h"
#include "app/App/InterfaceFiles.h"
#include "app/Common/BaseViewController.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

using platform::foundation::UserDefaults;
using platform::net::Cookie;
using platform::net::CookieStore;
using platform::ui::AlertView;
using vomo::SignInVC;
using Reply = vomo::test::TestServer::Reply;

// The application id each sso address must carry, checked verbatim in the request targets.
constexpr const char* kAppId = "9A3F6C1E7B2D48E05C9B1A7F3E6D2C84";

// The screen that opens the login, as any feature screen does when the back end asks for a login.
class Screen : public vomo::BaseViewController {};

class SignInVCTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Overwriting is on so each test points the page at its own server; TearDown unsets both.
        setenv("VOMO_BASE_URL", server.url("/shop/").c_str(), 1);
        setenv("VOMO_SSO_BASE_URL", server.url("/sso/").c_str(), 1);
        // Every random draw gives 1234, which the login address turns into v=34; the retry test
        // switches it to 99.
        platform::foundation::RandomSource::setSource([] { return 1234u; });
        CookieStore::shared().deleteAllCookies();
        AlertView::resetRecord();
        // Registers the interface files so the storyboard named "Fourth" can be built.
        vomo::InterfaceFiles::registerAll();
        for (const char* name : {"UserLoginOrLogoutSuccess", "IDonotLoginNow"}) {
            tokens.push_back(platform::foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const platform::foundation::Notification& note) {
                    posted.push_back(std::string(note.name()));
                    userInfos.push_back(note.userInfo());
                    // Records whether the page was still presented and shown at the moment of
                    // posting, which tells notify-then-close from close-then-notify.
                    auto shown = presenter->presentedViewController();
                    shownWhenPosted.push_back(shown != nullptr && shown->isShown());
                }));
        }
        // The observers read presenter when called; it is set here, before any test can post.
        presenter = std::make_shared<Screen>();
        navigation = std::make_shared<platform::ui::NavigationController>(presenter);
        window = platform::ui::Window::create();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    void TearDown() override {
        // Observers are dropped first, ahead of the window that holds the controllers they read.
        tokens.clear();
        window.reset();
        platform::ui::Storyboard::removeAll();
        AlertView::resetRecord();
        CookieStore::shared().deleteAllCookies();
        platform::foundation::RandomSource::setSource(nullptr);
        unsetenv("VOMO_BASE_URL");
        unsetenv("VOMO_SSO_BASE_URL");
        LoopTest::TearDown();
    }

    /// Presents the page as the app does: the login from a screen's `modalToLogin`, another kind by
    /// setting it on the page from "Fourth"/"signinvcNav".
    std::shared_ptr<SignInVC> open(unsigned long kind, bool fromNetwork = true) {
        // The login goes through modalToLogin as feature screens do; the other kinds are built
        // from the signinvcNav identifier and given their kind before being presented.
        if (kind == SignInVC::kLogin) {
            presenter->modalToLogin(nullptr);
        } else {
            auto nav = platform::ui::Storyboard::storyboardWithName("Fourth")
                           ->instantiateViewControllerWithIdentifier("signinvcNav");
            auto* pageOf = dynamic_cast<vomo::SignInPage*>(
                std::dynamic_pointer_cast<platform::ui::NavigationController>(nav)
                    ->topViewController()
                    .get());
            pageOf->setURLType(static_cast<long>(kind));
            presenter->presentViewController(nav, true);
        }
        auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            presenter->presentedViewController());
        EXPECT_NE(nav, nullptr);
        auto page = nav ? std::dynamic_pointer_cast<SignInVC>(nav->topViewController()) : nullptr;
        EXPECT_NE(page, nullptr);
        if (page) {
            // With network loads off the web view only records each load, which is why tests
            // opened this way see no server requests.
            page->mWebView->setLoadsFromNetwork(fromNetwork);
        }
        loop().runUntilIdle();
        return page;
    }
    bool closed() {
        return runUntil([&] { return presenter->presentedViewController() == nullptr; });
    }
    /// A session as a login left it: the cookie in the store and in the archive, the flags set.
    void storeSession() {
        Cookie session;
        session.name = "VOMOSESSION";
        session.value = "old";
        session.domain = "127.0.0.1";
        CookieStore::shared().setCookie(session);
        vomo::AppDelegate::saveCookiesWithUserDefaults();
        defaults().setBool(true, "UserHasLogin");
        defaults().setString("13800000000", "UserName");
    }
    static UserDefaults& defaults() { return UserDefaults::standard(); }
    // Gives an empty list when nothing is archived under UserSessionCookies or the data fails to
    // unarchive.
    static std::vector<Cookie> archivedCookies() {
        auto data = defaults().dataForKey("UserSessionCookies");
        if (!data) {
            return {};
        }
        return platform::net::CookieArchive::unarchive(*data).value_or(std::vector<Cookie>{});
    }

    vomo::test::TempHome home;
    vomo::test::TestServer server;
    platform::foundation::LogCapture log;
    std::vector<platform::foundation::NotificationCenter::Token> tokens;
    std::vector<std::string> posted;
    std::vector<nlohmann::json> userInfos;
    std::vector<bool> shownWhenPosted;
    std::shared_ptr<Screen> presenter;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<platform::ui::Window> window;
};

TEST_F(SignInVCTest, LoginThroughTheSignOnPagesKeepsTheSessionForTheBackEnd) {
    // The login page links to the submit address, which answers 302 with the session cookie and a
    // redirect to the success address.
    server.reply(
        "/sso/mobi/sso-login.do",
        Reply::html("<html><head><title>会员登录</title></head><body>"
                    "<a href=\"/sso/mobi/sso-submit.do?mobile=13800138000\">登录</a></body></html>"));
    Reply redirect = Reply::html("", 302);
    redirect.headers = {{"Set-Cookie", "VOMOSESSION=s3cr3t; Path=/"},
                        {"Location", "/appSuccess?from=sso&mobile=13800138000&firstLogin=0&cnName=x"}};
    server.reply("/sso/mobi/sso-submit.do", redirect);

    auto page = open(SignInVC::kLogin);
    ASSERT_TRUE(runUntil([&] { return page->title() == "会员登录"; }));
    // The first request is the login page with the app id and v=34 from the fixed random source.
    EXPECT_EQ(server.requests().at(0).target,
              std::string("/sso/mobi/sso-login.do?appId=") + kAppId + "&v=34");
    EXPECT_FALSE(page->indicator->isAnimating());

    // Following the page's link plays the shopper's submit.
    page->mWebView->navigate(page->mWebView->links().at(0).href);
    ASSERT_TRUE(closed());
    EXPECT_TRUE(defaults().boolForKey("UserHasLogin"));
    EXPECT_EQ(defaults().stringForKey("UserName"), "13800138000");
    const auto archived = archivedCookies();
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].name, "VOMOSESSION");
    EXPECT_EQ(archived[0].value, "s3cr3t");
    ASSERT_EQ(posted, std::vector<std::string>{"UserLoginOrLogoutSuccess"});
    EXPECT_EQ(userInfos[0], (nlohmann::json{{"LoginOrLogout", "loginsuccess"}}));
    EXPECT_TRUE(shownWhenPosted[0]) << "the page closes after the notification";
    EXPECT_TRUE(AlertView::shownAlerts().empty()) << "not a first login";
    // The redirect to the success address is caught in the web view and never reaches the server.
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.path.find("appSuccess"), std::string::npos) << "the success address is not loaded";
    }

    // A later launch puts the archived session back, and the back end gets it.
    CookieStore::shared().deleteAllCookies();
    vomo::AppDelegate::loadAndSetCookiesWithCookieStorage();
    server.reply("/shop/dezi/member/getmemberdetailinfo", Reply::text(R"(0({"code":"0"}))"));
    auto requests = vomo::RequestManager::manager();
    bool replied = false;
    requests->requestGetUserInfoCompletion([&](const nlohmann::json&, const auto&) { replied = true; });
    ASSERT_TRUE(runUntil([&] { return replied; }));
    // Only the one archived cookie is sent, with the value from the login's Set-Cookie.
    EXPECT_EQ(server.lastRequest().header("Cookie"), "VOMOSESSION=s3cr3t");
}

TEST_F(SignInVCTest, LogoutEndsTheSessionButLeavesTheArchiveToTheNextLogin) {
    storeSession();
    vomo::LocationModel location;
    location.city = "海口市";
    vomo::AppCacheManager::cacheUserLocationModelTofile(location);
    ASSERT_NE(vomo::AppCacheManager::getUserLocationModelFromCache(), nullptr);
    Reply redirect = Reply::html("", 302);
    redirect.headers = {{"Location", "/appSuccess?from=logout"}};
    // The exit address redirects straight to the success address, so the logout ends without any
    // page being shown.
    server.reply("/shop/wap/sso-v1/exit.ihtml", redirect);

    auto page = open(SignInVC::kLogout);
    EXPECT_EQ(page->title(), "退出");
    ASSERT_TRUE(closed());
    // The exit request has an empty data and a callback of 0, and still carries the old session
    // cookie.
    EXPECT_EQ(server.requests().at(0).target, "/shop/wap/sso-v1/exit.ihtml?data=&callback=0");
    EXPECT_EQ(server.requests().at(0).header("Cookie"), "VOMOSESSION=old");
    EXPECT_FALSE(defaults().boolForKey("UserHasLogin"));
    EXPECT_FALSE(defaults().stringForKey("UserName").has_value());
    EXPECT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache(), nullptr);
    // The live store is emptied while the archive keeps its one cookie, left for the next login to
    // replace.
    EXPECT_TRUE(CookieStore::shared().cookies().empty());
    EXPECT_EQ(archivedCookies().size(), 1u);
    ASSERT_EQ(posted, std::vector<std::string>{"UserLoginOrLogoutSuccess"});
    EXPECT_EQ(userInfos[0], (nlohmann::json{{"LoginOrLogout", "logoutsuccess"}}));
    // The cut-off load of the success address is logged as an interrupted frame load.
    EXPECT_TRUE(log.contains("webkitError->frame load interrupted"));
    EXPECT_TRUE(AlertView::shownAlerts().empty());
}

TEST_F(SignInVCTest, SuccessAddressGivesTheUserNameAndTheFirstLoginWelcome) {
    struct Case {
        const char* query;
        std::optional<std::string> userName;
        bool welcome;
    };
    // UserName follows the mobile parameter: the last duplicate wins, percent escapes are decoded,
    // and a missing or value-less mobile clears it; the welcome needs firstLogin exactly 1, so
    // "01" or one after the # fragment gives none. The login flag is set in every case.
    const Case cases[] = {
        {"?from=sso&mobile=13800138000&firstLogin=1&cnName=%E5%BC%A0", "13800138000", true},
        {"?mobile=13900000000&firstLogin=0", "13900000000", false},
        {"?firstLogin=1&mobile=13700000000", "13700000000", true},
        {"?from=sso&firstLogin=1", std::nullopt, true},
        {"?from=sso&mobile=138&mobile=139", "139", false},
        {"?from=sso&mobile=%2B8613800138000", "+8613800138000", false},
        {"?from=sso&xmobile=1&firstLogin=01&mobile", std::nullopt, false},
        {"?from=sso&mobile=13600000000#firstLogin=1", "13600000000", false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        AlertView::resetRecord();
        // An old name is seeded each time so a case that clears it shows as nullopt.
        defaults().setString("old", "UserName");
        auto page = open(SignInVC::kLogin, false);
        ASSERT_NE(page, nullptr);
        // The success address is handled at once, before any loop turn, so the checks below see
        // the stored values right away.
        page->mWebView->navigate(server.url(std::string("/appSuccess") + c.query));
        EXPECT_TRUE(defaults().boolForKey("UserHasLogin"));
        EXPECT_EQ(defaults().stringForKey("UserName"), c.userName);
        EXPECT_TRUE(AlertView::shownAlerts().empty()) << "the welcome waits for the page to close";
        ASSERT_TRUE(closed());
        loop().runUntilIdle();
        if (c.welcome) {
            ASSERT_EQ(AlertView::shownAlerts().size(), 1u);
            auto alert = AlertView::shownAlerts()[0];
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), "您是第一次登录，获得了优惠券一张，请到个人中心查看");
            EXPECT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "知道了");
        } else {
            EXPECT_TRUE(AlertView::shownAlerts().empty());
        }
    }
    // One login notification per case, the welcome case or not.
    EXPECT_EQ(posted.size(), std::size(cases));
}

TEST_F(SignInVCTest, EachKindLoadsItsAddressFreshAndOnlyLoginAndLogoutEndOnSuccess) {
    struct Case {
        unsigned long kind;
        std::string address;
        std::string title;
        bool endsOnSuccess;
    };
    // Login, reset and register addresses carry the app id, only login with the v number; logout
    // goes to the shop's exit address.
    const Case cases[] = {
        {SignInVC::kLogin, server.url("/sso/mobi/sso-login.do?appId=") + kAppId + "&v=34", "", true},
        {SignInVC::kResetPassword, server.url("/sso/mobi/ssoResetPwd.do?appId=") + kAppId, "修改密码", false},
        {SignInVC::kRegister, server.url("/sso/mobi/ssoReg.do?appId=") + kAppId, "注册", false},
        {SignInVC::kLogout, server.url("/shop/wap/sso-v1/exit.ihtml?data=&callback=0"), "退出", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        posted.clear();
        auto page = open(c.kind, false);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->mWebView->loads().size(), 1u);
        const auto& load = page->mWebView->loads()[0];
        EXPECT_EQ(load.url, c.address);
        // Each load skips the local cache and has a 30-second timeout and deadline.
        EXPECT_TRUE(load.ignoreLocalCache);
        EXPECT_EQ(load.timeoutSeconds, 30);
        EXPECT_EQ(load.deadlineSeconds, 30);
        EXPECT_EQ(page->title(), c.title);
        // The spinner runs from the moment the load starts until it finishes.
        EXPECT_TRUE(page->indicator->isAnimating());
        EXPECT_TRUE(log.contains("mWebViewPrepareLoadURL->urlStr :" + c.address));
        EXPECT_FALSE(page->mWebView->opaque);
        EXPECT_EQ(page->navigationItem().leftBarButtonItem()->title(), "返回");
        EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), "取消");
        EXPECT_EQ(platform::ui::BarButtonItem::appearance().titleFont,
                  platform::ui::Font::systemFontOfSize(16));

        // Finishing with an empty page title leaves the bar reading the login text for every kind.
        page->mWebView->finish("");
        EXPECT_EQ(page->title(), "登录");
        EXPECT_FALSE(page->indicator->isAnimating());

        // A success address closes and notifies only for login and logout; reset and register stay
        // open, and in no kind does the web view end on it.
        page->mWebView->navigate(server.url("/appSuccess?mobile=1"));
        loop().runUntilIdle();
        EXPECT_EQ(presenter->presentedViewController() == nullptr, c.endsOnSuccess);
        EXPECT_EQ(posted.size(), c.endsOnSuccess ? 1u : 0u);
        EXPECT_EQ(page->mWebView->currentUrl().find("appSuccess"), std::string::npos);
        if (!c.endsOnSuccess) {
            page->cancelSignInVC();
            ASSERT_TRUE(closed());
        }
    }
    // No kind sent a request, since all were opened with network loads off.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SignInVCTest, OpeningTheLoginEndsTheArchivedSessionEvenWhenCancelled) {
    storeSession();
    // Merely opening the login clears both the live session cookie and its archive.
    auto page = open(SignInVC::kLogin, false);
    EXPECT_TRUE(CookieStore::shared().cookies().empty());
    EXPECT_FALSE(defaults().dataForKey("UserSessionCookies").has_value());
    page->cancelSignInVC();
    ASSERT_TRUE(closed());
    // Cancelling posts IDonotLoginNow while the page is still up, and the login flag is not
    // touched.
    EXPECT_EQ(posted, std::vector<std::string>{"IDonotLoginNow"});
    EXPECT_TRUE(shownWhenPosted[0]) << "posted before closing";
    EXPECT_TRUE(defaults().boolForKey("UserHasLogin")) << "left as it was";
}

TEST_F(SignInVCTest, BackGoesBackThroughThePagesThenLeaves) {
    auto page = open(SignInVC::kLogin, false);
    page->mWebView->finish("登录");
    page->mWebView->navigate(server.url("/sso/mobi/ssoReg.do"));
    page->mWebView->finish("注册");
    ASSERT_TRUE(page->mWebView->canGoBack());

    // With history, back reloads the earlier login page and keeps the sheet open without a
    // notification.
    page->navigationItem().leftBarButtonItem()->tap();
    loop().runUntilIdle();
    EXPECT_NE(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(posted.empty());
    EXPECT_NE(page->mWebView->loads().back().url.find("sso-login.do"), std::string::npos);
    page->mWebView->finish("登录");

    // With no history left, back closes the page and reports that the shopper did not log in.
    page->navigationItem().leftBarButtonItem()->tap();
    ASSERT_TRUE(closed());
    EXPECT_EQ(posted, std::vector<std::string>{"IDonotLoginNow"});
}

TEST_F(SignInVCTest, ALoginPageThatRedirectsToItselfEndsInTheLoadFailureAlert) {
    Reply loop = Reply::text("", 302);
    loop.headers = {{"Location", "/sso/mobi/sso-login.do?again=1"}};
    server.reply("/sso/mobi/sso-login.do", loop);
    auto page = open(SignInVC::kLogin);
    ASSERT_TRUE(runUntil([] { return AlertView::frontAlert() != nullptr; }));
    EXPECT_EQ(AlertView::frontAlert()->message(), std::optional<std::string>("重定向次数过多"));
    // The first request plus one for each redirect the web view follows before it gives up.
    EXPECT_EQ(server.requestCount(), platform::ui::WebView::kMaxRedirects + 1u);
    EXPECT_FALSE(page->indicator->isAnimating());
}

TEST_F(SignInVCTest, LoadFailureOffersRetryAndCancel) {
    struct Case {
        long code;
        bool alert;
    };
    // Codes -999 and 102 end the load silently; -1001 brings up one alert. Each pass cancels to
    // close the page.
    for (const Case c : {Case{-999, false}, Case{102, false}, Case{-1001, true}}) {
        SCOPED_TRACE(c.code);
        AlertView::resetRecord();
        auto page = open(SignInVC::kLogin, false);
        page->mWebView->fail(c.code, "请求超时。");
        loop().runUntilIdle();
        EXPECT_FALSE(page->indicator->isAnimating());
        EXPECT_EQ(AlertView::visibleAlerts().size(), c.alert ? 1u : 0u);
        page->cancelSignInVC();
        ASSERT_TRUE(closed());
    }

    // Retry forms the address anew: a new number, and the session archived meanwhile is ended again.
    posted.clear();
    shownWhenPosted.clear();
    AlertView::resetRecord();
    server.reply("/sso/mobi/sso-login.do", Reply::closed());
    auto page = open(SignInVC::kLogin);
    ASSERT_TRUE(runUntil([] { return AlertView::frontAlert() != nullptr; }));
    auto alert = AlertView::frontAlert();
    // The failure alert is tagged 999, with Cancel at index 0 and Retry at index 1.
    EXPECT_EQ(alert->tag(), 999);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "重试");
    // A session stored while the alert is up, and a new random value, show that retry clears the
    // session again and rebuilds the address with v=99.
    storeSession();
    platform::foundation::RandomSource::setSource([] { return 99u; });
    server.reply("/sso/mobi/sso-login.do", Reply::html("<title>登录页</title>"));
    ASSERT_TRUE(alert->tapButtonWithTitle("重试"));
    ASSERT_TRUE(runUntil([&] { return page->title() == "登录页"; }));
    EXPECT_EQ(server.lastRequest().target, std::string("/sso/mobi/sso-login.do?appId=") + kAppId + "&v=99");
    EXPECT_TRUE(CookieStore::shared().cookies().empty());
    EXPECT_FALSE(defaults().dataForKey("UserSessionCookies").has_value());
    EXPECT_NE(presenter->presentedViewController(), nullptr);

    // Cancel closes the page, then says the shopper did not log in.
    page->mWebView->fail(-1009, "似乎已断开与互联网的连接。");
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->message(), "似乎已断开与互联网的连接。");
    ASSERT_TRUE(AlertView::frontAlert()->tapButtonWithTitle("取消"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(posted, std::vector<std::string>{"IDonotLoginNow"});
    EXPECT_FALSE(shownWhenPosted[0]) << "posted after the page was asked to close";
}

}  // namespace
