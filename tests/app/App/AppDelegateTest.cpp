/*
 * Launches the app through the shared Application with a fresh delegate and checks what the launch
 * decides and sets up. This covers the choice between the guide and the advertisement based on the
 * saved build, the tab bar that follows either one, a one-second hold, and the registration of the
 * outside services with AppConfig's keys. It also covers the map service's logged states and the
 * session-cookie archive kept in UserDefaults under UserSessionCookies. Reading a value again
 * after UserDefaults::resetStandard checks that it was saved and not only held in memory.
 */
#include "app/App/AppDelegate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/App/AdWebVC.h"
#include "app/App/TipVC.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"
#include "platform/net/CookieStore.h"
#include "platform/services/AMapServices.h"
#include "platform/services/ChatService.h"
#include "platform/services/MapManager.h"
#include "platform/services/ShareService.h"
#include "platform/services/Statistics.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/app/App/LaunchFixture.h"

namespace {

using platform::foundation::UserDefaults;
using platform::net::Cookie;
using platform::net::CookieStore;
using platform::ui::Application;

// Builds a cookie for the loopback address; tests change its domain or value where they need other
// sizes or sites.
Cookie cookie(const char* name, const char* value) {
    Cookie c;
    c.name = name;
    c.value = value;
    c.domain = "127.0.0.1";
    return c;
}

class AppDelegateTest : public vomo::test::LaunchFixture {
  protected:
    // Installs the delegate before Application::launch so the launch calls reach it; the check is
    // EXPECT rather than ASSERT, so the delegate is returned even if the launch reports failure.
    std::shared_ptr<vomo::AppDelegate> launch() {
        auto delegate = std::make_shared<vomo::AppDelegate>();
        Application::sharedApplication().setDelegate(delegate);
        EXPECT_TRUE(Application::sharedApplication().launch());
        return delegate;
    }
    // Null while the root is still the guide or the advertisement, because the dynamic_cast fails
    // until the tab bar becomes root.
    platform::ui::TabBarController* tabs(vomo::AppDelegate& delegate) {
        return dynamic_cast<platform::ui::TabBarController*>(delegate.window->rootViewController().get());
    }
};

TEST_F(AppDelegateTest, FirstLaunchShowsTheGuideAndSavesTheBuildAtOnce) {
    auto delegate = launch();
    ASSERT_NE(delegate->startView, nullptr);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->startView);
    // The build the fixture launches with, 10, is written on first launch and is still there after
    // the defaults are reset.
    EXPECT_EQ(UserDefaults::standard().stringForKey("currentAppVersion"), "10");
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().stringForKey("currentAppVersion"), "10");
}

TEST_F(AppDelegateTest, LaunchPageDependsOnTheSavedBuild) {
    struct Case {
        const char* saved;  // null: nothing saved
        bool advertisement;
    } cases[] = {{nullptr, false}, {"10", true}, {"9", false}, {"10.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "(none)");
        if (c.saved) {
            UserDefaults::standard().setString(c.saved, "currentAppVersion");
        } else {
            UserDefaults::standard().removeObjectForKey("currentAppVersion");
        }
        auto delegate = launch();
        EXPECT_EQ(delegate->adWebVC != nullptr, c.advertisement);
        EXPECT_EQ(delegate->startView != nullptr, !c.advertisement);
        // Lets work left over from this launch finish before the next case launches again.
        loop().runUntilIdle();
    }
}

TEST_F(AppDelegateTest, EndingTheGuideShowsTheFourTabsWithHomeSelected) {
    auto delegate = launch();
    // Tapping 跳过 ends the guide and releases startView; the four tab titles are home, cart, nearby
    // and mine.
    ASSERT_TRUE(platform::ui::ScreenDriver::tapText("跳过"));
    loop().runUntilIdle();
    EXPECT_EQ(delegate->startView, nullptr);
    auto* tabBar = tabs(*delegate);
    ASSERT_NE(tabBar, nullptr);
    std::vector<std::string> titles;
    for (const auto& controller : tabBar->viewControllers()) {
        titles.push_back(controller->tabBarItem().title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"首页", "购物车", "附近", "我的"}));
    EXPECT_EQ(tabBar->selectedIndex(), 0);
}

TEST_F(AppDelegateTest, AdvertisementEndsInTheTabBarThreeSecondsAfterAFailedRequest) {
    UserDefaults::standard().setString("10", "currentAppVersion");
    platform::foundation::LogCapture log;
    auto delegate = launch();
    // The ad request fails, and the page then counts down its three seconds.
    ASSERT_TRUE(runUntil([&] { return log.contains("requestAdvImageWithAppVersion dic"); }));
    // The two steps bracket the three-second mark: at 2.9 s there is still no tab bar, and at 3.1
    // s the tab bar is root and the ad page has been released.
    advance(2.9);
    EXPECT_EQ(tabs(*delegate), nullptr);
    advance(0.2);
    EXPECT_NE(tabs(*delegate), nullptr);
    EXPECT_EQ(delegate->adWebVC, nullptr);
}

TEST_F(AppDelegateTest, LaunchHoldsTheMainThreadForOneSecond) {
    const double before = clock().now();
    launch();
    // The hold moves the fixture's clock by exactly one second, which is why an exact double
    // comparison can pass.
    EXPECT_DOUBLE_EQ(clock().now() - before, 1.0);
}

TEST_F(AppDelegateTest, LaunchRegistersTheOutsideServicesWithTheAppsKeys) {
    using namespace platform::services;
    using vomo::AppConfig;
    // Every service is cleared before the launch, so any value read afterwards was set by this
    // launch; the short version 2.3.1 shows that statistics report the bundle's short version.
    Statistics::shared().reset();
    WechatApi::shared().reset();
    ShareService::shared().reset();
    ChatService::shared().reset();
    AMapServices::sharedServices().setApiKey("");
    platform::foundation::BundleInfo bundle = platform::foundation::Bundle::current();
    bundle.shortVersion = "2.3.1";
    platform::foundation::Bundle::setCurrent(bundle);

    launch();
    const Statistics& statistics = Statistics::shared();
    EXPECT_TRUE(statistics.started());
    EXPECT_EQ(statistics.appId(), AppConfig::kStatisticsAppId);
    EXPECT_EQ(statistics.appVersion(), "2.3.1");
    EXPECT_TRUE(statistics.logEnabled());
    EXPECT_EQ(AMapServices::sharedServices().apiKey(), AppConfig::kAMapApiKey);
    EXPECT_EQ(WechatApi::shared().appId(), AppConfig::kWechatAppId);
    EXPECT_EQ(WechatApi::shared().appDescription(), "rorerezoda");
    const ShareService& share = ShareService::shared();
    EXPECT_EQ(share.appKey(), AppConfig::kShareAppKey);
    EXPECT_EQ(share.wxAppId(), AppConfig::kWechatAppId);
    EXPECT_EQ(share.wxAppSecret(), AppConfig::kWechatAppSecret);
    EXPECT_EQ(share.wxDefaultUrl(), AppConfig::kShareDefaultUrl);
    EXPECT_EQ(ChatService::shared().siteId(), AppConfig::kChatSiteId);
    EXPECT_FALSE(ChatService::shared().linkCardsEnabled());
}

TEST_F(AppDelegateTest, CookiesArchivedBeforeARelaunchAreInTheStoreAfterIt) {
    Cookie session = cookie("JSESSIONID", "abc");
    // Archive, then empty the store and reset the defaults: only the saved archive can bring the
    // cookie back, and the launch reads it into the store.
    CookieStore::shared().setCookie(session);
    vomo::AppDelegate::saveCookiesWithUserDefaults();
    CookieStore::shared().deleteAllCookies();
    UserDefaults::resetStandard();

    launch();
    const auto cookies = CookieStore::shared().cookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].value, "abc");
}

TEST_F(AppDelegateTest, DeleteCookiesRemovesOnlyTheArchivedOnesAndKeepsTheArchive) {
    Cookie archived = cookie("sid", "1");
    Cookie other = cookie("pref", "2");
    CookieStore::shared().setCookie(archived);
    vomo::AppDelegate::saveCookiesWithUserDefaults();
    // pref is added after the archive was written, so it is not in the archive and must survive
    // deleteCookies.
    CookieStore::shared().setCookie(other);

    vomo::AppDelegate::deleteCookies();
    const auto cookies = CookieStore::shared().cookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].name, "pref");
    EXPECT_TRUE(UserDefaults::standard().dataForKey("UserSessionCookies").has_value());
}

/// `count` cookies of `bytes` each (as the jar counts them), `ofASite` to a site, named c0, c1, ...
std::vector<Cookie> jarOf(std::size_t count, std::size_t bytes, std::size_t ofASite) {
    std::vector<Cookie> cookies;
    for (std::size_t i = 0; i < count; ++i) {
        Cookie c = cookie(("c" + std::to_string(i)).c_str(), "");
        c.domain = "www.site" + std::to_string(i / ofASite) + ".com";
        c.value.assign(bytes - CookieStore::sizeOf(c), 'v');
        cookies.push_back(std::move(c));
    }
    return cookies;
}

TEST_F(AppDelegateTest, LaunchReadsTheLargestJarTheLimitsAllowWholeAndTrimsALargerArchive) {
    // Splits the byte limit evenly over the cookie limit, so kMaxCookies cookies of this size fill
    // the jar without passing kMaxJarBytes.
    const std::size_t largestBytes = CookieStore::kMaxJarBytes / CookieStore::kMaxCookies;
    struct Case {
        const char* what;
        std::vector<Cookie> archived;
        std::size_t kept;
    };
    // The second case has 50 more cookies than fit, in sites of 50; the third has 8 cookies more
    // than the byte limit allows, each of the largest size and each on its own site.
    const Case cases[] = {
        {"the largest jar", jarOf(CookieStore::kMaxCookies, largestBytes, 50), CookieStore::kMaxCookies},
        {"more cookies than the jar holds", jarOf(CookieStore::kMaxCookies + 50, 40, 50),
         CookieStore::kMaxCookies},
        {"more bytes than the jar holds",
         jarOf(CookieStore::kMaxJarBytes / CookieStore::kMaxCookieBytes + 8, CookieStore::kMaxCookieBytes, 1),
         CookieStore::kMaxJarBytes / CookieStore::kMaxCookieBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CookieStore::shared().deleteAllCookies();
        UserDefaults::standard().setData(platform::net::CookieArchive::archive(c.archived),
                                         "UserSessionCookies");
        // Resetting the defaults after writing makes the load read the stored archive rather than
        // a value held in memory.
        UserDefaults::resetStandard();

        vomo::AppDelegate::loadAndSetCookiesWithCookieStorage();
        const auto cookies = CookieStore::shared().cookies();
        ASSERT_EQ(cookies.size(), c.kept);
        // What fits is read whole, in its order; of a larger archive the sites holding the most give way.
        if (c.kept == c.archived.size()) {
            EXPECT_TRUE(std::equal(cookies.begin(), cookies.end(), c.archived.begin()));
        }
        // Even when the archive is trimmed, its first and last cookies are kept.
        EXPECT_EQ(cookies.front(), c.archived.front());
        EXPECT_EQ(cookies.back(), c.archived.back());
    }
}

TEST_F(AppDelegateTest, AnUnreadableCookieArchiveIsLoggedAndDropped) {
    struct Case {
        const char* what;
        nlohmann::json stored;
    };
    const Case cases[] = {
        {"bytes that are no archive", nullptr},
        {"a text where the data goes", "JSESSIONID=abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored.is_null()) {
            // A cut-off archive stored as data cannot be parsed; the second case stores a string
            // where data is expected. Both are logged and neither sets a cookie.
            UserDefaults::standard().setData("{\"version\": 1, \"cookies\": [", "UserSessionCookies");
        } else {
            UserDefaults::standard().setObject(c.stored, "UserSessionCookies");
        }
        platform::foundation::LogCapture log;
        vomo::AppDelegate::loadAndSetCookiesWithCookieStorage();
        EXPECT_TRUE(CookieStore::shared().cookies().empty());
        EXPECT_TRUE(log.contains("session cookies")) << c.what;
    }
}

TEST_F(AppDelegateTest, NothingArchivedMeansNoCookiesAreSet) {
    vomo::AppDelegate::loadAndSetCookiesWithCookieStorage();
    EXPECT_TRUE(CookieStore::shared().cookies().empty());
}

TEST_F(AppDelegateTest, MapServiceStartsForBothOwnBundlesAndItsStatesAreLogged) {
    using platform::services::MapManager;
    struct Case {
        std::string bundleIdentifier;
        int network;
        int permission;
        std::vector<std::string> lines;
    };
    // A default-constructed BundleInfo gives the fixture's own identifier; AppConfig's second
    // identifier must start the map service as well.
    const std::string own = platform::foundation::BundleInfo{}.bundleIdentifier;
    const std::string second(vomo::AppConfig::kSecondBundleIdentifier);
    const std::vector<Case> cases = {
        {own, 0, 0, {"百度地图联网成功", "百度地图授权成功"}},
        {second, 0, 0, {"百度地图联网成功", "百度地图授权成功"}},
        {own, 2, -300, {"百度地图onGetNetworkState 2", "百度地图onGetPermissionState -300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier + " " + std::to_string(c.network));
        platform::foundation::BundleInfo bundle = platform::foundation::Bundle::current();
        bundle.bundleIdentifier = c.bundleIdentifier;
        platform::foundation::Bundle::setCurrent(bundle);
        // Set before the launch so that the map manager reports these states during it; states 0
        // and 0 log the success lines, and other values log the raw numbers.
        MapManager::setReportedStates(c.network, c.permission);
        platform::foundation::LogCapture log;
        auto delegate = launch();
        loop().runUntilIdle();
        // Puts the reported states back to 0 so that later cases and tests start from success.
        MapManager::setReportedStates(0, 0);
        EXPECT_FALSE(log.contains("manager start failed!"));
        std::vector<std::string> mapLines;
        for (const std::string& line : log.lines()) {
            // An rfind at position 0 is a starts-with test, so only lines beginning with the map
            // prefix are kept, in log order.
            if (line.rfind("百度地图", 0) == 0) {
                mapLines.push_back(line);
            }
        }
        EXPECT_EQ(mapLines, c.lines);
    }
}

TEST_F(AppDelegateTest, UnknownBundleIdentifierLogsTheRefusedMapStartAndStillLaunches) {
    // A fresh BundleInfo with only the build and an unknown identifier: the map start is refused
    // and logged, yet the launch still reaches the guide.
    platform::foundation::BundleInfo bundle;
    bundle.build = "10";
    bundle.bundleIdentifier = "org.example.other";
    platform::foundation::Bundle::setCurrent(bundle);
    platform::foundation::LogCapture log;
    auto delegate = launch();
    EXPECT_TRUE(log.contains("manager start failed!"));
    EXPECT_NE(delegate->startView, nullptr);
}

}  // namespace
