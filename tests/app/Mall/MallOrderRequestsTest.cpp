/*
 * Checks the mall order requests of the request manager end to end against the fixture's test
 * server: the address or form each one sends, the failures that happen before anything is sent,
 * and the records, error and reply each completion receives. Every case arms the server with a
 * reply for one path with replyOnce and calls the manager. It then drives pending requests to
 * completion with settleRequests before looking at the captured completion arguments or at
 * server.lastRequest(). The server's request count tells whether a request left at all, which is
 * how unsent failures are told apart from refused ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CLogisticsDetailModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Network/RequestManager.h"
#include "platform/net/UrlError.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;

// Adds targetOf so each address check is one comparison: it proves that exactly one request went
// out for the call and returns the target the server saw, path and query without the host.
class MallOrderRequestsTest : public MallFixture {
  protected:
    /// The target of the one request `send` makes, answered with `reply`.
    std::string targetOf(const std::string& path, const std::function<void()>& send,
                         const std::string& reply = R"({"result":true})") {
        // The default reply passes the result test, so the request completes normally and only its
        // address matters here.
        server.replyOnce(path, mall(reply));
        // Counting relative to the value before the call keeps the check right when several
        // requests run in the same test.
        const std::size_t before = server.requestCount();
        send();
        EXPECT_TRUE(settleRequests());
        EXPECT_EQ(server.requestCount(), before + 1) << path;
        return server.lastRequest().target;
    }
};

// Each order request puts the caller's values into its query unchanged, after the fixed
// jsonpCallback=0. The three payment calls share one path and differ only by the channelId each
// appends.
TEST_F(MallOrderRequestsTest, TheOrderAddressesCarryTheirValuesAsTheyAre) {
    const std::string pay = "/mall/mobpay/mobileSubmitPayV2.ihtml";
    const Text order = std::string("501");
    // Each entry pairs a payment call with the channelId its address must carry; the completions
    // are null because only the address is checked.
    const std::vector<std::pair<std::function<void()>, std::string>> submissions = {
        {[&] { manager->requestMelaB2CWXPayWith(order, nullptr); }, "7"},
        {[&] { manager->requestMelaB2CAlipayWith(order, nullptr); }, "2"},
        {[&] { manager->requestQKB2CUnionPayWith(order, nullptr); }, "1"},
    };
    for (const auto& [send, channel] : submissions) {
        EXPECT_EQ(targetOf(pay, send), pay + "?jsonpCallback=0&orders=501&channelId=" + channel);
    }
    const std::string list = "/mall/myorder/mobileSearchtradorder.ihtml";
    // The page number 2 and the status text "1" go in as pageNo and orderStatue, in that order.
    EXPECT_EQ(
        targetOf(list, [&] { manager->requestPersonalOrderListWithPageNo(2, std::string("1"), nullptr); }),
        list + "?jsonpCallback=0&pageNo=2&orderStatue=1");
    const std::string express = "/mall/express/mobileExpress.ihtml";
    EXPECT_EQ(targetOf(express, [&] { manager->requestLookLogisticsDetailWithPageNo(37, nullptr); }),
              express + "?jsonpCallback=0&orderNo=37");
    const std::string toPay = "/mall/order/trade/mobileToPay.ihtml";
    EXPECT_EQ(targetOf(toPay, [&] { manager->requestWaitToPayOrderDetailWithOrderNo(order, nullptr); }),
              toPay + "?jsonpCallback=0&orderNo=501");
    const std::string cancel = "/mall/myorder/mobileCancelOrder.ihtml";
    // A plain ASCII reason such as changed-mind goes under the reson key as it is; the next test
    // shows what happens to one that is not.
    EXPECT_EQ(targetOf(cancel,
                       [&] { manager->requestCancelOrderWith(order, std::string("changed-mind"), nullptr); }),
              cancel + "?jsonpCallback=0&orderNo=501&reson=changed-mind");
}

// A cancel reason with non-ASCII characters cannot go into the address as given, so the request
// fails before sending. The completion gets a kUrlErrorBadURL error, a list that is present but
// empty rather than nil, and a null reply, and the server records no request.
TEST_F(MallOrderRequestsTest, AChineseCancelReasonFailsUnsent) {
    MallRecords<json> list;
    MallError error;
    bool called = false;
    manager->requestCancelOrderWith(std::string("501"), std::string("不想要了"),
                                    [&](const MallRecords<json>& l, const MallError& e, const json& reply) {
                                        called = true;
                                        list = l;
                                        error = e;
                                        EXPECT_TRUE(reply.is_null());
                                    });
    // The failure still reaches the caller through the completion, so pending requests have to
    // settle before called is checked.
    ASSERT_TRUE(settleRequests());
    ASSERT_TRUE(called);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, platform::net::kUrlErrorBadURL);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

// Wait-to-pay on a passing reply takes its goods from orderData.orderItems, each prodNo read as
// the goods number. Its third argument is orderData with the reply's top-level code copied in when
// there is one. On a refused reply the goods list is empty and the third argument is the whole
// reply. No case produces an error.
TEST_F(MallOrderRequestsTest, WaitToPayPassesTheOrderDataOnAPassAndTheReplyOnAFailure) {
    struct Case {
        const char* name;
        const char* reply;
        std::vector<std::string> goods;  // the goods numbers of the list
        // The expected third argument of the completion, compared as JSON.
        json third;
    };
    // Traced: "lines" gives goods P1, P2 and orderData plus "code":"0"; a numeric code 7 is copied
    // as a number; with no orderData and no code the third is an empty object; orderData's own
    // "code":"x" is dropped when the top level has none; "refused" gets the whole reply although
    // its orderData holds an item.
    const std::vector<Case> cases = {
        {"lines",
         R"({"result":true,"code":"0","orderData":{"orderNo":"501","orderItems":[{"prodNo":"P1"},{"prodNo":"P2"}]}})",
         {"P1", "P2"},
         {{"orderNo", "501"},
          {"orderItems", json::array({{{"prodNo", "P1"}}, {{"prodNo", "P2"}}})},
          {"code", "0"}}},
        {"no lines",
         R"({"result":true,"code":7,"orderData":{"orderNo":"501"}})",
         {},
         {{"orderNo", "501"}, {"code", 7}}},
        {"no order data, no code", R"({"result":true})", {}, json::object()},
        {"no code beside the order data's own",
         R"({"result":true,"orderData":{"orderNo":"501","code":"x"}})",
         {},
         {{"orderNo", "501"}}},
        {"refused",
         R"({"result":false,"code":"9","message":"订单已支付","orderData":{"orderItems":[{}]}})",
         {},
         json::parse(
             R"({"result":false,"code":"9","message":"订单已支付","orderData":{"orderItems":[{}]}})")},
    };
    for (const Case& c : cases) {
        server.replyOnce("/mall/order/trade/mobileToPay.ihtml", mall(c.reply));
        bool called = false;
        manager->requestWaitToPayOrderDetailWithOrderNo(
            std::string("501"), [&](const auto& list, const MallError& error, const json& third) {
                called = true;
                EXPECT_FALSE(error) << c.name;
                ASSERT_TRUE(list) << c.name;
                std::vector<std::string> numbers;
                for (const auto& goods : *list)
                    numbers.push_back(goods->goodsNo.text().value_or(""));
                EXPECT_EQ(numbers, c.goods) << c.name;
                EXPECT_EQ(third, c.third) << c.name;
            });
        ASSERT_TRUE(settleRequests());
        EXPECT_TRUE(called) << c.name;
    }
}

// The order list builds one order model per entry of pageFinder.rows, in reply order, and the
// logistics request builds one step per entry of express.expressDetailVoList, also in reply order.
TEST_F(MallOrderRequestsTest, TheOrderListAndTheLogisticsBuildTheirRecords) {
    server.replyOnce(
        "/mall/myorder/mobileSearchtradorder.ihtml",
        mall(R"({"result":true,"pageFinder":{"pageNo":1,"rows":[{"orderNo":"501"},{"orderNo":"3"}]}})"));
    MallRecords<QKB2COrderModel> orders;
    manager->requestPersonalOrderListWithPageNo(
        1, std::string("1"), [&](const auto& list, const MallError&, const json&) { orders = list; });
    ASSERT_TRUE(settleRequests());
    ASSERT_TRUE(orders && orders->size() == 2);
    EXPECT_EQ(orders->front().orderNo.text(), "501");
    EXPECT_EQ(orders->back().orderNo.text(), "3");

    // Absent or null paging gives an empty list.
    for (const char* reply : {R"({"result":true})", R"({"result":true,"pageFinder":null})",
                              R"({"result":true,"pageFinder":{"rows":null}})"}) {
        server.replyOnce("/mall/myorder/mobileSearchtradorder.ihtml", mall(reply));
        MallRecords<QKB2COrderModel> none;
        manager->requestPersonalOrderListWithPageNo(
            1, std::string("1"), [&](const auto& list, const MallError&, const json&) { none = list; });
        ASSERT_TRUE(settleRequests());
        ASSERT_TRUE(none) << reply;
        EXPECT_TRUE(none->empty()) << reply;
    }

    // Each case pairs a logistics reply with the expressContext texts expected, in order. With no
    // step list, or with a failed result, the list is empty and still no error is given.
    struct Case {
        const char* reply;
        std::vector<std::string> steps;
    };
    for (
        const Case& c : std::vector<Case>{
            {R"({"result":true,"express":{"expressDetailVoList":[{"expressContext":"已签收","expressFtime":"t2"},
                                                               {"expressContext":"派送中","expressFtime":"t1"}]}})",
             {"已签收", "派送中"}},
            {R"({"result":true,"express":{"name":"顺丰"}})", {}},
            {R"({"result":false,"express":{"expressDetailVoList":[{"expressContext":"x"}]}})", {}},
        }) {
        server.replyOnce("/mall/express/mobileExpress.ihtml", mall(c.reply));
        bool called = false;
        manager->requestLookLogisticsDetailWithPageNo(
            37, [&](const MallRecords<QKB2CLogisticsDetailModel>& list, const json& part,
                    const MallError& error) {
                called = true;
                EXPECT_FALSE(error);
                // The second argument is the whole parsed reply in every case, failed or not.
                EXPECT_EQ(part, json::parse(c.reply));
                ASSERT_TRUE(list);
                std::vector<std::string> steps;
                for (const auto& step : *list)
                    steps.push_back(step.expressContext.text().value_or(""));
                EXPECT_EQ(steps, c.steps) << c.reply;
            });
        ASSERT_TRUE(settleRequests());
        EXPECT_TRUE(called) << c.reply;
    }
}

// A result:false reply to any of these five order steps is a refusal, not a failure: the
// completion gets no error and the whole reply, so the caller can read its message.
TEST_F(MallOrderRequestsTest, ARefusalOfAnOrderStepReachesTheCallerWithoutAnError) {
    const std::string refused = R"({"result":false,"message":"订单状态不允许此操作"})";
    const Text s = std::string("501");
    struct Case {
        const char* name;
        const char* path;
        // Each request is adapted to one (error, reply) completion so the same loop can check all
        // five.
        std::function<void(std::function<void(const MallError&, const json&)>)> send;
    };
    const std::vector<Case> cases = {
        {"detail", "/mall/myorder/mobileToOrderDetail.ihtml",
         [&](auto done) { manager->requestB2COrderDetailWithOrderNo(s, done); }},
        {"receipt", "/mall/myorder/mobileCompleteOrder.ihtml",
         [&](auto done) { manager->requestQKB2CConfirmReceiptWithOrderNo(s, done); }},
        {"cancel", "/mall/myorder/mobileCancelOrder.ihtml",
         [&](auto done) {
             // Cancel and delete also pass a list first; the adapter checks it is present and
             // empty and forwards the rest.
             manager->requestCancelOrderWith(
                 s, s, [done](const MallRecords<json>& list, const MallError& e, const json& r) {
                     EXPECT_TRUE(list && list->empty());
                     done(e, r);
                 });
         }},
        {"delete", "/mall/myorder/mobileDeleteOrder.ihtml",
         [&](auto done) {
             manager->requestDeleteOrderWith(
                 s, [done](const MallRecords<json>& list, const MallError& e, const json& r) {
                     EXPECT_TRUE(list && list->empty());
                     done(e, r);
                 });
         }},
        {"pay", "/mall/mobpay/mobileSubmitPayV2.ihtml",
         [&](auto done) { manager->requestMelaB2CWXPayWith(s, done); }},
    };
    for (const Case& c : cases) {
        server.replyOnce(c.path, mall(refused));
        bool called = false;
        c.send([&](const MallError& error, const json& reply) {
            called = true;
            EXPECT_FALSE(error) << c.name;
            EXPECT_EQ(reply, json::parse(refused)) << c.name;
        });
        ASSERT_TRUE(settleRequests());
        EXPECT_TRUE(called) << c.name;
    }
}

// The after-sales request is a POST whose target keeps only jsonpCallback=0. Its seven values go
// in the form body, the description percent-escaped by the request itself and every other value as
// given.
TEST_F(MallOrderRequestsTest, TheAfterSalesFormCarriesTheDescriptionEscapedOnce) {
    server.replyOnce("/mall/exitGoods/mobileCommitApply.ihtml", mall(R"({"result":true})"));
    // error starts as a real error so that EXPECT_FALSE below also proves the completion ran and
    // replaced it.
    MallError error = platform::net::makeUrlError(platform::net::kUrlErrorUnknown);
    manager->requestAftersalesWithOrderNo(std::string("501"), std::string("P100101"), std::string("1"),
                                          std::string("2"), std::string("0"), std::string("坏了 & 漏"),
                                          std::string("goods/a.png"),
                                          [&](const MallError& e, const json&) { error = e; });
    ASSERT_TRUE(settleRequests());
    EXPECT_FALSE(error);
    const auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/mall/exitGoods/mobileCommitApply.ihtml?jsonpCallback=0");
    // form() reads the body's own form encoding back, since the frame test gets raw text from it.
    // So the percent escapes left in problemDescribe are the single escaping the request adds; the
    // description's ampersand and spaces show as %26 and %20.
    EXPECT_EQ(seen.form(),
              (std::map<std::string, std::string>{{"orderNo", "501"},
                                                  {"prodNo", "P100101"},
                                                  {"problemType", "1"},
                                                  {"afterSaleType", "2"},
                                                  {"hasInvoice", "0"},
                                                  {"problemDescribe", "%E5%9D%8F%E4%BA%86%20%26%20%E6%BC%8F"},
                                                  {"prodPic", "goods/a.png"}}));
}

// Feedback accepts a reply only when it is served as HTML: the mall's usual body served as JSON
// fails with kUrlErrorCannotDecodeContentData, and the same body served as HTML passes. The user
// id passed in does not reach the form, and the HTML-only rule does not carry over to the same
// manager's next request.
TEST_F(MallOrderRequestsTest, FeedbackTakesOnlyHtmlAndLeavesLaterRequestsAlone) {
    const std::string path = "/mall/myOpinion/mobileSaveFeedback.ihtml";
    // Arms one reply, sends feedback and returns the error the completion got; if the completion
    // never ran, EXPECT_TRUE(seen) reports it and a no-error value is returned.
    auto feedback = [&](TestServer::Reply reply) {
        server.replyOnce(path, reply);
        std::optional<MallError> seen;
        manager->requestFeedbackWithUserID(std::string("u1"), std::string("很好用"), std::string("iOS"),
                                           std::string("2.3"),
                                           [&](const MallError& e, const json&) { seen = e; });
        EXPECT_TRUE(settleRequests());
        EXPECT_TRUE(seen);
        return seen.value_or(MallError{});
    };
    const MallError asJson = feedback(TestServer::Reply::json(R"(0({"result":true});)"));
    ASSERT_TRUE(asJson);
    EXPECT_EQ(asJson->code, platform::net::kUrlErrorCannotDecodeContentData);
    EXPECT_FALSE(feedback(TestServer::Reply::html(R"(0({"result":true});)")));
    // userId is sent empty although "u1" was passed in.
    EXPECT_EQ(
        server.lastRequest().form(),
        (std::map<std::string, std::string>{
            {"userId", ""}, {"feedbackContent", "很好用"}, {"deviceType", "iOS"}, {"deviceVersion", "2.3"}}));

    // The same manager's next request, answered as the mall answers, passes.
    server.replyOnce("/mall/myorder/mobileToOrderDetail.ihtml", mall(R"({"result":true})"));
    std::optional<MallError> detail;
    manager->requestB2COrderDetailWithOrderNo(std::string("501"),
                                              [&](const MallError& e, const json&) { detail = e; });
    ASSERT_TRUE(settleRequests());
    ASSERT_TRUE(detail);
    EXPECT_FALSE(*detail);
}

// A missing value of an after-sales or feedback form fails like a bad address: each completion
// gets kUrlErrorBadURL and a null reply, and nothing is sent. The feedback user id is the
// exception, since its value never goes into the form.
TEST_F(MallOrderRequestsTest, AMissingFormValueFailsThroughTheCompletionUnsent) {
    const Text s = std::string("1");
    std::vector<MallError> errors;
    // Every completion must get a null reply exactly when it gets an error.
    auto keep = [&errors](const MallError& e, const json& reply) {
        EXPECT_EQ(reply.is_null(), e.has_value());
        errors.push_back(e);
    };
    manager->requestAftersalesWithOrderNo(s, s, s, s, s, std::nullopt, s, keep);
    manager->requestAftersalesWithOrderNo(std::nullopt, s, s, s, s, s, s, keep);
    manager->requestFeedbackWithUserID(s, std::nullopt, s, s, keep);
    // The unused user id may be nil.
    server.replyOnce("/mall/myOpinion/mobileSaveFeedback.ihtml",
                     TestServer::Reply::html(R"(0({"result":true});)"));
    manager->requestFeedbackWithUserID(std::nullopt, s, s, s, keep);
    ASSERT_TRUE(settleRequests());
    // The test needs the completions in call order: the three unsent failures first, then the one
    // feedback that was sent.
    ASSERT_EQ(errors.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(errors[i]) << i;
        EXPECT_EQ(errors[i]->code, platform::net::kUrlErrorBadURL) << i;
    }
    EXPECT_FALSE(errors[3]);
    // Only the feedback with a nil user id reached the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace vomo::test
