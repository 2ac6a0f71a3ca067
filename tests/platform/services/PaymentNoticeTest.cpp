/*
 * Checks that a finished payment through the Alipay, WeChat or UnionPay service posts a form
 * notice to the merchant's notify address before the app hears the outcome. Cancelled, failed,
 * unaddressed or unreadable orders must post nothing. A local test server plays the merchant and
 * counts requests, and the URL hand-over handler records each answer together with that count,
 * which is how the order of notice and answer is checked. Order details reach the services as an
 * Alipay order string, or as a base64 JSON record inside the WeChat prepay id or the UnionPay
 * transaction number.
 */
#include "platform/services/PaymentNotice.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/LogCapture.h"
#include "platform/services/AppUrl.h"
#include "tests/platform/services/ServicesTest.h"
#include "tests/support/TestServer.h"

namespace platform::services {
namespace {

using vomo::test::TestServer;

/// The merchant's back end is a test server; the app shell passes hand-overs back to the libraries.
class PaymentNoticeTest : public vomo::test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Clears notices left by earlier tests, so sent() starts empty.
        PaymentNotice::shared().reset();
        merchant.reply("/notify", TestServer::Reply::text("success"));
        AppUrlHandOver::shared().setHandler([this](const std::string& url) {
            answers.push_back(url);
            // Storing the merchant's request count at the moment of each answer lets a test prove
            // the notice went out first.
            noticesWhenAnswered.push_back(merchant.requestCount());
            return true;
        });
    }

    std::string alipayOrder(const std::string& notifyPath = "/notify") {
        std::string escaped;
        for (const char c : merchant.url(notifyPath)) {
            if (c == ':' || c == '/')
                escaped += c == ':' ? "%3A" : "%2F";
            else
                escaped.push_back(c);
        }
        return "partner=\"2088000000000000\"&out_trade_no=\"VO1\"&total_fee=\"17.50\"&notify_url=\"" +
               escaped + "\"&sign=\"x\"";
    }

    // A token is the prefix followed by the base64 of the record's JSON text.
    std::string token(const std::string& prefix, const nlohmann::json& record) {
        return prefix + foundation::Base64::encode(record.dump());
    }

    std::map<std::string, std::string> lastNotice() { return merchant.lastRequest().form(); }

    TestServer merchant;
    std::vector<std::string> answers;
    std::vector<std::size_t> noticesWhenAnswered;
};

TEST_F(PaymentNoticeTest, APaidAlipayOrderIsToldToTheMerchantBeforeTheAppHearsOfIt) {
    AlipayService::defaultService().payOrder(alipayOrder(), "vomoapp", nullptr);
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    // Exactly one request had reached the merchant when the app got its answer.
    EXPECT_EQ(noticesWhenAnswered, std::vector<std::size_t>{1});
    const auto request = merchant.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/notify");
    auto notice = request.form();
    EXPECT_EQ(notice["out_trade_no"], "VO1");
    EXPECT_EQ(notice["total_fee"], "17.50");
    EXPECT_EQ(notice["trade_status"], "TRADE_SUCCESS");
    EXPECT_EQ(notice["partner"], "2088000000000000");
    EXPECT_FALSE(notice["trade_no"].empty());
    EXPECT_FALSE(notice["sign"].empty());
}

TEST_F(PaymentNoticeTest, WechatAndUnionPayNoticesComeFromThePrepayRecord) {
    WechatApi::shared().registerApp("wxvomo", "vomo");
    WechatPayReq request;
    request.partnerId = "1900000109";
    request.prepayId = token("wx", {{"appid", "wxvomo"},
                                    {"mch_id", "1900000109"},
                                    {"out_trade_no", "VO2"},
                                    {"total_fee", 990},
                                    {"notify_url", merchant.url("/notify")}});
    request.sign = "s";
    // For WeChat, the merchant answers the notice with an XML reply instead of the default text.
    merchant.reply("/notify",
                   TestServer::Reply::text("<xml><return_code><![CDATA[SUCCESS]]></return_code></xml>"));
    ASSERT_TRUE(WechatApi::shared().sendReq(request));
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(noticesWhenAnswered, std::vector<std::size_t>{1});
    EXPECT_EQ(lastNotice()["out_trade_no"], "VO2");
    EXPECT_EQ(lastNotice()["total_fee"], "990");
    EXPECT_EQ(lastNotice()["mch_id"], "1900000109");

    struct Listener : UnionPayDelegate {
        void UPPayPluginResult(const std::string& result) override {
            results.push_back(result);
            // The request count is taken when the result arrives, to show the notice was posted
            // before it.
            notices = server->requestCount();
        }
        TestServer* server = nullptr;
        std::vector<std::string> results;
        std::size_t notices = 0;
    };
    auto listener = std::make_shared<Listener>();
    listener->server = &merchant;
    merchant.reply("/notify", TestServer::Reply::text("ok"));
    const auto tn = token(
        "tn", {{"merId", "777"}, {"orderId", "VO3"}, {"txnAmt", 1}, {"backUrl", merchant.url("/notify")}});
    ASSERT_TRUE(UnionPayService::shared().startPay(tn, "01", nullptr, listener));
    ASSERT_TRUE(runUntil([&] { return !listener->results.empty(); }));
    // The count is two: the WeChat notice earlier in this test, plus this UnionPay one.
    EXPECT_EQ(listener->notices, 2u);
    EXPECT_EQ(lastNotice()["orderId"], "VO3");
    EXPECT_EQ(lastNotice()["txnAmt"], "1");
    EXPECT_EQ(lastNotice()["respCode"], "00");
    EXPECT_FALSE(lastNotice()["signature"].empty());
}

TEST_F(PaymentNoticeTest, CancelledFailedOrUnaddressedPaymentsSendNothing) {
    struct Case {
        const char* what;
        std::string status;
        std::string order;
    };
    // The last three orders have no notify_url at all, a notify_url that ends inside the escape
    // "http%3", and an amount with three decimal places. None of them may post a notice, yet each
    // must still answer the app.
    const std::vector<Case> cases = {
        {"cancelled", "6001", alipayOrder()},
        {"failed", "4000", alipayOrder()},
        {"no notice address", "9000", "partner=\"2088\"&out_trade_no=\"A1\"&total_fee=\"1.00\"&sign=\"x\""},
        {"a broken escape in it", "9000", "out_trade_no=\"A1\"&total_fee=\"1.00\"&notify_url=\"http%3\""},
        {"an amount that does not read", "9000",
         "out_trade_no=\"A1\"&total_fee=\"1.005\"&notify_url=\"http://127.0.0.1:1/n\""},
    };
    for (const auto& c : cases) {
        answers.clear();
        AlipayService::defaultService().setOutcome(c.status);
        AlipayService::defaultService().payOrder(c.order, "vomoapp", nullptr);
        ASSERT_TRUE(runUntil([&] { return !answers.empty(); })) << c.what;
    }
    WechatApi::shared().registerApp("wxvomo", "vomo");
    WechatApi::shared().setOutcome(-2);
    // Its prepay record carries only the order number, amount and notify URL.
    WechatPayReq request{
        "wxvomo",
        "1900000109",
        token("wx", {{"out_trade_no", "VO2"}, {"total_fee", 1}, {"notify_url", merchant.url("/notify")}}),
        "n",
        1,
        "Sign=WXPay",
        "s"};
    answers.clear();
    WechatApi::shared().sendReq(request);
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    // The count is zero for every case above, because one server served them all.
    EXPECT_EQ(merchant.requestCount(), 0u);
    EXPECT_TRUE(PaymentNotice::shared().sent().empty());
}

TEST_F(PaymentNoticeTest, AMerchantThatDoesNotTakeTheNoticeStillLetsTheShopperHearTheOutcome) {
    merchant.reply("/notify", TestServer::Reply::text("fail"));
    foundation::LogCapture log;
    AlipayService::defaultService().payOrder(alipayOrder(), "vomoapp", nullptr);
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    // The shopper gets the payment's own status even though the merchant refused the notice.
    EXPECT_EQ(AppUrl::parse(answers[0])->value("resultStatus"), "9000");
    EXPECT_TRUE(log.contains("Alipay: the merchant did not take the notice of VO1: fail"));

    answers.clear();
    AlipayService::defaultService().payOrder(alipayOrder("/gone"), "vomoapp", nullptr);
    // The reply is registered before runUntil turns the loop. The test then requires the answer to
    // arrive even when the notice's connection is closed.
    merchant.reply("/gone", TestServer::Reply::closed());
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
}

}  // namespace
}  // namespace platform::services
