/*
 * Checks the cart requests for viewing, updating, deleting and adding goods, by what the test
 * server receives and what the completions get. The view, update and delete completions share one
 * shape: all goods, non-seafood goods, seafood goods, an error and a cart dictionary. CartCall
 * records that shape so a whole result compares as one string. Records are shared pointers, so one
 * goods object can sit in several lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;
using Line = std::shared_ptr<QKB2CGoodsModel>;
using Lines = MallRecords<Line>;

// Lists the goods numbers, which the records read from each item's prodNo key; nil marks an absent
// list and [] an empty one.
std::string linesText(const Lines& lines) {
    if (!lines)
        return "nil";
    std::string text = "[";
    for (const Line& line : *lines)
        text += (text.size() > 1 ? "," : "") + line->goodsNo.description();
    return text + "]";
}

/// What a cart completion got, written down.
struct CartCall {
    Lines all, nonSeafood, seafood;
    MallError error;
    json cart;
    bool called = false;

    // The completion captures this, so the CartCall must outlive settleRequests. The called flag
    // tells a call that never came apart from one that got only nil values.
    MallCartCompletion<Line> completion() {
        return [this](const Lines& a, const Lines& n, const Lines& s, const MallError& e, const json& c) {
            all = a;
            nonSeafood = n;
            seafood = s;
            error = e;
            cart = c;
            called = true;
        };
    }
    std::string text() const {
        return linesText(all) + " " + linesText(nonSeafood) + " " + linesText(seafood) + " " +
               (error ? std::to_string(error->code) : "nil") + " " + (cart.is_null() ? "nil" : cart.dump());
    }
};

class MallCartRequestsTest : public MallFixture {};

TEST_F(MallCartRequestsTest, ACartReplySplitsIntoThreeListsSharingTheirRecords) {
    server.replyOnce("/mall/cart/mobileViewMyCart.ihtml",
                     mall(R"({"result":true,"code":"0","cart":{"code":"9","feeTotal":97,
                              "nonSeafoodItems":[{"prodNo":"P1"},{"prodNo":"P2"}],
                              "freshSeafoodItems":[{"prodNo":"S1","buyState":false}]}})"));
    CartCall call;
    manager->requestShoppingCartByFoodType(std::string("0"), call.completion());
    ASSERT_TRUE(settleRequests());
    ASSERT_TRUE(call.called);
    // All goods are the non-seafood items followed by the seafood items.
    EXPECT_EQ(linesText(call.all), "[P1,P2,S1]");
    EXPECT_EQ(linesText(call.nonSeafood), "[P1,P2]");
    EXPECT_EQ(linesText(call.seafood), "[S1]");
    // The cart dictionary takes its code from the reply's top level, 0, not the cart's own 9,
    // while other fields such as feeTotal pass through.
    EXPECT_EQ(call.cart["code"], "0");
    EXPECT_EQ(call.cart["feeTotal"], 97);
    // One record stands in two lists: a tick on the seafood line shows in all the goods.
    EXPECT_EQ(call.seafood->front().get(), call.all->back().get());
    call.seafood->front()->isSelected = true;
    EXPECT_TRUE(call.all->at(2)->isSelected);
    // Non-seafood records are also shared with all goods at the same positions.
    EXPECT_EQ(call.nonSeafood->at(1).get(), call.all->at(1).get());
    EXPECT_EQ(server.lastRequest().target, "/mall/cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0");
}

TEST_F(MallCartRequestsTest, TheCartShapesOutcomes) {
    struct Case {
        const char* outcome;
        TestServer::Reply reply;
        std::string call;
    };
    // With no top-level code the cart dictionary is empty, and with no cart it holds just the
    // code. A false result gives empty lists and the whole reply, with no error. A non-JSON body
    // gives nil lists and 3840. An empty body gives nothing but still calls. A 503 gives empty
    // lists with -1011.
    const std::vector<Case> cases = {
        {"passed without seafood",
         mall(R"({"result":true,"code":0,"cart":{"nonSeafoodItems":[{"prodNo":"P1"}]}})"),
         R"([P1] [P1] [] nil {"code":0,"nonSeafoodItems":[{"prodNo":"P1"}]})"},
        {"passed without a cart", mall(R"({"result":true,"code":"0"})"), R"([] [] [] nil {"code":"0"})"},
        {"passed without a code", mall(R"({"result":true,"cart":{"code":"9"}})"), "[] [] [] nil {}"},
        {"failed", mall(R"({"result":false,"message":"购物车为空","cart":{}})"),
         R"([] [] [] nil {"cart":{},"message":"购物车为空","result":false})"},
        {"not JSON", TestServer::Reply::text("0(<x>);"), "nil nil nil 3840 nil"},
        {"no text", TestServer::Reply::text(""), "nil nil nil nil nil"},
        {"transport", TestServer::Reply::text("down", 503), "[] [] [] -1011 nil"},
    };
    for (const Case& c : cases) {
        // Each path gets the row's reply once because all three requests go out in the same batch.
        for (const char* path : {"/mall/cart/mobileViewMyCart.ihtml", "/mall/cart/mobileUpdateCartProd.ihtml",
                                 "/mall/cart/mobileDelCartProd.ihtml"})
            server.replyOnce(path, c.reply);
        CartCall view, change, remove;
        manager->requestShoppingCartByFoodType(std::string("0"), view.completion());
        manager->requestShoppingCartGoodsStatusWith(std::string("P1"), std::string("P1"), std::string("2"),
                                                    change.completion());
        manager->requestDeleteShoppingCartGoodsWithCheckedProds(std::string("P1"), std::string(""),
                                                                remove.completion());
        ASSERT_TRUE(settleRequests());
        for (const CartCall* call : {&view, &change, &remove}) {
            EXPECT_TRUE(call->called) << c.outcome;
            EXPECT_EQ(call->text(), c.call) << c.outcome;
        }
    }
}

TEST_F(MallCartRequestsTest, TheCartRequestsSendTheirValuesAsTheyAre) {
    server.reply("/mall/cart/mobileDelCartProd.ihtml", mall(R"({"result":true})"));
    server.reply("/mall/cart/mobileUpdateCartProd.ihtml", mall(R"({"result":true})"));
    platform::foundation::LogCapture log;
    manager->requestDeleteShoppingCartGoodsWithCheckedProds(std::string("P1,P2"), std::string(""), nullptr);
    ASSERT_TRUE(settleRequests());
    // The comma in P1,P2 goes out unescaped, and an empty prodNo drops its pair entirely, unlike
    // the area requests, which keep empty values.
    EXPECT_EQ(server.lastRequest().target,
              "/mall/cart/mobileDelCartProd.ihtml?jsonpCallback=0&prodNos=P1,P2");
    manager->requestDeleteShoppingCartGoodsWithCheckedProds(std::string("P1"), std::string("P2"), nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target,
              "/mall/cart/mobileDelCartProd.ihtml?jsonpCallback=0&prodNos=P1&prodNo=P2");
    // The first log line is the bare deleteProds label, and the list logs as empty.
    EXPECT_EQ(log.lines().front(), "deleteProds :");
    EXPECT_TRUE(log.contains("requestDeleteShoppingCartGoodsWith->goodsListArray :()"));

    manager->requestShoppingCartGoodsStatusWith(std::string("P1"), std::string("P1"), std::string("3"),
                                                nullptr);
    ASSERT_TRUE(settleRequests());
    // The update sends checkProds, prodNo and num in that order and logs the response headers but
    // not the response text.
    EXPECT_EQ(server.lastRequest().target,
              "/mall/cart/mobileUpdateCartProd.ihtml?jsonpCallback=0&checkProds=P1&prodNo=P1&num=3");
    EXPECT_TRUE(log.contains("requestShoppingCartGoodsStatusWith->responseHeaderFieldsDic {"));
    EXPECT_FALSE(log.contains("requestShoppingCartGoodsStatusWith->responseStr"));

    // A value a URL cannot carry as it stands is never sent: a transport failure.
    const std::size_t before = server.requestCount();
    CartCall call;
    // The value holds a space and non-ASCII text; no request goes out, yet the completion still
    // runs with an error and empty lists.
    manager->requestShoppingCartByFoodType(std::string("海 鲜"), call.completion());
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.requestCount(), before);
    ASSERT_TRUE(call.called);
    ASSERT_TRUE(call.error);
    EXPECT_EQ(linesText(call.all), "[]");
}

TEST_F(MallCartRequestsTest, AddingPassesTheOrderDataOnAPassAndTheReplyOnAFailure) {
    struct Case {
        const char* outcome;
        std::string reply;
        std::string lines;
        json third;
    };
    // On a pass, the lines come from orderData's orderItems, and the third value is orderData with
    // its code replaced by the reply's top-level code. On a failure, the lines are empty and the
    // third value is the whole reply. Neither case reports an error.
    const std::vector<Case> cases = {
        {"passed",
         R"({"result":true,"code":"0","orderData":{"code":"x","isFresh":"1","orderItems":[{"prodNo":"P1"}]}})",
         "[P1]",
         {{"code", "0"}, {"isFresh", "1"}, {"orderItems", json::array({{{"prodNo", "P1"}}})}}},
        {"failed",
         R"({"result":false,"message":"库存不足"})",
         "[]",
         {{"result", false}, {"message", "库存不足"}}},
    };
    for (const Case& c : cases) {
        server.replyOnce("/mall/cart/mobileAddProdToCart.ihtml", mall(c.reply));
        Lines lines;
        json third;
        bool called = false;
        manager->requestAddToShoppingCartWith(std::string("P1"), std::string("1"), std::string("1"),
                                              [&](const Lines& l, const MallError& e, const json& t) {
                                                  EXPECT_FALSE(e);
                                                  lines = l;
                                                  third = t;
                                                  called = true;
                                              });
        ASSERT_TRUE(settleRequests());
        ASSERT_TRUE(called) << c.outcome;
        EXPECT_EQ(linesText(lines), c.lines) << c.outcome;
        EXPECT_EQ(third, c.third) << c.outcome;
        // Both rows send the same target: prodNo, num, then sellType.
        EXPECT_EQ(server.lastRequest().target,
                  "/mall/cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P1&num=1&sellType=1");
    }
}

}  // namespace
}  // namespace vomo::test
