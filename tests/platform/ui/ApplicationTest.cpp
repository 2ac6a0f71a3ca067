/*
 * Tests the shared Application. It checks the order of delegate calls through launch, URL
 * hand-over, background and foreground. It also checks which URLs openURL accepts and how it
 * records them, and the status bar state. SetUp installs a RecordingDelegate on the singleton, and
 * TearDown resets the singleton so that states, scheme settings and URL records never carry over
 * between tests.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include "platform/ui/Screen.h"

namespace platform::ui {
namespace {

// Logs each callback by name. openURLOptions claims only URLs that contain "safepay", and
// handOverURL returns that answer.
struct RecordingDelegate : ApplicationDelegate {
    std::vector<std::string> calls;
    bool didFinishLaunchingWithOptions(Application&, const Options&) override {
        calls.push_back("launch");
        return true;
    }
    bool openURLOptions(Application&, const std::string& url, const Options&) override {
        calls.push_back("open " + url);
        return url.find("safepay") != std::string::npos;
    }
    void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
    void applicationWillEnterForeground(Application& app) override {
        calls.push_back("foreground");
        // During willEnterForeground the state is already Inactive. It turns Active only after
        // didBecomeActive.
        EXPECT_EQ(app.applicationState(), Application::State::Inactive);
    }
    void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
};

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { app().setDelegate(delegate); }
    void TearDown() override { app().reset(); }
    static Application& app() { return Application::sharedApplication(); }
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ApplicationTest, DeliversTheDelegatesCallsInThePlatformsOrder) {
    EXPECT_TRUE(app().launch());
    EXPECT_TRUE(app().handOverURL("vomo://safepay/?resultStatus=9000"));
    EXPECT_FALSE(app().handOverURL("vomo://platformapi/x"));
    // Going to the background sends resign and then background; coming back sends foreground and
    // then active.
    app().enterBackground();
    app().enterForeground();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch", "open vomo://safepay/?resultStatus=9000",
                                                         "open vomo://platformapi/x", "resign", "background",
                                                         "foreground", "active"}));
    EXPECT_EQ(app().applicationState(), Application::State::Active);
}

TEST_F(ApplicationTest, OpensOnlyAddressesWithAHandlerAndRecordsThem) {
    struct Case {
        const char* url;
        bool opens;
    };
    // Scheme matching ignores case, so "ALIPAY:" opens once alipay is allowed. tel, http and
    // app-settings open without any setting, weixin does not, and strings with no scheme are
    // refused.
    app().setCanOpenScheme("alipay", true);
    for (const Case& c : {Case{"tel://0571-88880000", true}, Case{"http://example.com/update", true},
                          Case{"app-settings:", true}, Case{"ALIPAY:", true}, Case{"weixin://", false},
                          Case{"no scheme", false}, Case{"", false}}) {
        EXPECT_EQ(app().openURL(c.url), c.opens) << c.url;
    }
    // Only accepted URLs are recorded, in the order they were opened.
    EXPECT_EQ(app().openedURLs(),
              (std::vector<std::string>{"tel://0571-88880000", "http://example.com/update",
                                        "app-settings:", "ALIPAY:"}));
    // openURL does not count as a test: only canOpenURL adds to testedURLs, and it adds every
    // call, even a repeat.
    EXPECT_TRUE(app().testedURLs().empty());

    EXPECT_TRUE(app().canOpenURL("alipay:"));
    app().setCanOpenScheme("alipay", false);
    EXPECT_FALSE(app().canOpenURL("alipay:"));
    EXPECT_EQ(app().testedURLs(), (std::vector<std::string>{"alipay:", "alipay:"}));
}

TEST_F(ApplicationTest, KeepsTheStatusBarState) {
    app().setStatusBarStyle(Application::StatusBarStyle::LightContent, false);
    app().setNetworkActivityIndicatorVisible(true);
    EXPECT_EQ(app().statusBarStyle(), Application::StatusBarStyle::LightContent);
    EXPECT_TRUE(app().isNetworkActivityIndicatorVisible());
    // The frame spans the main screen's width and is 20 points high.
    EXPECT_EQ(app().statusBarFrame(), Rect(0, 0, Screen::mainScreen().bounds().width(), 20));
}

}  // namespace
}  // namespace platform::ui
