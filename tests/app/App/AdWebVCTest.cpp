/*
 * Drives the advertisement page against the fixture's test server. It checks which picture the
 * page shows, how its countdown title steps, and that the delegate hears exactly one end however
 * the page finishes. Each test stubs the ad-info path, calls show(), waits for the logged reply
 * line, then advances time. The reply's "to" value chooses the branch: "none" counts down over a
 * local picture, "web" opens the given address and counts down once it loads or fails, and another
 * value leaves only the skip button. Failed replies fall back to the launch picture and still
 * count down.
 */
#include "app/App/AdWebVC.h"

#include <gtest/gtest.h>

#include <string>

#include "app/App/SelectWebViewDelegate.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/app/App/LaunchFixture.h"

namespace {

using Reply = vomo::test::TestServer::Reply;

// Counts calls to selectWebView, which is how the page reports that it has ended; tests compare it
// with 0 or 1 to catch a missing or doubled end.
struct CountingDelegate : vomo::SelectWebViewDelegate {
    int ended = 0;
    void selectWebView() override { ++ended; }
};

class AdWebVCTest : public vomo::test::LaunchFixture {
  protected:
    // Every test stubs this path on the server before show(), so the page's first request gets a
    // known answer.
    static constexpr const char* kAdPath = "/dezi/appStartInfo/index.ihtml";

    // The delegate is wired before the window shows the page; calling show() again, as the failure
    // loop does, replaces both the page and the window.
    void show() {
        page = std::make_shared<vomo::AdWebVC>();
        page->delegate = &delegate;
        window = platform::ui::Window::create();
        window->setRootViewController(page);
        window->makeKeyAndVisible();
    }
    // The tests take this logged line as the point where the page has handled the answer; false
    // when runUntil gives up first.
    bool replied() {
        return runUntil([&] { return log.contains("requestAdvImageWithAppVersion dic"); });
    }
    // A direct child of the page's root view counts as showing; a removed button or web view has
    // another superview or none.
    bool onView(const std::shared_ptr<platform::ui::View>& view) const {
        return view->superview() == page->view().get();
    }
    std::string countdown() const { return page->timerBtn->currentTitle(); }

    platform::foundation::LogCapture log;
    CountingDelegate delegate;
    std::shared_ptr<vomo::AdWebVC> page;
    std::shared_ptr<platform::ui::Window> window;
};

TEST_F(AdWebVCTest, LocalPictureCountsDownThreeTwoOneThenEnds) {
    // The answer is JSON wrapped in a 0(...) call; code "0" with "to" set to "none" selects the
    // local picture.
    server.reply(kAdPath, Reply::text(R"(0({"code":"0","obj":{"to":"none"}}))"));
    show();
    ASSERT_TRUE(replied());
    EXPECT_EQ(page->bgImageView->image()->name(), "Ad1");
    EXPECT_TRUE(onView(page->timerBtn));
    EXPECT_EQ(countdown(), "3秒");
    // Each second lowers the title by one, 3秒 to 2秒 to 1秒, and the third second calls the
    // delegate.
    advance(1);
    EXPECT_EQ(countdown(), "2秒");
    advance(1);
    EXPECT_EQ(countdown(), "1秒");
    EXPECT_EQ(delegate.ended, 0);
    advance(1);
    EXPECT_EQ(delegate.ended, 1);
    // Five more seconds show that the finished countdown does not end the page a second time.
    advance(5);
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(AdWebVCTest, FailuresCountDownOverTheLaunchPicture) {
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {
        {"failure code", Reply::text(R"(0({"code":"-1","msg":"x"}))")},
        {"server error", Reply::text("oops", 500)},
        {"connection closed", Reply::closed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the counter and the captured log makes replied() wait for this case's reply
        // line rather than find the previous one.
        delegate.ended = 0;
        log.clear();
        server.replyOnce(kAdPath, c.reply);
        show();
        ASSERT_TRUE(replied());
        EXPECT_EQ(page->bgImageView->image()->name(), "ios8launchscreen");
        EXPECT_TRUE(onView(page->timerBtn));
        EXPECT_EQ(countdown(), "3秒");
        advance(3);
        EXPECT_EQ(delegate.ended, 1);
    }
}

TEST_F(AdWebVCTest, UnknownTargetWaitsForTheSkipButton) {
    server.reply(kAdPath, Reply::text(R"(0({"code":"0","obj":{"to":"goods"}}))"));
    show();
    ASSERT_TRUE(replied());
    advance(10);
    EXPECT_EQ(delegate.ended, 0);
    // With an unrecognised target no countdown runs, so only the skip button can end the page.
    EXPECT_FALSE(onView(page->timerBtn));
    ASSERT_TRUE(platform::ui::ScreenDriver::tap(page->doneButton.get()));
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(AdWebVCTest, SkipBeforeTheReplyEndsOnceAndTheLateReplyStartsNothing) {
    server.reply(kAdPath, Reply::text(R"(0({"code":"0","obj":{"to":"none"}}))"));
    show();
    ASSERT_TRUE(platform::ui::ScreenDriver::tap(page->doneButton.get()));
    EXPECT_EQ(delegate.ended, 1);
    ASSERT_TRUE(replied());
    // The reply arrives after the page has ended, and no timer is created for it.
    EXPECT_EQ(page->timer, nullptr);
    advance(5);
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(AdWebVCTest, SkipDuringTheCountdownEndsOnceAndTheCountdownEndsNothingMore) {
    server.reply(kAdPath, Reply::text(R"(0({"code":"0","obj":{"to":"none"}}))"));
    show();
    ASSERT_TRUE(replied());
    advance(1);
    ASSERT_EQ(countdown(), "2秒");
    ASSERT_TRUE(platform::ui::ScreenDriver::tap(page->doneButton.get()));
    EXPECT_EQ(delegate.ended, 1);
    advance(5);
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(AdWebVCTest, WebPageCountsDownOnceLoadedAndKeepsOneTimer) {
    server.reply("/ad.html", Reply::html("<html><head><title>Ad</title></head><body>sale</body></html>"));
    server.reply(kAdPath, Reply::text("0({\"code\":\"0\",\"obj\":{\"to\":\"web\",\"url\":\"" +
                                      server.url("/ad.html") + "\"}})"));
    show();
    ASSERT_TRUE(replied());
    ASSERT_TRUE(runUntil([&] { return onView(page->webView); }));
    auto firstTimer = page->timer;
    ASSERT_NE(firstTimer, nullptr);
    // A second load-finished callback must keep the existing timer, so the page still ends once,
    // three seconds after the first.
    page->webViewDidFinishLoad(*page->webView);
    EXPECT_EQ(page->timer, firstTimer);
    advance(3);
    EXPECT_EQ(delegate.ended, 1);
}

TEST_F(AdWebVCTest, WebPageThatFailsToLoadStillCountsDown) {
    server.reply(
        kAdPath,
        Reply::text("0({\"code\":\"0\",\"obj\":{\"to\":\"web\",\"url\":\"http://127.0.0.1:1/ad\"}})"));
    show();
    ASSERT_TRUE(replied());
    ASSERT_TRUE(runUntil([&] { return page->timer != nullptr; }));
    EXPECT_TRUE(onView(page->timerBtn));
    advance(3);
    EXPECT_EQ(delegate.ended, 1);
}

}  // namespace
