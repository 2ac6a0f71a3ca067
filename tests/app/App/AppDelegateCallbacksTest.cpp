/*
 * Checks how the application delegate handles answers that come back from the payment and share
 * services, and how it handles moving between background and foreground. SetUp installs a fresh
 * delegate and registers the WeChat app id. It also observes the five notifications used by the
 * payment and flash-sale screens, recording each name, its user info and the number of alerts
 * shown at that moment. Payments are simulated by giving a service an outcome and running the
 * loop, so the answer returns to the delegate through the app's URL scheme. The shared services
 * are reset on both sides of each test, so no configuration carries over between tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/App/AppDelegate.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AlipayService.h"
#include "platform/services/AppUrlHandOver.h"
#include "platform/services/ShareService.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/app/App/LaunchFixture.h"

namespace {

using platform::foundation::Bundle;
using platform::services::AlipayService;
using platform::services::ShareService;
using platform::services::WechatApi;
using platform::ui::AlertView;
using platform::ui::Application;

/// The application delegate set up to take hand-overs, with every notification the payment page and the
/// flash-sale screens observe recorded as it arrives.
class AppDelegateCallbacksTest : public vomo::test::LaunchFixture {
  protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // The services are reset before the delegate is installed, so nothing left configured by
        // an earlier test can answer into this one.
        resetServices();
        Application::sharedApplication().setDelegate(delegate);
        WechatApi::shared().registerApp(std::string(vomo::AppConfig::kWechatAppId), "");
        // The observer closures capture this; their registrations live in tokens, which TearDown
        // clears before the fixture goes away.
        for (const char* name : {"AlipaySuccess", "WeixinPaySuccess", "seckillListFuc",
                                 "seckillListFucForIndex", "seckillListFucForGoodsDetail"}) {
            tokens.push_back(platform::foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const platform::foundation::Notification& note) {
                    posted.push_back(std::string(note.name()));
                    userInfos.push_back(note.userInfo());
                    // Recording the alert count at posting time lets a test check order: a value
                    // of 1 means the alert was already up when the notification went out.
                    alertsWhenPosted.push_back(AlertView::shownAlerts().size());
                }));
        }
    }
    void TearDown() override {
        tokens.clear();
        resetServices();
        LaunchFixture::TearDown();
    }
    // These are singletons shared by every test, so each one is cleared of any outcome, app id and
    // pending answer.
    static void resetServices() {
        AlipayService::defaultService().reset();
        WechatApi::shared().reset();
        ShareService::shared().reset();
        platform::services::AppUrlHandOver::shared().reset();
    }
    /// The message of every alert shown, in order.
    static std::vector<std::string> alertMessages() {
        // While collecting messages, this also checks that every alert is the plain one-button
        // notice with no delegate; an alert without a message is recorded as an empty string.
        std::vector<std::string> messages;
        for (const auto& alert : AlertView::shownAlerts()) {
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
            EXPECT_EQ(alert->delegate(), nullptr);
            messages.push_back(alert->message().value_or(""));
        }
        return messages;
    }
    // Clears the notification record and the alert record so each loop case sees only its own
    // output; the captured log is kept across cases.
    void clearRecord() {
        posted.clear();
        userInfos.clear();
        alertsWhenPosted.clear();
        AlertView::resetRecord();
    }

    // Each test gets its own delegate; SetUp makes it the application's delegate.
    std::shared_ptr<vomo::AppDelegate> delegate = std::make_shared<vomo::AppDelegate>();
    platform::foundation::LogCapture log;
    std::vector<platform::foundation::NotificationCenter::Token> tokens;
    std::vector<std::string> posted;
    // A notification posted without user info is recorded as a null JSON value.
    std::vector<nlohmann::json> userInfos;
    std::vector<std::size_t> alertsWhenPosted;
};

TEST_F(AppDelegateCallbacksTest, AlipayResultsReturningThroughTheAppSchemeShowTheirAlert) {
    // alert is the expected message, or nullopt when no alert is shown; announced means that
    // AlipaySuccess is posted.
    struct Case {
        const char* status;
        std::optional<std::string> alert;
        bool announced;
    };
    // 09000 is handled like 9000, including the notification; 8000 shows no alert and posts
    // nothing, and each of the other failures shows its own message without posting.
    const Case cases[] = {
        {"9000", "您的订单支付成功", true}, {"6001", "您的订单支付取消", false},
        {"6002", "网络连接出错", false},    {"4000", "您的订单支付失败", false},
        {"8000", std::nullopt, false},      {"09000", "您的订单支付成功", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        clearRecord();
        AlipayService::defaultService().setOutcome(c.status);
        bool calledBack = false;
        // The order goes out with the app's own scheme, so the service answers by handing a URL to
        // the delegate rather than through this callback.
        AlipayService::defaultService().payOrder("order", Bundle::current().urlScheme,
                                                 [&](const nlohmann::json&) { calledBack = true; });
        loop().runUntilIdle();
        EXPECT_FALSE(calledBack) << "the answer came through the app's scheme";
        EXPECT_TRUE(log.contains(std::string("result = ")));
        EXPECT_EQ(alertMessages(), c.alert ? std::vector<std::string>{*c.alert} : std::vector<std::string>{});
        if (c.announced) {
            ASSERT_EQ(posted, std::vector<std::string>{"AlipaySuccess"});
            // The notification goes out after the success alert is shown, not before it.
            EXPECT_EQ(alertsWhenPosted[0], 1u) << "announced after the alert";
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
}

TEST_F(AppDelegateCallbacksTest, AlipayResultWithoutAStatusShowsNothing) {
    auto& app = Application::sharedApplication();
    // An address with no status, or an empty one, is still claimed by the hand-over but leads to
    // no alert and no notification.
    for (const char* url : {"vomo://safepay/?memo=x", "vomo://safepay/?resultStatus="}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(app.handOverURL(url));
        EXPECT_TRUE(AlertView::shownAlerts().empty());
        EXPECT_TRUE(posted.empty());
    }
}

TEST_F(AppDelegateCallbacksTest, EachHandOverSendsAnAddressToItsOwnService) {
    auto& app = Application::sharedApplication();
    const std::string wechat = std::string(vomo::AppConfig::kWechatAppId);

    // The newer hand-over: "platformapi" is not Alipay's there, and nobody claims it.
    EXPECT_FALSE(app.handOverURL("vomo://platformapi/?resultStatus=9000"));
    EXPECT_FALSE(log.contains("result = "));
    // The older one sends Alipay both kinds, only logged, and claims everything.
    EXPECT_TRUE(delegate->openURLSourceApplicationAnnotation(app, "vomo://platformapi/?resultStatus=9000",
                                                             "com.alipay.iphoneclient", ""));
    EXPECT_TRUE(log.contains("result = "));
    EXPECT_TRUE(
        delegate->openURLSourceApplicationAnnotation(app, "vomo://safepay/?resultStatus=9000", "", ""));
    // A WeChat payment address passed through the older hand-over is claimed but, per the check
    // below, posts nothing.
    EXPECT_TRUE(delegate->openURLSourceApplicationAnnotation(app, wechat + "://pay/?ret=0", "", ""));
    EXPECT_TRUE(AlertView::shownAlerts().empty());
    EXPECT_TRUE(posted.empty()) << "the older hand-over neither alerts nor announces";

    // The oldest goes to WeChat alone.
    EXPECT_FALSE(delegate->handleOpenURL(app, "vomo://safepay/?resultStatus=9000"));
    EXPECT_TRUE(log.contains("AppDelegate->handleOpenURL->url.host=safepay"));
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(delegate->handleOpenURL(app, wechat + "://pay/?ret=0"));
    EXPECT_EQ(posted, std::vector<std::string>{"WeixinPaySuccess"});

    // A share answer belongs to the share service, even with WeChat's scheme.
    clearRecord();
    ShareService::shared().setWXAppId(wechat, "secret", "http://www.vomo.example/");
    int shareCode = 0;
    ShareService::shared().postSNSWithTypes({platform::services::SharePlatform::WechatSession}, "text",
                                            "logo", false, false, nullptr,
                                            [&](int code) { shareCode = code; });
    loop().runUntilIdle();
    // The share reply comes back under WeChat's scheme, yet it reaches the share callback as a
    // success and posts no payment notification.
    EXPECT_EQ(shareCode, platform::services::kShareResponseSuccess);
    EXPECT_TRUE(posted.empty());
}

TEST_F(AppDelegateCallbacksTest, EveryWechatResponseIsAnnouncedWithItsCode) {
    // The user info always holds the code as a string plus the response type; WXPayStateMsg is
    // added only when the response carries an error string, and the log prints (null) when it is
    // missing.
    struct Case {
        int code;
        std::optional<std::string> errStr;
        nlohmann::json userInfo;
        const char* logLine;
    };
    const Case cases[] = {
        {0,
         std::nullopt,
         {{"WXPayStateCode", "0"}, {"WXRespType", "pay"}},
         "支付成功－PaySuccess，retcode = 0"},
        {-2,
         "用户取消",
         {{"WXPayStateCode", "-2"}, {"WXPayStateMsg", "用户取消"}, {"WXRespType", "pay"}},
         "错误，retcode = -2, retstr = 用户取消"},
        {-1,
         std::nullopt,
         {{"WXPayStateCode", "-1"}, {"WXRespType", "pay"}},
         "错误，retcode = -1, retstr = (null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        clearRecord();
        WechatApi::shared().setOutcome(c.code, c.errStr);
        // sendReq must accept this request; the response delivered to the delegate carries the
        // code and message given to setOutcome above.
        platform::services::WechatPayReq request;
        request.openID = std::string(vomo::AppConfig::kWechatAppId);
        request.partnerId = "1900000109";
        request.prepayId = "wx201512";
        request.sign = "C380BEC2BFD727A4B6845133519F3AD6";
        ASSERT_TRUE(WechatApi::shared().sendReq(request));
        loop().runUntilIdle();
        ASSERT_EQ(posted, std::vector<std::string>{"WeixinPaySuccess"});
        EXPECT_EQ(userInfos[0], c.userInfo);
        EXPECT_TRUE(log.contains(c.logLine));
    }

    // A response that is not a payment's is announced too, and not logged as a payment.
    clearRecord();
    platform::services::WechatResp share;
    share.errCode = -3;
    share.errStr = "发送失败";
    // Calls the delegate directly with a plain response that is not a payment; its type is
    // recorded as "other" and the payment log line is skipped.
    delegate->onResp(share);
    ASSERT_EQ(posted, std::vector<std::string>{"WeixinPaySuccess"});
    EXPECT_EQ(
        userInfos[0],
        (nlohmann::json{{"WXPayStateCode", "-3"}, {"WXPayStateMsg", "发送失败"}, {"WXRespType", "other"}}));
    EXPECT_FALSE(log.contains("retcode = -3"));
}

TEST_F(AppDelegateCallbacksTest, ComingBackToTheForegroundReloadsTheFlashSalesInOrder) {
    auto& app = Application::sharedApplication();
    // Going to the background posts nothing; only the return to the foreground triggers the
    // reloads.
    app.enterBackground();
    EXPECT_TRUE(posted.empty());
    app.enterForeground();
    EXPECT_EQ(posted, (std::vector<std::string>{"seckillListFuc", "seckillListFucForIndex",
                                                "seckillListFucForGoodsDetail"}));
    for (const auto& info : userInfos) {
        EXPECT_TRUE(info.is_null()) << "posted without user info";
    }
}

}  // namespace
