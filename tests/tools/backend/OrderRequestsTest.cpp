#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class OrderRequestsTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        login();
    }

    void addToCart(const std::string& productId, const std::string& num) {
        ASSERT_EQ(
            getJsonp(page("dezi/cart2/addprotocart",
                          {{"proNo", productId}, {"picUrl", ""}, {"num", num}, {"sellType", "1"}}))["code"],
            "0");
    }

    nlohmann::json confirm(const std::string& outlet = "1001") {
        return getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", outlet}}));
    }

    /// The commit's "data" field as the app forms it: free texts escaped once, every value a text.
    static nlohmann::json commitData(const std::string& couponNo, const std::string& paymentType = "4",
                                     const std::string& deliveryType = "0") {
        return {{"couponNo", appEscape(couponNo)},
                {"outletId", "1001"},
                {"organId", "ORG01"},
                {"addressNo", "1"},
                {"deliveryType", deliveryType},
                {"deliveryTime", ""},
                {"contactName", appEscape("张三")},
                {"cellphone", "13800138000"},
                {"paymentType", paymentType},
                {"buyerMessage", appEscape("请敲门")},
                {"address", appEscape("国贸大厦 18楼")},
                {"isDefault", "1"},
                {"province", ""},
                {"provinceName", ""},
                {"city", ""},
                {"cityName", ""},
                {"district", ""},
                {"districtName", ""},
                {"lat", "20.030000"},
                {"lng", "110.340000"},
                {"serviceTimeText", ""},
                {"isLifeService", "0"}};
    }

    nlohmann::json commit(const nlohmann::json& data) {
        return postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0",
                         {{"data", data.dump()}, {"tavikCode", "abc+/="}});
    }

    std::string stockOf(const std::string& sku) {
        return getJsonp(page("panocommodity/detail/queryCommodityDetail",
                             {{"commoSkuNo", sku}}))["obj"]["commodity"]["stock"];
    }

    nlohmann::json orders(const std::string& state) {
        return getJsonp(
            page("dezi/order/trade/queryOrder", {{"orderState", state}, {"page", "1"}, {"size", "10"}}));
    }
};

TEST_F(OrderRequestsTest, ConfirmApplyACouponCommitAndCancelAnOrder) {
    addToCart("P100101", "2");
    addToCart("P100103", "1");

    auto confirmation = confirm();
    ASSERT_EQ(confirmation["code"], "0") << confirmation;
    const auto& obj = confirmation["obj"];
    const auto orderNo = obj["orderNo"].get<std::string>();
    EXPECT_EQ(obj["orderItems"].size(), 2u);
    EXPECT_DOUBLE_EQ(obj["priceTotal"].get<double>(), 34.9);
    EXPECT_DOUBLE_EQ(obj["feeTotal"].get<double>(), 34.9) << "above the shop's free-delivery amount";
    EXPECT_EQ(obj["deliveryFeeTotal"], obj["discountDeliveryFeeTotal"]);
    EXPECT_EQ(obj["settleState"], "0");
    EXPECT_EQ(obj["couponTip"]["useCoupon"], 1);
    EXPECT_EQ(obj["supportDeliverType"]["data"].size(), 2u);
    EXPECT_EQ(obj["supportPayType"]["data"][0]["payType"], "4");

    auto coupons =
        getJsonp(page("dezi/order/trade/queryECouponV2", {{"couponsType", "1"}, {"orderAmount", "34.90"}}));
    ASSERT_EQ(coupons["obj"]["dataList"].size(), 1u);
    EXPECT_EQ(coupons["obj"]["dataList"][0]["couponNo"], "CP0003");

    // The coupon's value is the back end's, whatever the app sends.
    auto applied = getJsonp(page("dezi/order/trade/useECouponV3", {{"couponNo", "CP0003"},
                                                                   {"couponName", appEscape("便利店3元券")},
                                                                   {"couponsType", "dc"},
                                                                   {"faceValue", "100"},
                                                                   {"schemeNo", "SCH03"},
                                                                   {"couponValue", "100"}}));
    ASSERT_EQ(applied["code"], "0") << applied;
    EXPECT_DOUBLE_EQ(applied["obj"]["couponValue"].get<double>(), 3);
    EXPECT_DOUBLE_EQ(applied["obj"]["feeTotal"].get<double>(), 31.9);

    auto committed = commit(commitData("CP0003"));
    ASSERT_EQ(committed["code"], "0") << committed;
    EXPECT_EQ(committed["obj"]["orderNo"], orderNo);
    EXPECT_EQ(committed["obj"]["feeTotal"], "31.90");
    EXPECT_EQ(committed["obj"]["paymentType"], "4");
    EXPECT_EQ(stockOf("SKU100101"), "38");
    EXPECT_EQ(getJsonp(page("dezi/cart2/myAllcart", {{"lat", "20.03"}, {"lng", "110.34"}}))["obj"],
              nlohmann::json::array())
        << "ordered goods leave the cart";
    EXPECT_EQ(commit(commitData("CP0003"))["code"], "-1") << "a draft commits once";

    auto inProgress = orders("0");
    ASSERT_EQ(inProgress["obj"]["rows"].size(), 1u);
    const auto& listed = inProgress["obj"]["rows"][0];
    EXPECT_EQ(listed["orderNo"], orderNo);
    EXPECT_EQ(listed["feeTotal"], "31.90");
    EXPECT_EQ(listed["outletName"], "青禾便利店(国贸店)");
    EXPECT_EQ(listed["basicState"], 0);
    EXPECT_EQ(listed["paymentState"], 0);
    EXPECT_EQ(listed["orderItems"].size(), 2u);

    auto detail = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}));
    EXPECT_EQ(detail["obj"]["orderAddress"]["realName"], "张三");
    EXPECT_EQ(detail["obj"]["orderAddress"]["address"], "国贸大厦 18楼");
    EXPECT_EQ(detail["obj"]["buyerMessage"], "请敲门");
    EXPECT_FALSE(detail["obj"]["afterSaleReason"].empty());

    auto cancelled = getJsonp(page("dezi/order/trade/orderCancelOper",
                                   {{"orderNo", orderNo}, {"cancelReason", "不想要了"}, {"remark", ""}}));
    EXPECT_EQ(cancelled["code"], "0");
    EXPECT_EQ(stockOf("SKU100101"), "40") << "a cancelled order gives its goods back";
    EXPECT_EQ(orders("1")["obj"]["rows"][0]["basicState"], 2);
    EXPECT_EQ(getJsonp(page("panomall/coupon/searchCouponV2",
                            {{"couponsState", "0"}, {"page", "1"}, {"size", "10"}}))["obj"]["rows"]
                  .size(),
              1u)
        << "the coupon is usable again";
    EXPECT_EQ(getJsonp(page("dezi/order/trade/orderCancelOper",
                            {{"orderNo", orderNo}, {"cancelReason", "x"}, {"remark", ""}}))["code"],
              "-1");
}

TEST_F(OrderRequestsTest, DeliveryFeeFollowsTheAmountAndTheDeliveryType) {
    addToCart("P100103", "1");
    auto obj = confirm()["obj"];
    EXPECT_DOUBLE_EQ(obj["feeTotal"].get<double>(), 14.9) << "9.90 and the delivery fee of 5";
    EXPECT_FALSE(obj["tipInfo"].get<std::string>().empty());

    auto pickUp = getJsonp(
        page("dezi/order/trade/setDeliveryType", {{"deliveryType", "1"}, {"orderNo", obj["orderNo"]}}));
    ASSERT_EQ(pickUp["code"], "0");
    EXPECT_DOUBLE_EQ(pickUp["obj"]["feeTotal"].get<double>(), 9.9);
    EXPECT_EQ(getJsonp(page("dezi/order/trade/setDeliveryType",
                            {{"deliveryType", "9"}, {"orderNo", obj["orderNo"]}}))["code"],
              "-1");
}

TEST_F(OrderRequestsTest, CommitsThatCannotBeAcceptedChangeNothing) {
    EXPECT_EQ(confirm()["code"], "-1") << "nothing checked in the cart";
    addToCart("P100101", "1");
    confirm();

    struct Case {
        const char* what;
        nlohmann::json data;
    };
    auto noAddress = commitData("");
    noAddress["address"] = "";
    auto otherShop = commitData("");
    otherShop["outletId"] = "1002";
    auto noOutlet = commitData("");
    noOutlet.erase("outletId");
    const std::vector<Case> cases = {
        {"unknown payment type", commitData("", "7")},
        {"delivery without an address", noAddress},
        {"a coupon never applied", commitData("CP0003")},
        {"another shop", otherShop},
        {"no shop at all", noOutlet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commit(c.data)["code"], "-1") << c.what;
    EXPECT_EQ(postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0", {{"data", "{broken"}})["code"],
              "-1");
    EXPECT_EQ(orders("")["obj"]["rows"].size(), 0u);
    EXPECT_EQ(stockOf("SKU100101"), "40");

    auto pickUp = commitData("", "4", "1");
    pickUp["address"] = "";
    EXPECT_EQ(commit(pickUp)["code"], "0") << "a pick-up needs no address";
}

TEST_F(OrderRequestsTest, PaymentDataForAnUnpaidOrderOnly) {
    addToCart("P100101", "1");
    const auto orderNo = confirm()["obj"]["orderNo"].get<std::string>();
    ASSERT_EQ(commit(commitData(""))["code"], "0");

    auto wx =
        getJsonp(page("mall/mobpay/weChatPayInfoV3", {{"orderNo", orderNo}}) + appEscape("&tavikCode=abc"));
    ASSERT_EQ(wx["code"], "0") << wx;
    for (const char* key :
         {"appId", "partnerId", "prepayId", "nonceStr", "timeStamp", "packageValue", "sign"})
        EXPECT_FALSE(wx["obj"][key].get<std::string>().empty()) << key;

    auto ali = getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0" +
                        appEscape("&orderNo=" + orderNo + "&tavikCode=x"));
    ASSERT_EQ(ali["code"], "0");
    EXPECT_NE(ali["obj"]["orderInfo"].get<std::string>().find(orderNo), std::string::npos);
    EXPECT_NE(ali["obj"]["orderInfo"].get<std::string>().find("total_fee=\"17.50\""), std::string::npos);

    auto union_ = getJsonp(page("mall/mobpay/mobileSubmitPay", {{"orderNo", orderNo}}));
    EXPECT_FALSE(union_["tn"].get<std::string>().empty());

    getJsonp(page("dezi/order/trade/orderCancelOper",
                  {{"orderNo", orderNo}, {"cancelReason", "x"}, {"remark", ""}}));
    EXPECT_EQ(getJsonp(page("mall/mobpay/weChatPayInfoV3", {{"orderNo", orderNo}}))["code"], "-1");
    EXPECT_EQ(getJsonp(page("mall/mobpay/mobileSubmitPay", {{"orderNo", "VO-none"}}))["code"], "-1");
}

TEST_F(OrderRequestsTest, ReceiptAndAfterSalesMoveTheOrderOn) {
    addToCart("P100101", "1");
    const auto orderNo = confirm()["obj"]["orderNo"].get<std::string>();
    ASSERT_EQ(commit(commitData(""))["code"], "0");

    EXPECT_EQ(getJsonp(page("dezi/order/trade/confirmReceipt", {{"orderNo", orderNo}}))["code"], "0");
    EXPECT_EQ(getJsonp(page("dezi/order/trade/confirmReceipt", {{"orderNo", orderNo}}))["code"], "-1");
    EXPECT_EQ(orders("1")["obj"]["rows"].size(), 1u);

    const nlohmann::json application = {{"orderNo", orderNo},
                                        {"refundType", "2"},
                                        {"problemType", "1"},
                                        {"problemDescribe", "包装破损"},
                                        {"aftersaleCommodities", nlohmann::json::array()}};
    auto applied = postJsonp("dezi/order/refundprod/applyForRejected.ihtml",
                             {{"data", application.dump(2)}, {"callback", "0"}});
    EXPECT_EQ(applied["code"], "0") << applied;
    EXPECT_EQ(orders("0")["obj"]["rows"][0]["basicState"], 3);

    auto records = getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                                 {{"operateType", "2"}, {"page", "1"}, {"size", "10"}}));
    ASSERT_EQ(records["obj"]["dataList"].size(), 1u);
    EXPECT_EQ(records["obj"]["totalCount"], 1);
    EXPECT_EQ(records["obj"]["dataList"][0]["problemName"], "商品质量问题");
    EXPECT_EQ(records["obj"]["dataList"][0]["problemDescribe"], "包装破损");
    EXPECT_EQ(records["obj"]["dataList"][0]["aftersaleCommodities"].size(), 1u);

    EXPECT_EQ(
        postJsonp("dezi/order/refundprod/applyForRejected.ihtml", {{"data", application.dump()}})["code"],
        "-1")
        << "an order already in after-sales";
}

}  // namespace
}  // namespace vomo::test
