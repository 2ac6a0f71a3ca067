/*
 * Checks that a share post is answered exactly once on a later loop turn. The answer comes through
 * a URL opened via AppUrlHandOver when WeChat is configured and an app shell handler is set, and
 * directly otherwise. record() builds a completion that appends each code to codes, and
 * setResponseCode scripts the code delivered. A post is recorded only when it names exactly one
 * platform, and handleOpenURL claims only an answer still waiting, once.
 */
#include "platform/services/ShareService.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/services/AppUrlHandOver.h"
#include "platform/services/WechatApi.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

constexpr const char* kWxAppId = "wx0123456789abcdef";

class ShareServiceTest : public vomo::test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ShareService::shared().reset();
    }
    void TearDown() override {
        ShareService::shared().reset();
        ServicesTest::TearDown();
    }
    ShareService& share() { return ShareService::shared(); }
    ShareService::Completion record() {
        // The completion captures this, so it must run before the fixture is destroyed; each test
        // drains the loop before it ends.
        return [this](int code) { codes.push_back(code); };
    }
    std::vector<int> codes;
};

TEST_F(ShareServiceTest, PostsAreAnsweredOnceOnALaterTurnThroughTheRightRoute) {
    struct Case {
        const char* what;
        bool wechatConfigured;
        bool appShell;
        int scripted;
        bool throughUrl;
    };
    const Case cases[] = {
        {"through WeChat and the app shell", true, true, 200, true},
        {"a failed share through the app shell", true, true, 530, true},
        {"no app shell", true, false, 200, false},
        {"WeChat not configured", false, true, 200, false},
    };
    for (const auto& c : cases) {
        // Each case resets the service and the hand-over, so an app id or handler from an earlier
        // case does not carry over.
        share().reset();
        AppUrlHandOver::shared().reset();
        codes.clear();
        int claimed = 0;
        if (c.wechatConfigured) {
            share().setWXAppId(kWxAppId, "0123456789abcdef0123456789abcdef", "http://www.example.com");
        }
        if (c.appShell) {
            // The handler passes the opened URL back to handleOpenURL, as the app shell would, and
            // counts how many URLs it claims.
            AppUrlHandOver::shared().setHandler([&](const std::string& url) {
                bool handled = share().handleOpenURL(url);
                claimed += handled ? 1 : 0;
                return handled;
            });
        }
        share().setResponseCode(c.scripted);
        share().postSNSWithTypes({SharePlatform::WechatTimeline}, "满100减20", "ic_share", false, false,
                                 nullptr, record());
        // Posting must not call the completion synchronously.
        EXPECT_TRUE(codes.empty()) << c.what;
        loop().runUntilIdle();
        // The scripted code comes back unchanged on every route, including the failing 530. Cases
        // without a WeChat app id or without a handler answer without opening any URL.
        EXPECT_EQ(codes, std::vector<int>{c.scripted}) << c.what;
        EXPECT_EQ(claimed, c.throughUrl ? 1 : 0) << c.what;
        EXPECT_EQ(AppUrlHandOver::shared().openedUrls().size(), c.throughUrl ? 1u : 0u) << c.what;
    }
}

TEST_F(ShareServiceTest, PostsAreRecordedAndNeedExactlyOnePlatform) {
    share().postSNSWithTypes({SharePlatform::WechatSession}, "text", "ic_share", false, false, nullptr,
                             record());
    share().postSNSWithTypes({}, "text", "ic_share", false, false, nullptr, record());
    share().postSNSWithTypes({SharePlatform::WechatSession, SharePlatform::WechatTimeline}, "text",
                             "ic_share", false, false, nullptr, record());
    loop().runUntilIdle();
    // Codes arrive in posting order. The post with no platform and the one with two both get
    // kShareResponseFailed and are left out of posts(), while the valid post gets the default 200.
    EXPECT_EQ(codes, (std::vector<int>{200, kShareResponseFailed, kShareResponseFailed}));
    ASSERT_EQ(share().posts().size(), 1u);
    EXPECT_EQ(share().posts()[0].platform, SharePlatform::WechatSession);
    EXPECT_EQ(share().posts()[0].content, "text");
    EXPECT_EQ(share().posts()[0].imageName, "ic_share");
}

TEST_F(ShareServiceTest, HandleOpenUrlClaimsOnlyAnswersStillWaiting) {
    share().setWXAppId(kWxAppId, "secret", "http://www.example.com");
    ASSERT_TRUE(WechatApi::shared().registerApp(kWxAppId, "rorerezoda"));
    std::vector<std::string> urls;
    AppUrlHandOver::shared().setHandler([&](const std::string& url) {
        urls.push_back(url);
        return false;  // the app shell looks at it later
    });
    share().postSNSWithTypes({SharePlatform::WechatSession}, "text", "ic_share", false, false, nullptr,
                             record());
    loop().runUntilIdle();
    ASSERT_EQ(urls.size(), 1u);
    // A WeChat payment reply and a reply for another scheme are not share answers, so neither is
    // claimed.
    EXPECT_FALSE(share().handleOpenURL(std::string(kWxAppId) + "://pay/?ret=0"));
    EXPECT_FALSE(share().handleOpenURL("vomoapp://safepay/?resultStatus=9000"));
    EXPECT_TRUE(share().handleOpenURL(urls[0]));
    EXPECT_FALSE(share().handleOpenURL(urls[0])) << "a second hand-over of the same answer";
    // After both claims codes holds a single 200, so the repeated claim answered nothing.
    EXPECT_EQ(codes, std::vector<int>{200});
}

}  // namespace
}  // namespace platform::services
