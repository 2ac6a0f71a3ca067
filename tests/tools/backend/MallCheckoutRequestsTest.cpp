#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallCheckoutRequestsTest : public BackendTest {
  protected:
    json mall(const std::string& pathAndQuery) {
        auto result = get("/mall/" + pathAndQuery);
        EXPECT_TRUE(result);
        if (!result || result->body.size() < 4)
            return nullptr;
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
    json buyNow(const std::string& prodNo, int num) {
        return mall("order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=" + prodNo +
                    "&num=" + std::to_string(num));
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
    for (const char* prodNo : {"P100201", "P100501", "P100201"})
        EXPECT_EQ(mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=" + std::string(prodNo) +
                       "&num=1&sellType=1")["result"],
                  true);
    json cart = mall("cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0")["cart"];
    ASSERT_EQ(cart["nonSeafoodItems"].size(), 1u);
    EXPECT_EQ(cart["nonSeafoodItems"][0]["quantity"], 2);
    ASSERT_EQ(cart["freshSeafoodItems"].size(), 1u);
    EXPECT_EQ(cart["freshSeafoodItems"][0]["prodNo"], "P100501");

    // Only the ticked lines count; the others stay in the cart.
    cart = mall(
        "cart/mobileUpdateCartProd.ihtml?jsonpCallback=0&checkProds=P100501&prodNo=P100201&num=3")["cart"];
    EXPECT_EQ(cart["nonSeafoodItems"][0]["buyState"], false);
    EXPECT_EQ(cart["checkedPriceTotal"], 49.0);

    login(kSampleMember);
    EXPECT_EQ(mall("cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0")["cart"]["nonSeafoodItems"],
              json::array());
    login(kNewMember);
    cart = mall("cart/mobileDelCartProd.ihtml?jsonpCallback=0&prodNos=P100501")["cart"];
    EXPECT_EQ(cart["freshSeafoodItems"], json::array());
    EXPECT_EQ(cart["nonSeafoodItems"].size(), 1u);
}

TEST_F(MallCheckoutRequestsTest, AQuantityIsBoundedBeforeTheCartAddsItToWhatItHolds) {
    login(kNewMember);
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
    EXPECT_EQ(huge->status, 400);
    EXPECT_NE(huge->body.find("参数超出范围: num"), std::string::npos) << huge->body;
    for (const char* num : {"2147483647", "50"})
        EXPECT_EQ(mall("cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100201&sellType=1&num=" +
                       std::string(num))["message"],
                  "库存不足")
            << num;
    EXPECT_EQ(
        mall("cart/"
             "mobileUpdateCartProd.ihtml?jsonpCallback=0&checkProds=P100201&prodNo=P100201&num=2147483647")
            ["message"],
        "库存不足");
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
    EXPECT_EQ(buyNow("P100201", 50)["result"], true);
}

TEST_F(MallCheckoutRequestsTest, AnOrderIsPricedInOnePlaceAndRefusesWhatItsRulesDoNotAllow) {
    login(kSampleMember);
    json draft = buyNow("P100201", 1)["orderData"];
    EXPECT_EQ(draft["orderNo"], 501);
    // Below 99 of goods, delivery to the address costs 8.
    EXPECT_EQ(draft["priceTotal"], "29.00");
    EXPECT_EQ(draft["deliveryFeeTotal"], "8.00");
    EXPECT_EQ(draft["feeTotal"], "37.00");
    EXPECT_EQ(mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=501")["message"],
              "订单金额未达到优惠券使用条件");

    draft = buyNow("P100401", 2)["orderData"];
    EXPECT_EQ(draft["orderNo"], 502);
    EXPECT_EQ(draft["deliveryFeeTotal"], "0.00");
    EXPECT_EQ(mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=89&orderNo=502")["message"],
              "该优惠券不可用");
    draft = mall("order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=502")["orderData"];
    EXPECT_EQ(draft["feeTotal"], "188.00");
    draft = mall(
        "fullpreferentialMobile/"
        "selectActivity.ihtml?jsonpCallback=0&orderNo=502&activityNo=ACT01&districtNo=1")["orderData"];
    EXPECT_EQ(draft["feeTotal"], "173.00");
    EXPECT_EQ(draft["disccountAmount"], "25.00");
    EXPECT_EQ(draft["activitySupperOrderVo"]["activityNo"], "ACT01");

    // Picked up, the order pays no delivery and goes to the point named.
    json delivered = mall(
        "order/trade/mobileSaveOrderDelivery.ihtml?jsonpCallback=0&orderNo=501&deliveryId=3"
        "&deliveryTime=9:00&deliveryAddress=%25E8%2587%25AA%25E6%258F%2590%25E7%2582%25B9"
        "&deliveryData=2026-12-14")["pageFinde"][0];
    EXPECT_EQ(delivered["deliveryFeeTotal"], "0.00");
    EXPECT_EQ(delivered["deliveryAddress"], "自提点");

    // Another member's order is none of his; a committed one changes no more.
    login(kNewMember);
    EXPECT_EQ(mall("order/trade/mobileConfirmOrderData.ihtml?jsonpCallback=0&orderNo=502")["message"],
              "订单不存在");
    login(kSampleMember);
    const json committed =
        mall("order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=502&buyerMessage=");
    EXPECT_EQ(committed["feeTotal"], "173.00");
    EXPECT_EQ(mall("order/trade/mobileDelCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=502")["message"],
              "订单已提交，不能修改");
    const json used =
        mall("myCoupons/mobileQueryCoupones.ihtml?jsonpCallback=0&pageNo=1&menuIndex=2")["pageData"];
    EXPECT_EQ(used["total"], 2);
    EXPECT_EQ(mall("myCoupons/mobileRegisterNewCoupon.ihtml?jsonpCallback=0&couponNo=NOPE")["message"],
              "优惠券码无效");
}

}  // namespace
}  // namespace vomo::test
