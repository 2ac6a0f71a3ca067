/*
 * Tests the settings page pushed from the "Fourth" storyboard above a plain root controller, with
 * a login flag, user name and id in defaults, a session cookie copied to defaults, a cached
 * location and a counter of login/logout notifications. sessionKept reports whether the cookie,
 * flag, name and location all survive, and onStack whether the page is still on top. Each logout
 * outcome is chosen by the reply registered for the logout path before the logout text is tapped.
 */
#include "app/Account/MySettingsVC.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Account/CleancacheCell.h"
#include "app/App/AppDelegate.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Cookie.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::MySettingsVC;
using Reply = vomo::test::TestServer::Reply;

class MySettingsVCTest : public vomo::test::MyCentreFixture {
  protected:
    void SetUp() override {
        MyCentreFixture::SetUp();
        defaults().setBool(true, "UserHasLogin");
        defaults().setString("13800138000", "UserName");
        defaults().setString("7", "UserId");
        defaults().synchronize();
        platform::net::Cookie session;
        session.name = "VOMOSESSION";
        session.value = "abc";
        session.domain = "127.0.0.1";
        platform::net::CookieStore::shared().setCookie(session);
        vomo::AppDelegate::saveCookiesWithUserDefaults();
        vomo::LocationModel place;
        place.city = "海口市";
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
        observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "UserLoginOrLogoutSuccess", nullptr,
            [this](const platform::foundation::Notification&) { ++posted; });

        // A plain root under the page means popping it leaves a top controller, so onStack can
        // turn false.
        navigation = std::make_shared<platform::ui::NavigationController>(
            std::make_shared<platform::ui::ViewController>());
        show(navigation);
        page = std::dynamic_pointer_cast<MySettingsVC>(
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "MySettingsVC"));
        ASSERT_NE(page, nullptr);
        navigation->pushViewController(page, false);
        loop().runUntilIdle();
    }

    bool sessionKept() const {
        platform::foundation::UserDefaults::resetStandard();
        bool cookie = false;
        for (const auto& c : platform::net::CookieStore::shared().cookies()) {
            cookie = cookie || c.name == "VOMOSESSION";
        }
        // All four must hold; losing any one of them makes the session count as ended.
        return cookie && defaults().boolForKey("UserHasLogin") && defaults().stringForKey("UserName") &&
               vomo::AppCacheManager::getUserLocationModelFromCache() != nullptr;
    }
    bool onStack() const { return navigation->topViewController() == page; }

    platform::foundation::NotificationCenter::Token observer;
    int posted = 0;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<MySettingsVC> page;
};

TEST_F(MySettingsVCTest, TwoTitledRowsForTheCacheAndTheLogout) {
    window->layoutIfNeeded();
    auto& table = *page->mTableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.headerTitle(0), "清除图片缓存");
    EXPECT_EQ(table.headerTitle(1), "退出登录");
    EXPECT_EQ(table.heightForRow(IndexPath{1, 0}), 45);
    auto cache =
        std::dynamic_pointer_cast<vomo::CleancacheCell>(table.cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cache, nullptr);
    // No images are written in this test, so the cache row reads zero.
    EXPECT_EQ(cache->cacheSize->text(), "缓存0.00K");
}

// Unlike the centre page, this one posts no notification and keeps UserId while clearing the flag,
// the name, the location and the cookie, then pops itself.
TEST_F(MySettingsVCTest, AConfirmedLogoutEndsTheLocalSessionQuietlyAndLeaves) {
    // The reply spells out the 0(...) callback wrapper by hand.
    server.reply(kLogoutPath, Reply::text(R"(0({"code":"0","msg":"退出成功","obj":{}}))"));
    ASSERT_TRUE(ScreenDriver::tapText("退出登录"));
    ASSERT_TRUE(runUntil([&] { return !onStack(); }));
    loop().runUntilIdle();
    platform::foundation::UserDefaults::resetStandard();
    EXPECT_FALSE(defaults().boolForKey("UserHasLogin"));
    EXPECT_EQ(defaults().stringForKey("UserName"), std::nullopt);
    EXPECT_EQ(defaults().stringForKey("UserId"), "7");
    EXPECT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache(), nullptr);
    EXPECT_FALSE(sessionKept());
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(MySettingsVCTest, AnUnconfirmedLogoutKeepsTheSessionAndThePage) {
    // Both a refusing code and a dropped connection show the failure alert and leave the page and
    // the session.
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"refused", Reply::text(R"(0({"code":"-1","msg":"系统繁忙"}))")},
        {"connection lost", Reply::closed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kLogoutPath, c.reply);
        ASSERT_TRUE(ScreenDriver::tapText("退出登录"));
        ASSERT_TRUE(runUntil([] { return AlertView::frontAlert() != nullptr; }));
        EXPECT_EQ(AlertView::frontAlert()->message(), "退出失败，请重试");
        ASSERT_TRUE(ScreenDriver::tapAlertButton("确定"));
        EXPECT_TRUE(onStack());
        EXPECT_TRUE(sessionKept());
    }
}

TEST_F(MySettingsVCTest, ALogoutLeftBehindReportsNothing) {
    // silence holds the request open; the page is popped while it waits, then the reply is
    // released and the test clock advanced, and neither an alert nor a cleared session follows.
    server.reply(kLogoutPath, Reply::silence());
    ASSERT_TRUE(ScreenDriver::tapText("退出登录"));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    navigation->popViewControllerAnimated(false);
    server.releaseSilent();
    loop().runUntilIdle();
    advance(1);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_TRUE(sessionKept());
}

// A login announcement leaves the page in place; only a userInfo naming a logout success pops it.
TEST_F(MySettingsVCTest, OnlyALogoutAnnouncedElsewhereClosesThePage) {
    auto& centre = platform::foundation::NotificationCenter::defaultCenter();
    centre.post("UserLoginOrLogoutSuccess", nullptr, nlohmann::json{{"LoginOrLogout", "loginsuccess"}});
    loop().runUntilIdle();
    EXPECT_TRUE(onStack());
    centre.post("UserLoginOrLogoutSuccess", nullptr, nlohmann::json{{"LoginOrLogout", "logoutsuccess"}});
    loop().runUntilIdle();
    EXPECT_FALSE(onStack());
}

}  // namespace
