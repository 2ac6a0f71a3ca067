#include "app/Home/HomeBannerItemWebVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App/InterfaceFiles.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/LogCapture.h"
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
using vomo::HomeBannerItemWebVC;
using Reply = vomo::test::TestServer::Reply;

// Stand-ins for the first screen of a tab's stack: the cart's and the home page's, known by class name
// (the last part of it, so a namespace of their own keeps them apart from the real ones).
namespace stand_in {
class ShoppingCart : public platform::ui::ViewController {};
class IndexVC : public platform::ui::ViewController {};
}  // namespace stand_in

// The page's title element is what the screen's title should become once the load finishes.
Reply page(const std::string& title, const std::string& body = "<p>text</p>") {
    return Reply::html("<html><head><title>" + title + "</title></head><body>" + body + "</body></html>");
}

class HomeBannerItemWebVCTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        platform::net::CookieStore::shared().deleteAllCookies();
        AlertView::resetRecord();
        vomo::InterfaceFiles::registerAll();
        window = platform::ui::Window::create();
    }
    void TearDown() override {
        // The window is released and the loop drained first, so work queued by the released
        // screens runs before storyboards, alerts, cookies and the base URL are removed.
        window.reset();
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        AlertView::resetRecord();
        platform::net::CookieStore::shared().deleteAllCookies();
        unsetenv("VOMO_BASE_URL");
        LoopTest::TearDown();
    }

    /// Pushes the screen from "First" onto a stack rooted at `root`, with its inputs set as an opener does.
    /// With `fromNetwork` off, the test ends each load through the web view's driver.
    std::shared_ptr<HomeBannerItemWebVC> open(std::shared_ptr<platform::ui::ViewController> root,
                                              std::optional<std::string> html, std::optional<std::string> url,
                                              bool fromNetwork = true) {
        // Each call builds a new stack and makes it the window's root, so a previous case's screen
        // is dropped.
        navigation = std::make_shared<platform::ui::NavigationController>(std::move(root));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Lets the root screen settle before the web screen is pushed.
        loop().runUntilIdle();
        auto screen = std::dynamic_pointer_cast<HomeBannerItemWebVC>(
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "HomeBannerItemWebVC"));
        EXPECT_NE(screen, nullptr);
        if (!screen) {
            return nullptr;
        }
        screen->htmlString = std::move(html);
        // Without an address, setUrlString is never called, so the screen's default stays in
        // place.
        if (url) {
            screen->setUrlString(*url);
        }
        navigation->pushViewController(screen, false);
        // This is set after the push; tests that turn it off run the loop before checking that the
        // first load is under way.
        screen->mWebView->setLoadsFromNetwork(fromNetwork);
        return screen;
    }
    std::shared_ptr<HomeBannerItemWebVC> open(std::optional<std::string> html, std::optional<std::string> url,
                                              bool fromNetwork = true) {
        return open(std::make_shared<stand_in::IndexVC>(), std::move(html), std::move(url), fromNetwork);
    }
    /// Runs the loop until `count` loads were asked for and none is under way.
    bool loaded(const HomeBannerItemWebVC& screen, std::size_t count) {
        // Each poll drains the loop before checking, and the count includes HTML-text loads as
        // well as address loads. The result is false if runUntil gives up.
        return runUntil([&] {
            loop().runUntilIdle();
            return screen.mWebView->loads().size() == count && !screen.mWebView->isLoading();
        });
    }
    // A request's path carries no query, so "/goods/appwebproductlink.html?id=7" counts under
    // "/goods/appwebproductlink.html".
    std::size_t requestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server.requests()) {
            n += request.path == path ? 1 : 0;
        }
        return n;
    }

    vomo::test::TempHome home;
    vomo::test::TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(HomeBannerItemWebVCTest, HtmlTextWinsOverTheAddressAndNothingLoadsWithoutEither) {
    server.reply("/wap/helpcenter.html", page("帮助中心"));
    const std::string url = server.url("/wap/helpcenter.html");
    // With both inputs, the HTML text loads and the address is never requested. Empty HTML still
    // counts as given and loads, with an empty title. With neither input, or with an empty
    // address, nothing loads.
    const struct {
        const char* name;
        std::optional<std::string> html;
        std::optional<std::string> url;
        std::string title;
    } cases[] = {
        {"both", "<title>活动</title><p>满减</p>", url, "活动"},
        {"empty html", "", url, ""},
        {"neither", std::nullopt, std::nullopt, ""},
        {"empty address", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto screen = open(c.html, c.url);
        ASSERT_NE(screen, nullptr);
        // Worked example: the "empty html" case holds an engaged empty string, so one load is
        // expected, while "empty address" expects none.
        const std::size_t loads = c.html ? 1 : 0;
        ASSERT_TRUE(loaded(*screen, loads));
        EXPECT_FALSE(screen->mWebView->opaque);
        if (c.html) {
            EXPECT_TRUE(screen->mWebView->loads()[0].isHtml);
            EXPECT_EQ(screen->mWebView->loads()[0].html, *c.html);
            EXPECT_EQ(screen->mWebView->loads()[0].url, "");
        } else {
            EXPECT_FALSE(log.contains("webViewDidStartLoad"));
        }
        EXPECT_FALSE(screen->webIndicator->isAnimating());
        EXPECT_EQ(screen->title(), c.title);
        // No case reaches the server, even "both", because the HTML text wins.
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_TRUE(AlertView::shownAlerts().empty());
    }
}

TEST_F(HomeBannerItemWebVCTest, AddressLoadsFreshAfterEmptyingTheSharedCache) {
    server.reply("/wap/helpcenter.html", page("帮助中心"));
    const std::string url = server.url("/wap/helpcenter.html");
    auto& cache = platform::net::UrlCache::shared();
    // The capacities are restored to their defaults first so the entry can be stored. Opening the
    // screen must then drop the entry and set both capacities to 0.
    cache.setMemoryCapacity(platform::net::UrlCache::kDefaultMemoryCapacity);
    cache.setDiskCapacity(platform::net::UrlCache::kDefaultDiskCapacity);
    platform::net::HttpResponse kept;
    kept.statusCode = 200;
    kept.headers = {{"Cache-Control", "max-age=600"}};
    kept.body = "<title>旧</title>";
    cache.storeCachedResponse(url, kept);
    ASSERT_TRUE(cache.cachedResponseForUrl(url).has_value());

    auto screen = open(std::nullopt, url);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(cache.cachedResponseForUrl(url).has_value());
    EXPECT_EQ(cache.memoryCapacity(), 0u);
    EXPECT_EQ(cache.diskCapacity(), 0u);
    // The load may not have started when open returns, so either the indicator spins or no load is
    // recorded yet.
    EXPECT_TRUE(screen->webIndicator->isAnimating() || screen->mWebView->loads().empty());
    ASSERT_TRUE(loaded(*screen, 1));
    const auto& load = screen->mWebView->loads()[0];
    EXPECT_FALSE(load.isHtml);
    EXPECT_EQ(load.url, url);
    // An address load bypasses the local cache, with a 30-second timeout and a 30-second deadline.
    EXPECT_TRUE(load.ignoreLocalCache);
    EXPECT_EQ(load.timeoutSeconds, 30);
    EXPECT_EQ(load.deadlineSeconds, 30);
    EXPECT_EQ(requestsTo("/wap/helpcenter.html"), 1u);
    EXPECT_EQ(screen->title(), "帮助中心");
    EXPECT_FALSE(screen->webIndicator->isAnimating());
    // Each delegate step logs the address exactly once for a single load.
    EXPECT_EQ(log.count("HomeBannerItemWebVC->shouldStartLoadWithRequest->request.URL.absoluteString " + url),
              1);
    EXPECT_EQ(
        log.count("HomeBannerItemWebVC->webViewDidStartLoad->webView.request.URL.absoluteString " + url), 1);
    EXPECT_EQ(
        log.count("HomeBannerItemWebVC->webViewDidFinishLoad->webView.request.URL.absoluteString " + url), 1);
}

TEST_F(HomeBannerItemWebVCTest, IndicatorSpinsOnlyWhileAPageLoads) {
    // Port 1 is never contacted because network loading is off; the test ends the load itself.
    auto screen = open(std::nullopt, "http://127.0.0.1:1/wap/aboutus.html", false);
    ASSERT_NE(screen, nullptr);
    loop().runUntilIdle();
    ASSERT_TRUE(screen->mWebView->isLoading());
    EXPECT_TRUE(screen->webIndicator->isAnimating());
    // Finishing the load stops the indicator at once and takes the page title.
    screen->mWebView->finish("关于我们");
    EXPECT_FALSE(screen->webIndicator->isAnimating());
    EXPECT_EQ(screen->title(), "关于我们");
}

TEST_F(HomeBannerItemWebVCTest, WebOrderListIsRefusedAndFromTheCartLeadsBackToIt) {
    // The shown page links to the order list, and /go redirects there with a query, so both a link
    // and a redirect reach it.
    const std::string orderList = vomo::AppConfig::webOrderListUrl();
    server.reply("/wap/helpcenter.html", page("帮助中心", "<a href=\"" + orderList + "\">我的订单</a>"));
    Reply redirect = Reply::text("", 302);
    redirect.headers = {{"Location", orderList + "?from=app"}};
    server.reply("/go", redirect);
    const struct {
        const char* name;
        bool fromCart;
        std::string target;  // followed from the shown page as a link
    } cases[] = {
        {"link from the cart", true, orderList},
        {"link with a query from the cart", true, orderList + "?status=0"},
        {"redirect from the cart", true, server.url("/go")},
        {"link from another tab", false, orderList},
        {"redirect from another tab", false, server.url("/go")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<platform::ui::ViewController> root;
        if (c.fromCart) {
            root = std::make_shared<stand_in::ShoppingCart>();
        } else {
            root = std::make_shared<stand_in::IndexVC>();
        }
        auto screen = open(root, std::nullopt, server.url("/wap/helpcenter.html"));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(loaded(*screen, 1));
        ASSERT_EQ(screen->title(), "帮助中心");

        log.clear();
        screen->mWebView->navigate(c.target);
        // The log line must match even when a query follows the order-list address, as in the
        // status and redirect cases.
        ASSERT_TRUE(runUntil([&] {
            return log.contains(
                "HomeBannerItemWebVC->shouldStartLoadWithRequest->request.URL.absoluteString " + orderList);
        }));
        loop().runUntilIdle();
        if (c.fromCart) {
            ASSERT_EQ(navigation->viewControllers().size(), 1u);
            EXPECT_EQ(navigation->topViewController(), root);
        } else {
            EXPECT_EQ(navigation->topViewController(), screen);
            // From another tab the navigation is refused, and the page, its title and the stopped
            // indicator stay as they were.
            EXPECT_EQ(screen->mWebView->currentUrl(), server.url("/wap/helpcenter.html"));
            EXPECT_EQ(screen->title(), "帮助中心");
            EXPECT_FALSE(screen->webIndicator->isAnimating());
        }
        // Refusing its own link is no failure to tell the shopper about.
        EXPECT_TRUE(AlertView::shownAlerts().empty());
    }
}

TEST_F(HomeBannerItemWebVCTest, OrderListPathOnAnotherHostLoads) {
    server.reply("/wap/myordernew.html", page("订单"));
    // Even opened from the cart's stack, this address is loaded rather than refused, and the
    // screen stays on top.
    auto screen =
        open(std::make_shared<stand_in::ShoppingCart>(), std::nullopt, server.url("/wap/myordernew.html"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(*screen, 1));
    EXPECT_EQ(requestsTo("/wap/myordernew.html"), 1u);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->title(), "订单");
}

TEST_F(HomeBannerItemWebVCTest, ProductLinkPagesKeepTheTitle) {
    server.reply("/wap/helpcenter.html", page("帮助中心"));
    server.reply("/goods/appwebproductlink.html", page("商品"));
    server.reply("/wap/aboutus.html", page("关于我们"));
    auto screen = open(std::nullopt, server.url("/wap/helpcenter.html"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(*screen, 1));
    ASSERT_EQ(screen->title(), "帮助中心");

    // A relative link resolves against the test server. A product-link page leaves the title as it
    // was, while the next ordinary page sets its own.
    screen->mWebView->navigate("/goods/appwebproductlink.html?id=7");
    ASSERT_TRUE(loaded(*screen, 2));
    EXPECT_EQ(requestsTo("/goods/appwebproductlink.html"), 1u);
    EXPECT_EQ(screen->title(), "帮助中心");

    screen->mWebView->navigate("/wap/aboutus.html");
    ASSERT_TRUE(loaded(*screen, 3));
    EXPECT_EQ(screen->title(), "关于我们");
}

TEST_F(HomeBannerItemWebVCTest, FailedLoadOffersARetryThatLoadsTheSameWay) {
    const std::string url = "http://127.0.0.1:1/wap/helpcenter.html";
    // Runs once with each button of the failed-load alert.
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "cancel");
        AlertView::resetRecord();
        auto screen = open(std::nullopt, url, false);
        ASSERT_NE(screen, nullptr);
        loop().runUntilIdle();
        ASSERT_TRUE(screen->mWebView->isLoading());
        // The error's text becomes the alert's message, and the tag marks the alert as this
        // screen's load-failure alert.
        screen->mWebView->fail(-1009, "似乎已断开与互联网的连接。");
        EXPECT_FALSE(screen->webIndicator->isAnimating());
        auto alert = AlertView::frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "似乎已断开与互联网的连接。");
        EXPECT_EQ(alert->tag(), HomeBannerItemWebVC::kLoadFailedAlertTag);
        ASSERT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "重试");

        ASSERT_TRUE(alert->tapButtonWithTitle(retry ? "重试" : "取消"));
        loop().runUntilIdle();
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(navigation->topViewController(), screen);
        // Cancel only closes the alert: no new load starts and the screen stays on top.
        if (!retry) {
            EXPECT_EQ(screen->mWebView->loads().size(), 1u);
            continue;
        }
        ASSERT_EQ(screen->mWebView->loads().size(), 2u);
        const auto& again = screen->mWebView->loads()[1];
        // Retry repeats the same address with the same cache and timeout options and restarts the
        // indicator.
        EXPECT_EQ(again.url, url);
        EXPECT_TRUE(again.ignoreLocalCache);
        EXPECT_EQ(again.timeoutSeconds, 30);
        EXPECT_TRUE(screen->webIndicator->isAnimating());
        screen->mWebView->finish("帮助中心");
        EXPECT_EQ(screen->title(), "帮助中心");
        // A successful retry adds no second alert.
        EXPECT_EQ(AlertView::shownAlerts().size(), 1u);
    }
}

TEST_F(HomeBannerItemWebVCTest, RetryShowsTheHtmlTextAgain) {
    auto screen = open("<title>公告</title>", std::nullopt);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(*screen, 1));
    // Loading the unreachable page fails after the HTML load.
    screen->mWebView->navigate("http://127.0.0.1:1/next.html");
    ASSERT_TRUE(runUntil([&] { return AlertView::frontAlert() != nullptr; }));
    ASSERT_TRUE(AlertView::frontAlert()->tapButtonWithTitle("重试"));
    // Worked count: the HTML load, the failed navigation and the retry make 3. The retry therefore
    // reloads the HTML text, not the address that failed.
    ASSERT_TRUE(loaded(*screen, 3));
    EXPECT_TRUE(screen->mWebView->loads()[2].isHtml);
    EXPECT_EQ(screen->mWebView->loads()[2].html, "<title>公告</title>");
}

TEST_F(HomeBannerItemWebVCTest, LoadCancelledByANewerOneShowsNoAlert) {
    // The silent reply holds the first load open so a newer load can cancel it. releaseSilent at
    // the end frees the held request.
    server.reply("/slow.html", Reply::silence());
    server.reply("/wap/aboutus.html", page("关于我们"));
    auto screen = open(std::nullopt, server.url("/slow.html"));
    ASSERT_NE(screen, nullptr);
    // Waits until the slow request really reached the server, so the cancellation happens
    // mid-load.
    ASSERT_TRUE(runUntil([&] { return requestsTo("/slow.html") == 1; }));
    screen->mWebView->navigate("/wap/aboutus.html");
    ASSERT_TRUE(loaded(*screen, 2));
    EXPECT_EQ(screen->title(), "关于我们");
    EXPECT_FALSE(screen->webIndicator->isAnimating());
    // A load cancelled by a newer one raises no alert.
    EXPECT_TRUE(AlertView::shownAlerts().empty());
    server.releaseSilent();
}

}  // namespace
