/*
 * Tests the WeChat payment service end to end: app registration, sending a pay request, the reply
 * that comes back as a URL, and which URLs the service claims. SetUp routes every URL given to the
 * shared AppUrlHandOver into WechatApi::handleOpenURL, with RespRecorder as the delegate, so each
 * reply lands in the recorder. sendReq never answers at once. The reply only reaches the recorder
 * after the ServicesTest event loop runs. setOutcome and setInstalled steer what the shared
 * service does next.
 */
#include "platform/services/WechatApi.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/services/AppUrlHandOver.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

// Keeps every response in arrival order, so a test can count the replies and inspect each one.
struct RespRecorder : WechatApiDelegate {
    std::vector<WechatResp> responses;
    void onResp(const WechatResp& resp) override { responses.push_back(resp); }
};

constexpr const char* kAppId = "wx0123456789abcdef";

class WechatApiTest : public vomo::test::ServicesTest {
  protected:
    // The handler returns handleOpenURL's result, so the hand-over learns whether the address was
    // claimed; it captures this, so it reaches the fixture's recorder.
    void SetUp() override {
        ServicesTest::SetUp();
        AppUrlHandOver::shared().setHandler(
            [this](const std::string& url) { return WechatApi::shared().handleOpenURL(url, &recorder); });
    }
    // The fields go in declaration order; the timeStamp 1412000000 is checked again after the
    // payment cases run.
    static WechatPayReq validRequest() {
        return WechatPayReq{
            kAppId,     "1230000109", "wx201410272009395522657a690389285100", "5K8264ILTKCH16CQ",
            1412000000, "Sign=WXPay", "C380BEC2BFD727A4B6845133519F3AD6"};
    }
    RespRecorder recorder;
};

TEST_F(WechatApiTest, PaymentsAreAnsweredThroughTheHandOverOnALaterTurn) {
    ASSERT_TRUE(WechatApi::shared().registerApp(kAppId, "rorerezoda"));
    struct Case {
        int code;
        std::optional<std::string> text;
    };
    // One success with no text and two failures with text. errStr is compared as an optional, so a
    // missing text differs from an empty one.
    const Case cases[] = {{0, std::nullopt}, {-2, "用户取消"}, {-1, "签名错误 & 其他"}};
    for (const auto& c : cases) {
        recorder.responses.clear();
        WechatApi::shared().setOutcome(c.code, c.text);
        ASSERT_TRUE(WechatApi::shared().sendReq(validRequest()));
        // Nothing arrives from sendReq itself; the reply needs a loop turn.
        EXPECT_TRUE(recorder.responses.empty());
        loop().runUntilIdle();
        ASSERT_EQ(recorder.responses.size(), 1u) << c.code;
        EXPECT_TRUE(recorder.responses[0].isPayResp());
        EXPECT_EQ(recorder.responses[0].errCode, c.code);
        EXPECT_EQ(recorder.responses[0].errStr, c.text);
    }
    // requests() keeps every sent request across cases (clearing the recorder does not touch it),
    // so three cases give three entries.
    ASSERT_EQ(WechatApi::shared().requests().size(), 3u);
    EXPECT_EQ(WechatApi::shared().requests()[0].timeStamp, 1412000000u);
}

TEST_F(WechatApiTest, AnIncompleteRequestIsAnsweredAsFailed) {
    ASSERT_TRUE(WechatApi::shared().registerApp(kAppId, "rorerezoda"));
    // An empty request is still accepted by sendReq; the failure shows up only in the reply, as
    // code -1 with some text.
    ASSERT_TRUE(WechatApi::shared().sendReq(WechatPayReq{}));
    loop().runUntilIdle();
    ASSERT_EQ(recorder.responses.size(), 1u);
    EXPECT_EQ(recorder.responses[0].errCode, -1);
    EXPECT_TRUE(recorder.responses[0].errStr.has_value());
}

TEST_F(WechatApiTest, NothingIsSentBeforeRegisteringOrWithoutTheApp) {
    // Sending before registerApp fails, and an empty app id is refused.
    EXPECT_FALSE(WechatApi::shared().sendReq(validRequest()));
    EXPECT_FALSE(WechatApi::shared().registerApp("", "rorerezoda"));
    ASSERT_TRUE(WechatApi::shared().registerApp(kAppId, "rorerezoda"));
    WechatApi::shared().setInstalled(false);
    EXPECT_FALSE(WechatApi::shared().isWXAppInstalled());
    // With the app marked not installed, sendReq returns false, no URL is opened, and even a loop
    // turn delivers nothing.
    EXPECT_FALSE(WechatApi::shared().sendReq(validRequest()));
    loop().runUntilIdle();
    EXPECT_TRUE(recorder.responses.empty());
    EXPECT_TRUE(AppUrlHandOver::shared().openedUrls().empty());
}

TEST_F(WechatApiTest, HandleOpenUrlClaimsOnlyItsOwnAddresses) {
    ASSERT_TRUE(WechatApi::shared().registerApp(kAppId, "rorerezoda"));
    struct Case {
        const char* what;
        std::string url;
        bool claimed;
        bool pay;
        int code;
    };
    // A URL is claimed only when its scheme is the app id and its host is pay or
    // platformId=wechat; the ret query value becomes errCode. pay marks a payment reply.
    const Case cases[] = {
        {"payment", std::string(kAppId) + "://pay/?ret=-2&returnKey=", true, true, -2},
        {"other response", std::string(kAppId) + "://platformId=wechat/?ret=-4", true, false, -4},
        {"own scheme without a response", std::string(kAppId) + "://oauth?code=1", false, false, 0},
        {"another app's scheme", "vomoapp://safepay/?resultStatus=9000", false, false, 0},
        {"not an address", "pay", false, false, 0},
    };
    for (const auto& c : cases) {
        recorder.responses.clear();
        // Calls handleOpenURL directly, without going through the hand-over.
        EXPECT_EQ(WechatApi::shared().handleOpenURL(c.url, &recorder), c.claimed) << c.what;
        ASSERT_EQ(recorder.responses.size(), c.claimed ? 1u : 0u) << c.what;
        if (c.claimed) {
            EXPECT_EQ(recorder.responses[0].isPayResp(), c.pay) << c.what;
            EXPECT_EQ(recorder.responses[0].errCode, c.code) << c.what;
        }
    }
}

}  // namespace
}  // namespace platform::services
