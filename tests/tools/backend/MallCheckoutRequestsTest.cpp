/*
 * Exercises the mall's cart and checkout requests from cart to submitted order, checking their
 * effect both in the replies and in the back end's database. The fixture's helpers build the
 * buy-now, coupon, draft and submit requests on mall(), which prefixes /mall/ and unwraps the
 * JSON; stock() and couponState() read the tables straight through server_->database() to show
 * what a submit took or left. Each test logs in first, and the order numbers asserted (501, 502,
 * …) depend on the drafts being made in the order written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/Database.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallCheckoutRequestsTest : public BackendTest {
  protected:
    json mall(const std::string& pathAndQuery) {
        auto result = get("/mall/" + pathAndQuery);
        EXPECT_TRUE(result);
        // Too short to hold "0(" and ");", the reply becomes null instead of underflowing substr's
        // count.
        if (!result || result->body.size() < 4)
            return nullptr;
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
    json buyNow(const std::string& prodNo, int num) {
        return mall("order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=" + prodNo +
                    "&num=" + std::to_string(num));
    }
    json submit(int orderNo) {
        return mall("order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=" + std::to_string(orderNo) +
                    "&buyerMessage=");
    }
    json chooseCoupon(const std::string& couponsNo, int orderNo) {
        return mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=" + couponsNo +
                    "&orderNo=" + std::to_string(orderNo));
    }
    /// The order as the member reads it while it is a draft; a refusal once it is not.
    json draft(int orderNo) {
        // Used after a refused submit to show that the order still reads as an unconfirmed draft.
        return mall("order/trade/mobileConfirmOrderData.ihtml?jsonpCallback=0&orderNo=" +
                    std::to_string(orderNo));
    }
    json row(const std::string& sql, const std::vector<tools::SqlValue>& args = {}) {
        // Reads one row straight from the back end's database, bypassing the requests, with each
        // `?` bound from args.
        return server_->database().queryOne(sql, args);
    }
    std::int64_t stock(const std::string& prodNo) {
        // A product's shelf stock, read directly so a submit's effect can be compared before and
        // after.
        return row("SELECT stock FROM mall_products WHERE prodNo = ?", {prodNo})["stock"].get<std::int64_t>();
    }
    std::string couponState(const std::string& couponsNo) {
        // Fixed to memberId 1; the tests calling it log in as kSampleMember and read coupon 88's
        // row for that member.
        return row("SELECT couponsState FROM mall_member_coupons WHERE memberId = 1 AND couponsNo = ?",
                   {couponsNo})["couponsState"]
            .get<std::string>();
    }
};

TEST_F(MallCheckoutRequestsTest, TheCartIsTheMembersOwnSplitByTheFreshMark) {
    login(kNewMember);
    EXPECT_EQ(
        mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100303&num=8&sellType=1")["message"],
        "库存不足");
    EXPECT_EQ(
        mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P999999&num=1&sellType=1")["message"],
        "商品不存在或已下架");
    // P100201 is added twice, with P100501 once in between.
    for (const char* prodNo : {"P100201", "P100501", "P100201"})
        EXPECT_EQ(mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=" + std::string(prodNo) +
                       "&num=1&sellType=1")["result"],
                  true);
    // The product added twice is one line of quantity 2, and P100501 sits in the fresh-seafood
    // list apart from the others.
    json cart = mall("cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0")["cart"];
    ASSERT_EQ(cart["nonSeafoodItems"].size(), 1u);
    EXPECT_EQ(cart["nonSeafoodItems"][0]["quantity"], 2);
    ASSERT_EQ(cart["freshSeafoodItems"].size(), 1u);
    EXPECT_EQ(cart["freshSeafoodItems"][0]["prodNo"], "P100501");

    // Only the ticked lines count; the others stay in the cart.
    cart = mall(
        "cart/mobileUpdateCartProd.ihtml?jsonpCallback=0&checkProds=P100501&prodNo=P100201&num=3")["cart"];
    // Setting P100201 to 3 while ticking only P100501 unticks P100201's line, so the checked
    // total, 49.0, is P100501's alone.
    EXPECT_EQ(cart["nonSeafoodItems"][0]["buyState"], false);
    EXPECT_EQ(cart["checkedPriceTotal"], 49.0);

    // The sample member's cart shows none of the new member's lines.
    login(kSampleMember);
    EXPECT_EQ(mall("cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0")["cart"]["nonSeafoodItems"],
              json::array());
    login(kNewMember);
    // Deleting by product number takes that line out of whichever list held it.
    cart = mall("cart/mobileDelCartProd.ihtml?jsonpCallback=0&prodNos=P100501")["cart"];
    EXPECT_EQ(cart["freshSeafoodItems"], json::array());
    EXPECT_EQ(cart["nonSeafoodItems"].size(), 1u);
}

TEST_F(MallCheckoutRequestsTest, AQuantityIsBoundedBeforeTheCartAddsItToWhatItHolds) {
    login(kNewMember);
    // Calls get() directly rather than mall(), so the test can see the HTTP status of a request
    // refused before the cart is touched.
    const auto add = [&](const std::string& num) {
        return get("/mall/cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100201&sellType=1&num=" +
                   num);
    };
    ASSERT_EQ(
        mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100201&num=1&sellType=1")["result"],
        true);
    // 1 + (2^63 - 1) must not wrap round below the stock of 50.
    const auto huge = add("9223372036854775807");
    ASSERT_TRUE(huge);
    // The value is refused with status 400 as out of range before any sum is made, so the cart
    // keeps its quantity of 1.
    EXPECT_EQ(huge->status, 400);
    EXPECT_NE(huge->body.find("参数超出范围: num"), std::string::npos) << huge->body;
    // With 1 already in the cart, 1 + 50 = 51 exceeds the stock of 50, and 1 + 2147483647 does
    // too; both are answered as short of stock, not as a range error.
    for (const char* num : {"2147483647", "50"})
        EXPECT_EQ(mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100201&sellType=1&num=" +
                       std::string(num))["message"],
                  "库存不足")
            << num;
    // Setting the line itself to 2147483647 is refused the same way, leaving it at 1.
    EXPECT_EQ(
        mall("cart/"
             "mobileUpdateCartProd.ihtml?jsonpCallback=0&checkProds=P100201&prodNo=P100201&num=2147483647")
            ["message"],
        "库存不足");
    // After every refusal the cart holds one ticked line of 1, at 29.0.
    const json cart = mall("cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0")["cart"];
    ASSERT_EQ(cart["nonSeafoodItems"].size(), 1u) << cart;
    EXPECT_EQ(cart["nonSeafoodItems"][0]["quantity"], 1);
    EXPECT_EQ(cart["checkedNum"], 1);
    EXPECT_EQ(cart["checkedPriceTotal"], 29.0);
}

TEST_F(MallCheckoutRequestsTest, BuyNowAnswersAQuantityBelowOneAsAQuantityError) {
    login(kSampleMember);
    struct Case {
        const char* num;
        const char* message;
    };
    // P100201 holds a stock of 50.
    for (const Case& c : {Case{"0", "数量至少为1"}, Case{"-1", "数量至少为1"}, Case{"51", "库存不足"}}) {
        const json reply =
            mall("order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=P100201&num=" + std::string(c.num));
        EXPECT_EQ(reply["result"], false) << c.num;
        EXPECT_EQ(reply["message"], c.message) << c.num;
    }
    // Exactly the stock of 50 is accepted, so the bound is inclusive.
    EXPECT_EQ(buyNow("P100201", 50)["result"], true);
}

TEST_F(MallCheckoutRequestsTest, AnOrderIsPricedInOnePlaceAndRefusesWhatItsRulesDoNotAllow) {
    login(kSampleMember);
    // The first draft of the test is numbered 501, the next 502.
    json draft = buyNow("P100201", 1)["orderData"];
    EXPECT_EQ(draft["orderNo"], 501);
    // Below 99 of goods, delivery to the address costs 8.
    EXPECT_EQ(draft["priceTotal"], "29.00");
    EXPECT_EQ(draft["deliveryFeeTotal"], "8.00");
    // 29 of goods plus 8 of delivery gives 37.
    EXPECT_EQ(draft["feeTotal"], "37.00");
    // Coupon 88 is refused on 501 because its 29 of goods does not reach the coupon's condition.
    EXPECT_EQ(mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=501")["message"],
              "订单金额未达到优惠券使用条件");

    // Two of P100401 come to 198, not below 99, so delivery is free.
    draft = buyNow("P100401", 2)["orderData"];
    EXPECT_EQ(draft["orderNo"], 502);
    EXPECT_EQ(draft["deliveryFeeTotal"], "0.00");
    // Coupon 89 is refused on this order as unusable, while 88 applies and takes 10 off: 198 − 10
    // = 188.
    EXPECT_EQ(mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=89&orderNo=502")["message"],
              "该优惠券不可用");
    draft = mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=502")["orderData"];
    EXPECT_EQ(draft["feeTotal"], "188.00");
    draft = mall(
        "fullpreferentialMobile/"
        "selectActivity.ihtml?jsonpCallback=0&orderNo=502&activityNo=ACT01&districtNo=1")["orderData"];
    // The activity takes a further 15, 173 in all, and disccountAmount's 25 is both deductions
    // together.
    EXPECT_EQ(draft["feeTotal"], "173.00");
    EXPECT_EQ(draft["disccountAmount"], "25.00");
    EXPECT_EQ(draft["activitySupperOrderVo"]["activityNo"], "ACT01");

    // Picked up, the order pays no delivery and goes to the point named.
    json delivered = mall(
        "order/trade/mobileSaveOrderDelivery.ihtml?jsonpCallback=0&orderNo=501&deliveryId=3"
        "&deliveryTime=9:00&deliveryAddress=%25E8%2587%25AA%25E6%258F%2590%25E7%2582%25B9"
        "&deliveryData=2026-12-14")["pageFinde"][0];
    // With deliveryId=3 the 8 of delivery on 501 drops to 0.00, and the address sent escaped twice
    // comes back decoded.
    EXPECT_EQ(delivered["deliveryFeeTotal"], "0.00");
    EXPECT_EQ(delivered["deliveryAddress"], "自提点");

    // Another member's order is none of his; a committed one changes no more.
    login(kNewMember);
    // To the new member, 502 answers as if it did not exist.
    EXPECT_EQ(mall("order/trade/mobileConfirmOrderData.ihtml?jsonpCallback=0&orderNo=502")["message"],
              "订单不存在");
    login(kSampleMember);
    const json committed =
        mall("order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=502&buyerMessage=");
    // Submitting keeps the draft's price of 173.
    EXPECT_EQ(committed["feeTotal"], "173.00");
    // After the submit, removing the coupon is refused, since a committed order no longer changes.
    EXPECT_EQ(mall("order/trade/mobileDelCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=502")["message"],
              "订单已提交，不能修改");
    const json used =
        mall("myCoupons/mobileQueryCoupones.ihtml?jsonpCallback=0&pageNo=1&menuIndex=2")["pageData"];
    // The coupon list at menuIndex=2 now counts 2.
    EXPECT_EQ(used["total"], 2);
    // An unknown coupon code is refused as invalid.
    EXPECT_EQ(mall("myCoupons/mobileRegisterNewCoupon.ihtml?jsonpCallback=0&couponNo=NOPE")["message"],
              "优惠券码无效");
}

TEST_F(MallCheckoutRequestsTest, ACouponChosenOnTwoDraftsDiscountsOnlyTheFirstSubmit) {
    login(kSampleMember);
    // Two drafts of one P100401 each, 99 apiece with free delivery.
    ASSERT_EQ(buyNow("P100401", 1)["orderData"]["orderNo"], 501);
    ASSERT_EQ(buyNow("P100401", 1)["orderData"]["orderNo"], 502);
    // Choosing the coupon does not yet take it, so both drafts show 99 − 10 = 89.
    EXPECT_EQ(chooseCoupon("88", 501)["orderData"]["feeTotal"], "89.00");
    EXPECT_EQ(chooseCoupon("88", 502)["orderData"]["feeTotal"], "89.00");

    EXPECT_EQ(submit(501)["feeTotal"], "89.00");
    // The coupon is taken at submit: 501 used it, so 502's submit is refused.
    const json refused = submit(502);
    EXPECT_EQ(refused["result"], false);
    EXPECT_EQ(refused["message"], "该优惠券已使用");
    // Refused, the draft is as it was, its goods still on the shelf; without the coupon it goes through.
    EXPECT_EQ(draft(502)["orderData"]["orderStateName"], "待确认");
    // 15 at the start less the one taken by 501 leaves 14; the refused submit took nothing.
    EXPECT_EQ(stock("P100401"), 14);
    // Removing the coupon from the draft lets the same submit through at the full 99, taking one
    // more unit.
    EXPECT_EQ(mall("order/trade/mobileDelCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=502")["result"],
              true);
    EXPECT_EQ(submit(502)["feeTotal"], "99.00");
    EXPECT_EQ(stock("P100401"), 13);
}

TEST_F(MallCheckoutRequestsTest, ASubmitTakesTheCouponOnlyWithinItsDates) {
    login(kSampleMember);
    struct Case {
        const char* label;
        int firstDay;  // days from the back end's today
        // Last valid day in days from today; the two 0 cases show both ends are inclusive.
        int lastDay;
        const char* refusal;  // empty: taken
    };
    const std::vector<Case> cases = {
        {"ended yesterday", -30, -1, "该优惠券已过期"},
        {"starts tomorrow", 1, 30, "该优惠券尚未生效"},
        {"on its last day", -30, 0, ""},
        {"on its first day", 0, 30, ""},
    };
    // Each case makes a fresh draft, numbered from 501 on.
    int orderNo = 500;
    for (const Case& c : cases) {
        ++orderNo;
        // Puts coupon 88 back to state '0' before each case, so a case that took it leaves nothing
        // used for the next; run answers false when the statement succeeds.
        ASSERT_FALSE(
            server_->database().run("UPDATE mall_member_coupons SET couponsState = '0' WHERE "
                                    "memberId = 1 AND couponsNo = '88'"));
        ASSERT_EQ(buyNow("P100401", 1)["orderData"]["orderNo"], orderNo) << c.label;
        ASSERT_EQ(chooseCoupon("88", orderNo)["result"], true) << c.label;
        // The dates change between the choice and the submit, as a day passes.
        ASSERT_FALSE(server_->database().run(
            "UPDATE mall_coupons SET startTime = substr(shop_time(clock_now() + ?), 1, 10), endTime = "
            "substr(shop_time(clock_now() + ?), 1, 10) WHERE couponsNo = '88'",
            {std::int64_t{c.firstDay} * 86400, std::int64_t{c.lastDay} * 86400}));
        // The window was set after the choice: from today plus firstDay·86400 seconds to today
        // plus lastDay·86400, cut to the first 10 characters of shop_time's text, so −30 and −1
        // end it yesterday.
        const std::int64_t before = stock("P100401");
        const json reply = submit(orderNo);
        // An empty refusal marks a case where the submit takes the coupon.
        if (*c.refusal == '\0') {
            EXPECT_EQ(reply["feeTotal"], "89.00") << c.label << " " << reply;
            // The coupon moves from state 0 to 1 and one unit leaves the stock.
            EXPECT_EQ(couponState("88"), "1") << c.label;
            EXPECT_EQ(stock("P100401"), before - 1) << c.label;
        } else {
            EXPECT_EQ(reply["result"], false) << c.label;
            EXPECT_EQ(reply["message"], std::string(c.refusal)) << c.label;
            // A refused submit leaves the coupon at 0 and the stock and the draft unchanged.
            EXPECT_EQ(couponState("88"), "0") << c.label;
            EXPECT_EQ(stock("P100401"), before) << c.label << ": nothing taken";
            EXPECT_EQ(draft(orderNo)["orderData"]["orderStateName"], "待确认") << c.label;
        }
    }
}

TEST_F(MallCheckoutRequestsTest, ASubmitTakesTheStockOfEveryLineOrOfNone) {
    login(kSampleMember);
    for (const char* prodNo : {"P100201", "P100303"})
        ASSERT_EQ(mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=" + std::string(prodNo) +
                       "&num=2&sellType=1")["result"],
                  true);
    // The two cart lines, two of each, become draft 501.
    ASSERT_EQ(
        mall("order/trade/mobileToConfirmTrade.ihtml?jsonpCallback=0&prods=P100201,P100303")["orderData"]
                                                                                            ["orderNo"],
        501);

    // The slippers' line cannot be had as it stands; the bowls' line, first in the order, is not taken
    // either.
    struct Case {
        const char* label;
        std::int64_t slippersLeft;
        const char* commodityState;
        const char* refusal;
    };
    // Each case sets the slippers' stock and the state of commodity C1003, whose name the refusals
    // carry, before the submit.
    const std::vector<Case> cases = {
        {"fewer left than the line", 1, "1", "椰子沙滩拖鞋库存不足，仅剩1件"},
        {"sold out", 0, "1", "椰子沙滩拖鞋已售罄"},
        {"off the shelf", 7, "0", "椰子沙滩拖鞋已下架"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(server_->database().run("UPDATE mall_products SET stock = ? WHERE prodNo = 'P100303'",
                                             {c.slippersLeft}));
        ASSERT_FALSE(server_->database().run(
            "UPDATE mall_commodities SET commodityState = ? WHERE commoNo = 'C1003'", {c.commodityState}));
        const json reply = submit(501);
        EXPECT_EQ(reply["result"], false) << c.label;
        EXPECT_EQ(reply["message"], std::string(c.refusal)) << c.label;
        // P100201 keeps its 50 though its line comes first, so no stock is taken until every line
        // passes.
        EXPECT_EQ(stock("P100201"), 50) << c.label;
        EXPECT_EQ(stock("P100303"), c.slippersLeft) << c.label;
        EXPECT_EQ(draft(501)["orderData"]["orderStateName"], "待确认") << c.label;
        // The cart is not cleared by a refused submit; both lines remain.
        EXPECT_EQ(row("SELECT COUNT(*) AS n FROM mall_cart_items WHERE memberId = 1")["n"], 2) << c.label;
    }

    // Back on sale with stock 2, exactly the line's quantity, the submit takes both lines: 50 − 2
    // = 48 and 2 − 2 = 0, and empties the cart.
    ASSERT_FALSE(
        server_->database().run("UPDATE mall_commodities SET commodityState = '1' WHERE commoNo = 'C1003'"));
    ASSERT_FALSE(server_->database().run("UPDATE mall_products SET stock = 2 WHERE prodNo = 'P100303'"));
    EXPECT_EQ(submit(501)["result"], true);
    EXPECT_EQ(stock("P100201"), 48);
    EXPECT_EQ(stock("P100303"), 0);
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM mall_cart_items WHERE memberId = 1")["n"], 0);
}

}  // namespace
}  // namespace vomo::test
