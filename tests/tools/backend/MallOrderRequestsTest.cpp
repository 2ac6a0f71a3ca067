/*
 * Drives the mall order endpoints of the test backend over HTTP and checks both what each reply
 * says and what it leaves in the database. Every request goes through the fixture's helpers, which
 * turn the "0(...);" reply into JSON. Within a test, the requests are chained so that each one
 * relies on the state the earlier ones left. The tests cover order steps against the state table,
 * payment submission, the return of stock and coupons on cancel, after-sales applications, length
 * limits and a per-client feedback rate limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/Database.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallOrderRequestsTest : public BackendTest {
  protected:
    // Drops the two-character head and the two-character tail, so a body of `0({"result":true});`
    // yields `{"result":true}`. A missing reply records a test failure but still returns null.
    // Parsing runs with exceptions off, so a malformed body becomes a discarded value here instead
    // of throwing.
    static json unwrapped(const httplib::Result& result) {
        EXPECT_TRUE(result);
        if (!result || result->body.size() < 4)
            return nullptr;
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
    // Mall paths are given relative, e.g. "myorder/x.ihtml" is requested as
    // "/mall/myorder/x.ihtml".
    json mall(const std::string& pathAndQuery) { return unwrapped(get("/mall/" + pathAndQuery)); }
    // Builds the request for one order action, e.g. step("mobileCancelOrder", "412") asks for
    // "/mall/myorder/mobileCancelOrder.ihtml?jsonpCallback=0&orderNo=412&reson=changed", with the
    // reson parameter sent on every action.
    json step(const char* what, const std::string& orderNo) {
        return mall(std::string("myorder/") + what + ".ihtml?jsonpCallback=0&orderNo=" + orderNo +
                    "&reson=changed");
    }
};

// The table runs in order and each row depends on the rows before it. 413 is completed once and
// then refused as already done. 412 is cancelled before it can be deleted, and the second delete
// of 412 finds no order. 414 refuses completion from the start with the same message 413 gives
// once done, and 999 exists for no member.
TEST_F(MallOrderRequestsTest, OrderStepsFollowTheStateTable) {
    login(kSampleMember);
    struct Case {
        const char* what;
        const char* orderNo;
        const char* refusal;  // empty: allowed
    };
    const std::vector<Case> cases = {
        {"mobileCompleteOrder", "412", "该订单尚未发货，不能确认收货"},
        {"mobileDeleteOrder", "412", "只能删除已完成或已取消的订单"},
        {"mobileCancelOrder", "413", "该订单当前状态不能取消"},
        {"mobileCancelOrder", "414", "该订单当前状态不能取消"},
        {"mobileCompleteOrder", "413", ""},
        {"mobileCompleteOrder", "413", "订单已完成"},
        {"mobileCompleteOrder", "414", "订单已完成"},
        {"mobileCancelOrder", "412", ""},
        {"mobileDeleteOrder", "412", ""},
        {"mobileDeleteOrder", "412", "订单不存在"},
        {"mobileDeleteOrder", "415", ""},
        {"mobileCancelOrder", "999", "订单不存在"},
    };
    for (const Case& c : cases) {
        const json reply = step(c.what, c.orderNo);
        const std::string label = std::string(c.what) + " " + c.orderNo;
        // Only the first byte is read, so every row must give a string for refusal, never nullptr.
        if (*c.refusal == '\0') {
            // The dump is printed on failure so the refusal the server actually gave shows up.
            EXPECT_EQ(reply["result"], true) << label << " " << reply.dump();
        } else {
            EXPECT_EQ(reply["result"], false) << label;
            EXPECT_EQ(reply["message"], c.refusal) << label;
        }
    }
    // The received orders, newest first.
    const json received = mall("myorder/mobileSearchtradorder.ihtml?jsonpCallback=0&pageNo=1&orderStatue=4");
    // orderStatue=4 selects the received orders; after the table these are 413, completed above,
    // and 414.
    std::vector<json> numbers;
    for (const json& row : received["pageFinder"]["rows"])
        numbers.push_back(row["orderNo"]);
    // The numbers are compared as JSON integers, so the list must answer orderNo as a number, not
    // as a string.
    EXPECT_EQ(numbers, (std::vector<json>{414, 413}));
    // Another member sees none of them.
    login(kNewMember);
    // Once the session belongs to kNewMember, the sample member's order 411 answers as missing
    // rather than as refused.
    EXPECT_EQ(step("mobileToOrderDetail", "411")["message"], "订单不存在");
}

// Submitting payment for 411 returns a prepay id built from the order number but leaves the order
// in its awaiting-payment state. A submission that also names 412 is refused with a message naming
// 412. Neither submission uses up an order number, so buy-now still creates 501.
TEST_F(MallOrderRequestsTest, ASubmissionPaysNothingAndNewOrdersStillStartAt501) {
    login(kSampleMember);
    const json submitted = mall("mobpay/mobileSubmitPayV2.ihtml?jsonpCallback=0&orders=411&channelId=7");
    EXPECT_EQ(submitted["result"], true);
    EXPECT_EQ(submitted["payData"]["prepayid"], "wx_prepay_411");
    EXPECT_EQ(
        mall("order/trade/mobileToPay.ihtml?jsonpCallback=0&orderNo=411")["orderData"]["orderStateName"],
        "待付款");
    EXPECT_EQ(mall("mobpay/mobileSubmitPayV2.ihtml?jsonpCallback=0&orders=411,412&channelId=2")["message"],
              "订单不是待付款状态: 412");
    EXPECT_EQ(
        mall("order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=P100201&num=1")["orderData"]["orderNo"],
        501);
}

// The walk buys 2 of P100401, applies coupon 88 and submits. That takes 2 from stock and takes the
// coupon off the unused list. Cancelling gives both back, and deleting the cancelled order gives
// nothing back a second time.
TEST_F(MallOrderRequestsTest, ACancelGivesBackTheStockAndTheCouponItsSubmitTook) {
    login(kSampleMember);
    auto stock = [&] {
        return server_->database()
            .queryOne("SELECT stock FROM mall_products WHERE prodNo = 'P100401'")["stock"]
            .get<std::int64_t>();
    };
    // Lists the coupon numbers from the member's first coupon menu; they come back as strings such
    // as "88".
    auto unusedCoupons = [&] {
        const json page = mall("myCoupons/mobileQueryCoupones.ihtml?jsonpCallback=0&pageNo=1&menuIndex=1");
        std::vector<json> numbers;
        for (const json& row : page["pageData"]["rows"])
            numbers.push_back(row["couponsNo"]);
        return numbers;
    };
    // stock reads the product row straight from the database, bypassing the mall requests.
    const std::int64_t before = stock();
    // ASSERT stops the test if the draft, the coupon or the submission fails, because the stock
    // and coupon checks below assume all three took.
    ASSERT_EQ(
        mall("order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=P100401&num=2")["orderData"]["orderNo"],
        501);
    ASSERT_EQ(mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=501")["result"],
              true);
    ASSERT_EQ(mall("order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=501&buyerMessage=")["result"],
              true);
    // Two pieces were bought, so submission lowers stock by exactly 2.
    EXPECT_EQ(stock(), before - 2);
    EXPECT_EQ(unusedCoupons(), std::vector<json>{});

    // Cancelling the submitted order must restore stock to before and put coupon 88 back on the
    // unused list.
    EXPECT_EQ(step("mobileCancelOrder", "501")["result"], true);
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(unusedCoupons(), std::vector<json>{"88"});
    // Deleting the cancelled order gives nothing back a second time; the coupon serves another order.
    EXPECT_EQ(step("mobileDeleteOrder", "501")["result"], true);
    EXPECT_EQ(stock(), before);
    // Once the earlier 501 is deleted, the number 501 is handed out again to the next draft.
    ASSERT_EQ(
        mall("order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=P100401&num=1")["orderData"]["orderNo"],
        501);
    ASSERT_EQ(mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=501")["result"],
              true);
    // feeTotal comes back as a string with two decimals, not as a number.
    EXPECT_EQ(
        mall("order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=501&buyerMessage=")["feeTotal"],
        "89.00");
}

// An order line can hold only one open application, so a second one while the first waits is
// refused. The seeded refused application on 414 does not block a new one. The closing query
// returns exactly two rows, one per order, so the new application on 414 replaced the refused one
// instead of adding a row beside it. Rows come back ordered by orderNo, with orderNo as a number.
TEST_F(MallOrderRequestsTest, AnOpenApplicationIsKeptAndARefusedOneMayBeMadeAgain) {
    login(kSampleMember);
    auto& db = server_->database();
    // The seed's 414 line P100202 holds an application the shop refused.
    struct Step {
        const char* orderNo;
        const char* prodNo;
        const char* describe;
        const char* refusal;  // empty: taken
    };
    const std::vector<Step> steps = {
        {"413", "P100401", "first", ""},
        {"413", "P100401", "second", "售后申请正在处理中"},
        {"414", "P100202", "again", ""},
        {"414", "P100202", "once more", "售后申请正在处理中"},
    };
    // All four posts go to the same form handler; only the order, the product and the description
    // vary.
    for (const Step& s : steps) {
        const json reply = unwrapped(
            post("/mall/exitGoods/mobileCommitApply.ihtml?jsonpCallback=0", {{"orderNo", s.orderNo},
                                                                             {"prodNo", s.prodNo},
                                                                             {"problemType", "1"},
                                                                             {"afterSaleType", "2"},
                                                                             {"hasInvoice", "0"},
                                                                             {"problemDescribe", s.describe},
                                                                             {"prodPic", ""}}));
        const std::string label = std::string(s.orderNo) + " " + s.describe;
        if (*s.refusal == '\0') {
            EXPECT_EQ(reply["result"], true) << label << " " << reply.dump();
        } else {
            EXPECT_EQ(reply["result"], false) << label;
            EXPECT_EQ(reply["message"], s.refusal) << label;
        }
    }
    // What each line keeps is the application taken, waiting for the shop's review again.
    EXPECT_EQ(db.query("SELECT orderNo, problemDescribe, auditState FROM mall_after_sales ORDER BY orderNo"),
              json::parse(R"([{"orderNo":413,"problemDescribe":"first","auditState":0},
                              {"orderNo":414,"problemDescribe":"again","auditState":0}])"));
}

// The description is percent-escaped before it goes into a body that is itself form-encoded. The
// reply must show it decoded once more, equal to the plain text checked next.
TEST_F(MallOrderRequestsTest, AfterSalesDecodesTheDescriptionOnceMoreAndFeedbackIsAPage) {
    login(kSampleMember);
    const json applied = unwrapped(post("/mall/exitGoods/mobileCommitApply.ihtml?jsonpCallback=0",
                                        {{"orderNo", "413"},
                                         {"prodNo", "P100401"},
                                         {"problemType", "1"},
                                         {"afterSaleType", "2"},
                                         {"hasInvoice", "0"},
                                         {"problemDescribe", "%E7%A0%B4%E6%8D%9F%20%26%20%E6%BC%8F"},
                                         {"prodPic", ""}}));
    EXPECT_EQ(applied["problemDescribe"], "破损 & 漏");
    // Order 411's state does not allow an after-sales application, so this post is refused with
    // that reason.
    EXPECT_EQ(unwrapped(post("/mall/exitGoods/mobileCommitApply.ihtml?jsonpCallback=0",
                             {{"orderNo", "411"},
                              {"prodNo", "P100101"},
                              {"problemType", "1"},
                              {"afterSaleType", "2"},
                              {"hasInvoice", "0"},
                              {"problemDescribe", "x"},
                              {"prodPic", ""}}))["message"],
              "该订单当前状态不能申请售后");

    // Feedback answers with an HTML content type yet still wraps its JSON in the same "0(...);"
    // form, which unwrapped accepts.
    const auto feedback =
        post("/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
             {{"userId", ""}, {"feedbackContent", "很好"}, {"deviceType", "iOS"}, {"deviceVersion", "2.3"}});
    ASSERT_TRUE(feedback);
    // rfind at position 0 is a prefix test, so a value such as "text/html; charset=UTF-8" also
    // passes.
    EXPECT_EQ(feedback->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    EXPECT_EQ(unwrapped(feedback)["result"], true);
    const auto list = get("/mall/myorder/mobileSearchtradorder.ihtml?jsonpCallback=0&pageNo=1&orderStatue=0");
    ASSERT_TRUE(list);
    // The order list, by contrast, answers with a JavaScript content type.
    EXPECT_NE(list->get_header_value("Content-Type").find("javascript"), std::string::npos);
}

// Limits count characters, not bytes. The repeated character takes three bytes in UTF-8, so 500
// characters are 1500 bytes and are still taken, while 501 are refused.
TEST_F(MallOrderRequestsTest, LongTextsAreRefusedWithAMessageNotForTheirFormsSize) {
    login(kSampleMember);
    const auto characters = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += "破";
        return text;
    };
    // Every application targets order 413. The refused 501- and 2000-character applications must
    // store nothing, because otherwise the 500-character one would be refused as still in process.
    const auto apply = [&](std::size_t count) {
        // The app escapes the description once before it goes into the form.
        return unwrapped(post("/mall/exitGoods/mobileCommitApply.ihtml?jsonpCallback=0",
                              {{"orderNo", "413"},
                               {"prodNo", "P100401"},
                               {"problemType", "1"},
                               {"afterSaleType", "2"},
                               {"hasInvoice", "0"},
                               {"problemDescribe", appEscape(characters(count))},
                               {"prodPic", ""}}));
    };
    const auto feedback = [&](std::size_t count) {
        return unwrapped(post("/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
                              {{"userId", ""},
                               {"feedbackContent", characters(count)},
                               {"deviceType", "iOS"},
                               {"deviceVersion", "2.3"}}));
    };
    // send defers each request, so every row's request goes out only when the loop reaches it, in
    // table order.
    struct Case {
        const char* what;
        std::function<json()> send;
        const char* message;  // nullptr: taken
    };
    const std::vector<Case> cases = {
        {"a description of 501 characters", [&] { return apply(501); }, "问题描述不能超过500字"},
        {"a description of 2000 characters", [&] { return apply(2000); }, "问题描述不能超过500字"},
        {"a description of 500 characters", [&] { return apply(500); }, nullptr},
        {"feedback of 501 characters", [&] { return feedback(501); }, "反馈内容不能超过500字"},
        {"feedback of 2000 characters", [&] { return feedback(2000); }, "反馈内容不能超过500字"},
        {"feedback of 500 characters", [&] { return feedback(500); }, nullptr},
    };
    for (const auto& c : cases) {
        const json reply = c.send();
        // result must be true exactly when the row expects no message.
        EXPECT_EQ(reply["result"], c.message == nullptr) << c.what;
        if (c.message != nullptr) {
            EXPECT_EQ(reply["message"], c.message) << c.what;
        }
    }
    // The database's length of the stored description is 500, so it was stored decoded, one
    // character per character sent.
    EXPECT_EQ(server_->database().queryOne(
                  "SELECT length(problemDescribe) AS n FROM mall_after_sales WHERE orderNo = 413")["n"],
              500);

    // A form far beyond what the longest text needs is not read.
    const auto huge = post("/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
                           {{"userId", ""}, {"feedbackContent", characters(40000)}, {"deviceType", "iOS"}});
    ASSERT_TRUE(huge);
    // Here 413 is the HTTP status for a body too large, not order 413. 40000 three-byte characters
    // make 120000 bytes, and no JSON reply is expected, so the raw result is checked.
    EXPECT_EQ(huge->status, 413);
}

TEST_F(MallOrderRequestsTest, OneClientSendsTenFeedbacksAnHour) {
    // send takes the client as a parameter, so the same form can go out from either address.
    const auto send = [&](httplib::Client& client) {
        auto result = client.Post(
            "/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
            httplib::Params{
                {"userId", ""}, {"feedbackContent", "好"}, {"deviceType", "iOS"}, {"deviceVersion", "2.3"}});
        return unwrapped(result);
    };
    // The loop index is printed so a failure shows which of the ten posts was refused early.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(send(*client_)["result"], true) << i;
    const json refused = send(*client_);
    EXPECT_EQ(refused["result"], false);
    EXPECT_EQ(refused["message"], "反馈过于频繁，请稍后再试");
    auto elsewhere = clientFrom("127.0.0.2");
    EXPECT_EQ(send(*elsewhere)["result"], true) << "another client";
    pass(3600);
    EXPECT_EQ(send(*client_)["result"], true) << "an hour later";
    EXPECT_EQ(server_->database().queryOne("SELECT COUNT(*) AS n FROM mall_feedback")["n"], 12);
}

}  // namespace
}  // namespace vomo::test
