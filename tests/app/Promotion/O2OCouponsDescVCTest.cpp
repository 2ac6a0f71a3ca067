/*
 * Tests the coupon rules web page, whose web view records each load request instead of loading it,
 * so a test finishes or fails the loads itself. SetUp points the app's base URL at a local test
 * server through an environment variable, registers the interface files and creates a window, and
 * TearDown undoes these in reverse order. The tests check that the page is loaded fresh and that
 * the shared URL cache is emptied and set to zero capacity, and that a failed load offers a retry
 * while a cancelled one shows nothing.
 */
#include "app/Promotion/O2OCouponsDescVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App/InterfaceFiles.h"
#include "platform/net/CookieStore.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

using platform::ui::AlertView;
using vomo::O2OCouponsDescVC;

class O2OCouponsDescVCTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        AlertView::resetRecord();
        vomo::InterfaceFiles::registerAll();
        window = platform::ui::Window::create();
    }
    void TearDown() override {
        window.reset();
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        AlertView::resetRecord();
        unsetenv("VOMO_BASE_URL");
        LoopTest::TearDown();
    }
    /// The page pushed over a plain root; the test ends its loads through the web view's driver.
    std::shared_ptr<O2OCouponsDescVC> open() {
        // Each call builds a new navigation stack with a plain root and makes it the window's
        // root.
        navigation = std::make_shared<platform::ui::NavigationController>(
            std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
        auto screen = std::make_shared<O2OCouponsDescVC>();
        navigation->pushViewController(screen, false);
        // This is set before the loop runs, so the load started when the page appears is only
        // recorded.
        screen->mWebView->setLoadsFromNetwork(false);
        loop().runUntilIdle();
        return screen;
    }

    vomo::test::TempHome home;
    vomo::test::TestServer server;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(O2OCouponsDescVCTest, LoadsTheRulesFreshAndLeavesTheSharedCacheEmptyForGood) {
    const std::string url = server.url("/") + "/wap/couponsIntro.html";
    auto& cache = platform::net::UrlCache::shared();
    // Default capacities are set first, so the stored response is really kept until the page
    // opens.
    cache.setMemoryCapacity(platform::net::UrlCache::kDefaultMemoryCapacity);
    cache.setDiskCapacity(platform::net::UrlCache::kDefaultDiskCapacity);
    platform::net::HttpResponse kept;
    kept.statusCode = 200;
    kept.headers = {{"Cache-Control", "max-age=600"}};
    kept.body = "<title>旧</title>";
    cache.storeCachedResponse(url, kept);

    auto screen = open();
    ASSERT_EQ(screen->mWebView->loads().size(), 1u);
    const auto& load = screen->mWebView->loads()[0];
    EXPECT_EQ(load.url, url);
    EXPECT_TRUE(load.ignoreLocalCache);
    EXPECT_EQ(load.timeoutSeconds, 30);
    // Opening the page removes the stored entry and sets both capacities to 0.
    EXPECT_FALSE(cache.cachedResponseForUrl(url).has_value());
    EXPECT_EQ(cache.memoryCapacity(), 0u);
    EXPECT_EQ(cache.diskCapacity(), 0u);
    EXPECT_TRUE(screen->webIndicator->isAnimating());
    screen->mWebView->finish("优惠券使用规则");
    EXPECT_FALSE(screen->webIndicator->isAnimating());

    // Stored after the load, nothing stays: the capacities remain 0.
    cache.storeCachedResponse(url, kept);
    EXPECT_FALSE(cache.cachedResponseForUrl(url).has_value());
}

TEST_F(O2OCouponsDescVCTest, AFailureOffersARetryOfTheSameRequestAndACancelledLoadSaysNothing) {
    auto screen = open();
    // The test treats code -999 as a cancelled load: it stops the indicator and shows no alert.
    screen->mWebView->fail(-999, "已取消");
    EXPECT_FALSE(screen->webIndicator->isAnimating());
    EXPECT_TRUE(AlertView::shownAlerts().empty());

    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry" : "cancel");
        screen->loadPage();
        loop().runUntilIdle();
        // The number of loads before the failure is what a cancel must leave and a retry must
        // raise by exactly one.
        const auto asked = screen->mWebView->loads().size();
        screen->mWebView->fail(-1001, "请求超时。");
        auto alert = AlertView::frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "请求超时。");
        // A timeout gives an alert tagged 999 with a cancel and a retry button.
        EXPECT_EQ(alert->tag(), 999);
        ASSERT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "重试");
        ASSERT_TRUE(alert->tapButtonWithTitle(retry ? "重试" : "取消"));
        loop().runUntilIdle();
        // Neither button leaves the page; a retry repeats the first load's URL, cache setting and
        // 30-second timeout and starts the indicator again.
        EXPECT_EQ(navigation->topViewController(), screen);
        ASSERT_EQ(screen->mWebView->loads().size(), retry ? asked + 1 : asked);
        const auto& first = screen->mWebView->loads()[0];
        const auto& last = screen->mWebView->loads().back();
        EXPECT_EQ(last.url, first.url);
        EXPECT_TRUE(last.ignoreLocalCache);
        EXPECT_EQ(last.timeoutSeconds, 30);
        EXPECT_EQ(screen->webIndicator->isAnimating(), retry);
    }
}

}  // namespace
