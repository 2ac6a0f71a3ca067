/*
 * Drives the back end's payment notice addresses the way Alipay, WeChat Pay and UnionPay servers
 * post to them. Each test starts with the new member logged in and one product committed as an
 * online-paid order. The test builds notices for that order with `PaymentNotice` and posts them as
 * forms through `deliver`. It checks that a valid notice marks the order paid and that a repeated
 * one is still acknowledged. Forged, mis-signed, wrongly priced or unknown-order notices must be
 * answered "fail" and logged. Money for an order no longer payable must go into
 * `payments_to_refund`. The app-side payment services must find the order already paid when they
 * report back.
 */
#include "tools/backend/PaymentNotices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/MainLoop.h"
#include "platform/services/AlipayService.h"
#include "platform/services/AppUrlHandOver.h"
#include "platform/services/PaymentNotice.h"
#include "platform/services/UnionPayService.h"
#include "platform/services/WechatApi.h"
#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/Database.h"
#include "tools/backend/OrderLife.h"

namespace vomo::test {
namespace {

using platform::services::PaymentNotice;
using Fields = std::vector<std::pair<std::string, std::string>>;

/// A committed online order of the new member, and the notices its providers would send for it.
class PaymentNoticesTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        login(kNewMember);
        // Commits the order here, so every test begins with `orderNo_` set to a payable order.
        commitAnOrder();
    }

    void commitAnOrder() {
        // A failed assertion returns only from this helper, so the calling test goes on with
        // whatever `orderNo_` held before.
        ASSERT_EQ(
            getJsonp(page("dezi/cart2/addprotocart",
                          {{"proNo", "P100101"}, {"picUrl", ""}, {"num", "1"}, {"sellType", "1"}}))["code"],
            "0");
        // The order number is handed out before the commit; `submitOrderInfoV3` then commits that
        // same order with the form below.
        orderNo_ = getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}))["obj"]["orderNo"];
        const nlohmann::json data = {{"couponNo", ""},        {"outletId", "1001"},
                                     {"addressNo", ""},       {"deliveryType", "0"},
                                     {"contactName", "张三"}, {"cellphone", "13900139000"},
                                     {"paymentType", "4"},    {"buyerMessage", ""},
                                     {"address", "国贸 1号"}, {"serviceTimeText", ""}};
        ASSERT_EQ(
            postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0", {{"data", data.dump()}})["code"],
            "0");
    }

    PaymentNotice::Trade alipayTrade() {
        auto reply =
            getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=" + orderNo_ + "&tavikCode=x");
        // Parses the order string the pay endpoint gives the app. If parsing fails, the failure is
        // reported and an empty `Trade` is returned, so later checks fail instead of dereferencing
        // nothing.
        auto trade = PaymentNotice::fromAlipayOrder(reply["obj"]["orderInfo"].get<std::string>());
        EXPECT_TRUE(trade) << reply;
        return trade.value_or(PaymentNotice::Trade{});
    }

    /// Posts a notice to the provider's address as its server does; the answer's body.
    std::string deliver(PaymentNotice::Provider provider, const Fields& fields) {
        // Maps the service's provider enum onto the tool's. Any provider other than Alipay or
        // Wechat is treated as UnionPay.
        const auto kind =
            provider == PaymentNotice::Provider::Alipay   ? tools::PaymentNotices::Provider::Alipay
            : provider == PaymentNotice::Provider::Wechat ? tools::PaymentNotices::Provider::Wechat
                                                          : tools::PaymentNotices::Provider::UnionPay;
        httplib::Params form(fields.begin(), fields.end());
        // The answer is "" when no reply came at all, and that never equals "success", "fail" or
        // "ok".
        auto reply = client_->Post("/" + tools::PaymentNotices::path(kind), form);
        return reply ? reply->body : "";
    }

    std::string paymentState() {
        return getJsonp(
            page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo_}}))["obj"]["paymentState"];
    }

    // Works on a copy and replaces every field named `key`. If none has that name, the fields come
    // back unchanged, and the caller's own notice is never altered.
    static Fields with(Fields fields, const std::string& key, const std::string& value) {
        for (auto& [k, v] : fields) {
            if (k == key)
                v = value;
        }
        return fields;
    }

    std::string orderNo_;
};

TEST_F(PaymentNoticesTest, AnAlipayNoticeMarksTheOrderPaidOnce) {
    const auto trade = alipayTrade();
    EXPECT_EQ(trade.notifyUrl, server_->baseUrl() + "mall/mobpay/notify/alipay.ihtml");
    EXPECT_EQ(trade.orderNo, orderNo_);
    EXPECT_EQ(trade.amountFen, 1750) << "12.50 and the delivery fee";
    const auto notice = PaymentNotice::notice(PaymentNotice::Provider::Alipay, trade);
    EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, notice), "success");
    EXPECT_EQ(paymentState(), "1");

    // The second delivery must be accepted, with the state still "1", so a provider retry is not
    // treated as a fresh payment.
    EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, notice), "success") << "a repeated notice is taken";
    EXPECT_EQ(paymentState(), "1");
    // Asking WeChat pay info for the paid order must give code "1", showing the order is closed to
    // further payment.
    EXPECT_EQ(getJsonp(page("mall/mobpay/weChatPayInfoV3", {{"orderNo", orderNo_}}))["code"], "1")
        << "a paid order cannot be paid again";
}

TEST_F(PaymentNoticesTest, NoticesThatCannotBeTrustedAreRefusedAndLogged) {
    const auto trade = alipayTrade();
    const auto notice = PaymentNotice::notice(PaymentNotice::Provider::Alipay, trade);
    // These trades are changed before `notice` signs them, so their notices carry valid signatures
    // over wrong data. Only the content checks can refuse them.
    auto wrongAmount = trade;
    wrongAmount.amountFen = 1;
    auto unknown = trade;
    unknown.orderNo = "VO20260520999999";
    struct Case {
        const char* what;
        Fields fields;
        const char* logged;
    };
    // The first three cases change fields after signing and must fail on the signature. The last
    // two are signed correctly and must be refused for what they say.
    const std::vector<Case> cases = {
        {"a changed amount breaks the signature", with(notice, "total_fee", "0.01"), "bad signature"},
        {"another provider's signature",
         with(notice, "sign",
              PaymentNotice::sign(PaymentNotice::Provider::Wechat, PaymentNotice::signedText(notice))),
         "bad signature"},
        {"no signature", with(notice, "sign", ""), "bad signature"},
        {"a signed wrong amount", PaymentNotice::notice(PaymentNotice::Provider::Alipay, wrongAmount),
         "amount 0.01 for 1750 fen due"},
        {"an unknown order", PaymentNotice::notice(PaymentNotice::Provider::Alipay, unknown),
         "unknown order"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a message logged by one case cannot satisfy the next.
        platform::foundation::LogCapture log;
        EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, c.fields), "fail") << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
    // After every refusal the order is still unpaid, and the untouched notice is then accepted:
    // the refusals left nothing behind.
    EXPECT_EQ(paymentState(), "0");
    EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, notice), "success");
}

TEST_F(PaymentNoticesTest, AnAmountMustBeExactlyWhatIsOwedToTheFen) {
    const auto notice = PaymentNotice::notice(PaymentNotice::Provider::Alipay, alipayTrade());
    // Re-signs after changing the amount, so the signature holds and only the amount check can
    // refuse.
    const auto signedWith = [&](const std::string& amount) {
        auto fields = with(notice, "total_fee", amount);
        return with(fields, "sign",
                    PaymentNotice::sign(PaymentNotice::Provider::Alipay, PaymentNotice::signedText(fields)));
    };
    // 17.50 is owed.
    for (const char* amount : {"17.504", "17.495", "17.499", "17.5000", "17.50 ", " 17.50", "+17.50",
                               "1.75e1", "17.", ".50", "17,50", "17.5.0", "0x11"}) {
        platform::foundation::LogCapture log;
        // 17.50 is owed. Each listed spelling must be refused, whether it rounds to 17.50 or adds
        // spaces, a sign, an exponent, a comma or hex. `17.5` is then accepted.
        EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, signedWith(amount)), "fail") << amount;
        EXPECT_TRUE(log.contains("amount")) << amount;
        EXPECT_EQ(paymentState(), "0") << amount;
    }
    EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, signedWith("17.5")), "success");
    EXPECT_EQ(paymentState(), "1");
}

TEST_F(PaymentNoticesTest, MoneyTakenForAnOrderNoLongerPayableIsKeptToBeRefunded) {
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    // Each case makes the order unpayable only after its notice has been built, so the money
    // arrives for an order that can no longer take it.
    const std::vector<Case> cases = {
        {"cancelled by the shopper",
         [&] {
             // An assertion inside the lambda returns only from the lambda; the loop carries on
             // with the next checks.
             ASSERT_EQ(getJsonp(page("dezi/order/trade/orderCancelOper", {{"orderNo", orderNo_}}))["code"],
                       "0");
         }},
        {"expired unpaid", [&] { pass(tools::OrderLife::kUnpaidExpiresAfter + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Commits a fresh order for each case, since the previous case left its order cancelled or
        // expired.
        commitAnOrder();
        const auto notice = PaymentNotice::notice(PaymentNotice::Provider::Alipay, alipayTrade());
        c.end();
        platform::foundation::LogCapture log;
        EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, notice), "success")
            << "the provider hears it arrived";
        EXPECT_TRUE(log.contains("to be refunded"));
        EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay, notice), "success") << "repeated";
        // Two deliveries must still leave exactly one row, so a repeated notice is not recorded
        // for refund twice.
        const auto owed = server_->database().query(
            "SELECT provider, tradeNo, amount FROM payments_to_refund WHERE orderNo = ?", {orderNo_});
        ASSERT_EQ(owed.size(), 1u) << owed;
        EXPECT_EQ(owed[0]["provider"], "alipay");
        // The refund row must carry the provider's own trade number, taken from the `trade_no`
        // field of the notice that was sent.
        const auto tradeNo =
            std::find_if(notice.begin(), notice.end(), [](const auto& f) { return f.first == "trade_no"; });
        ASSERT_NE(tradeNo, notice.end());
        EXPECT_EQ(owed[0]["tradeNo"], tradeNo->second);
        // The amount is stored as text with two decimals.
        EXPECT_EQ(owed[0]["amount"], "17.50");
        EXPECT_EQ(paymentState(), "0") << "a cancelled order stays unpaid";
    }
}

TEST_F(PaymentNoticesTest, WechatAndUnionPayNoticesFollowTheirPrepayRecords) {
    auto wx = getJsonp(page("mall/mobpay/weChatPayInfoV3", {{"orderNo", orderNo_}}))["obj"];
    // `fromToken` recovers the trade from the prepay id the app receives. It must name the same
    // merchant as the pay info and owe 1750 fen.
    auto wxTrade =
        PaymentNotice::fromToken(PaymentNotice::Provider::Wechat, wx["prepayId"].get<std::string>());
    ASSERT_TRUE(wxTrade);
    EXPECT_EQ(wxTrade->merchantId, wx["partnerId"]);
    EXPECT_EQ(wxTrade->amountFen, 1750);

    auto tn = getJsonp(page("mall/mobpay/mobileSubmitPay", {{"orderNo", orderNo_}}))["tn"].get<std::string>();
    auto upTrade = PaymentNotice::fromToken(PaymentNotice::Provider::UnionPay, tn);
    ASSERT_TRUE(upTrade);
    auto declined = PaymentNotice::notice(PaymentNotice::Provider::UnionPay, *upTrade);
    // The result code is changed and the notice signed again, so the refusal comes from the failed
    // trade, not from a bad signature.
    declined = with(declined, "respCode", "05");
    declined =
        with(declined, "signature",
             PaymentNotice::sign(PaymentNotice::Provider::UnionPay, PaymentNotice::signedText(declined)));
    EXPECT_EQ(deliver(PaymentNotice::Provider::UnionPay, declined), "fail") << "a trade that did not succeed";

    // WeChat's answer only has to contain "SUCCESS", not equal it.
    EXPECT_NE(deliver(PaymentNotice::Provider::Wechat,
                      PaymentNotice::notice(PaymentNotice::Provider::Wechat, *wxTrade))
                  .find("SUCCESS"),
              std::string::npos);
    EXPECT_EQ(paymentState(), "1");
    auto detail = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo_}}))["obj"];
    EXPECT_EQ(detail["payTime"], "2026-05-20 10:30:00");

    // For an order already paid, UnionPay is answered "ok" and the state stays "1".
    EXPECT_EQ(deliver(PaymentNotice::Provider::UnionPay,
                      PaymentNotice::notice(PaymentNotice::Provider::UnionPay, *upTrade)),
              "ok")
        << "a second payment of a paid order is acknowledged";
    EXPECT_EQ(paymentState(), "1");
}

TEST_F(PaymentNoticesTest, EachPaymentStandInPaysTheOrderHereBeforeTheAppHearsOfIt) {
    using namespace platform::services;
    // The main loop runs the payment services' callbacks, so the test turns it until one of them
    // reports.
    auto& loop = platform::foundation::MainLoop::main();
    struct Listener : UnionPayDelegate {
        void UPPayPluginResult(const std::string& result) override { heard = result; }
        std::string heard;
    };
    for (const char* provider : {"alipay", "wechat", "unionpay"}) {
        commitAnOrder();
        bool heard = false;
        std::string stateWhenHeard;
        // Reads the state at the moment the app is told, which shows whether the back end had
        // marked the order paid before that.
        auto hear = [&] {
            heard = true;
            stateWhenHeard = paymentState();
        };
        auto listener = std::make_shared<Listener>();
        if (std::string(provider) == "alipay") {
            auto info =
                getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=" + orderNo_ + "&tavikCode=x");
            AlipayService::defaultService().payOrder(info["obj"]["orderInfo"], "",
                                                     [&](const nlohmann::json&) { hear(); });
        } else if (std::string(provider) == "wechat") {
            auto wx = getJsonp(page("mall/mobpay/weChatPayInfoV3", {{"orderNo", orderNo_}}))["obj"];
            WechatApi::shared().registerApp(wx["appId"], "vomo");
            AppUrlHandOver::shared().setHandler([&](const std::string&) {
                hear();
                return true;
            });
            WechatApi::shared().sendReq({wx["appId"], wx["partnerId"], wx["prepayId"], wx["nonceStr"], 1,
                                         wx["packageValue"], wx["sign"]});
        } else {
            auto tn = getJsonp(page("mall/mobpay/mobileSubmitPay", {{"orderNo", orderNo_}}))["tn"];
            UnionPayService::shared().startPay(tn, "01", nullptr, listener);
        }
        // Only UnionPay reports through `listener`. The other two call `hear`, so either one ends
        // the wait.
        ASSERT_TRUE(loop.runUntil([&] { return heard || !listener->heard.empty(); }, 10)) << provider;
        // UnionPay's result only sets text on the listener, so the state is read once the loop
        // returns.
        if (!listener->heard.empty())
            stateWhenHeard = paymentState();
        EXPECT_EQ(stateWhenHeard, "1") << provider << ": paid before the app heard of it";
        // Clears the shared handler and registration, so one provider's handler cannot answer for
        // the next.
        AppUrlHandOver::shared().reset();
        WechatApi::shared().reset();
    }
}

TEST_F(PaymentNoticesTest, APartlyPaidOrderOwesTheRest) {
    // Switches to the sample member and that member's seeded order, which is already half paid.
    login(kSampleMember);
    orderNo_ = "SO00000003";
    const auto trade = alipayTrade();
    auto detail = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo_}}))["obj"];
    // `feeTotal` comes in yuan and is rounded to fen. With integer halving an odd fen goes to what
    // is owed: 2501 fen leaves 1250 paid and 1251 owed.
    const auto feeTotal = std::llround(detail["feeTotal"].get<double>() * 100);
    EXPECT_EQ(trade.amountFen, feeTotal - feeTotal / 2) << "half of it was paid";
    EXPECT_EQ(deliver(PaymentNotice::Provider::Alipay,
                      PaymentNotice::notice(PaymentNotice::Provider::Alipay, trade)),
              "success");
    EXPECT_EQ(paymentState(), "1");
}

}  // namespace
}  // namespace vomo::test
