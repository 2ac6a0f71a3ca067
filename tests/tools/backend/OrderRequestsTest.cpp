/*
 * Exercises the app's order requests against the running back end: cart, confirmation, coupons,
 * commit, cancellation, payment data and after-sales applications. The fixture logs in the new
 * member before each test. Its helpers send requests shaped as the app sends them, with free texts
 * escaped by appEscape and the commit's fields packed into one JSON "data" parameter. A commit is
 * checked against the latest confirmation, so a different outlet, an unapplied coupon or a changed
 * price is refused. Several tests check that a refused commit leaves stock and orders as they
 * were. Sample orders seeded for kSampleMember cover later states.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Text.h"
#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class OrderRequestsTest : public BackendTest {
  protected:
    // Tests that need the sample member call login again, which replaces this session.
    void SetUp() override {
        BackendTest::SetUp();
        login(kNewMember);
    }

    // Returns the whole reply so callers can check codes such as "-7" for a flash-sale limit.
    nlohmann::json addToCart(const std::string& productId, const std::string& num) {
        return getJsonp(page("dezi/cart2/addprotocart",
                             {{"proNo", productId}, {"picUrl", ""}, {"num", num}, {"sellType", "1"}}));
    }

    // Confirms the checked cart for one outlet. The reply's orderNo is the number a later commit
    // reuses, and code "-1" comes back when nothing is checked.
    nlohmann::json confirm(const std::string& outlet = "1001") {
        return getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", outlet}}));
    }

    /// The commit's "data" field as the app forms it: free texts escaped once, every value a text.
    static nlohmann::json commitData(const std::string& couponNo, const std::string& paymentType = "4",
                                     const std::string& deliveryType = "0") {
        // Only the free texts go through appEscape; codes and numbers go plain. The detail test
        // below shows the back end storing the texts unescaped.
        return {{"couponNo", appEscape(couponNo)},
                {"outletId", "1001"},
                {"organId", "ORG01"},
                {"addressNo", ""},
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

    // tavikCode carries '+', '/' and '=', which form encoding must escape, so every commit also
    // sends a value that only survives correct escaping.
    nlohmann::json commit(const nlohmann::json& data) {
        return postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0",
                         {{"data", data.dump()}, {"tavikCode", "abc+/="}});
    }

    std::string stockOf(const std::string& sku) {
        return getJsonp(page("panocommodity/detail/queryCommodityDetail",
                             {{"commoSkuNo", sku}}))["obj"]["commodity"]["stock"];
    }

    // Lists the first ten orders of one state tab. The tests read tab "0" for a new order, tab "1"
    // for it once cancelled, and "" for all.
    nlohmann::json orders(const std::string& state) {
        return getJsonp(
            page("dezi/order/trade/queryOrder", {{"orderState", state}, {"page", "1"}, {"size", "10"}}));
    }
};

TEST_F(OrderRequestsTest, ConfirmApplyACouponCommitAndCancelAnOrder) {
    // Two of one product and one of another. 40 pieces of SKU100101 are on hand before, as the
    // stock checks below show.
    ASSERT_EQ(addToCart("P100101", "2")["code"], "0");
    ASSERT_EQ(addToCart("P100103", "1")["code"], "0");

    auto confirmation = confirm();
    ASSERT_EQ(confirmation["code"], "0") << confirmation;
    const auto& obj = confirmation["obj"];
    const auto orderNo = obj["orderNo"].get<std::string>();
    EXPECT_EQ(orderNo, "VO20260520000018");
    EXPECT_EQ(obj["orderItems"].size(), 2u);
    EXPECT_EQ(obj["orderItems"][0]["picUrl"], "goods/100101.png");
    // 34.9 is 25.00 for the two pieces and 9.90 for the third. That reaches the free-delivery
    // amount, so feeTotal equals priceTotal.
    EXPECT_DOUBLE_EQ(obj["priceTotal"].get<double>(), 34.9);
    EXPECT_DOUBLE_EQ(obj["feeTotal"].get<double>(), 34.9) << "above the shop's free-delivery amount";
    EXPECT_EQ(obj["deliveryFeeTotal"], obj["discountDeliveryFeeTotal"]);
    EXPECT_EQ(obj["settleState"], "0");
    EXPECT_EQ(obj["organId"], "ORG01");
    EXPECT_EQ(obj["couponTip"]["useCoupon"], 1);
    EXPECT_EQ(obj["supportDeliverType"]["data"],
              (nlohmann::json{{{"deliverType", "0"}, {"deliverText", "商家配送"}, {"usePayType", "4,2"}},
                              {{"deliverType", "1"}, {"deliverText", "上门自提"}, {"usePayType", "4"}}}));
    EXPECT_EQ(obj["supportPayType"]["data"][0]["payType"], "4");

    auto coupons =
        getJsonp(page("dezi/order/trade/queryECouponV2", {{"couponsType", "1"}, {"orderAmount", "34.90"}}));
    ASSERT_EQ(coupons["obj"]["dataList"].size(), 1u);
    EXPECT_EQ(coupons["obj"]["dataList"][0]["couponNo"], "CP0001") << "the new member's coupon";

    // The coupon's value is the back end's, whatever the app sends.
    auto applied = getJsonp(page("dezi/order/trade/useECouponV3", {{"couponNo", "CP0001"},
                                                                   {"couponName", appEscape("新人5元券")},
                                                                   {"couponsType", "ts"},
                                                                   {"faceValue", "100"},
                                                                   {"schemeNo", "SCH01"},
                                                                   {"couponValue", "100"}}));
    ASSERT_EQ(applied["code"], "0") << applied;
    // The app's 100 is ignored: the coupon takes 5 off, so 34.9 becomes 29.9.
    EXPECT_DOUBLE_EQ(applied["obj"]["couponValue"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(applied["obj"]["feeTotal"].get<double>(), 29.9);
    EXPECT_EQ(getJsonp(page("dezi/order/trade/useECouponV3",
                            {{"couponNo", "CP0003"}, {"couponName", "x"}}))["code"],
              "-1")
        << "a coupon the member does not hold";

    auto committed = commit(commitData("CP0001"));
    ASSERT_EQ(committed["code"], "0") << committed;
    EXPECT_EQ(committed["obj"]["orderNo"], orderNo);
    EXPECT_EQ(committed["obj"]["feeTotal"], "29.90");
    EXPECT_EQ(committed["obj"]["paymentType"], "4");
    EXPECT_EQ(committed["obj"]["payRemark"], "请在11:00前完成支付，超时订单将自动取消");
    // The commit took 2 pieces from stock (40 to 38) and emptied the cart.
    EXPECT_EQ(stockOf("SKU100101"), "38");
    EXPECT_EQ(getJsonp(page("dezi/cart2/myAllcart", {{"lat", "20.03"}, {"lng", "110.34"}}))["obj"],
              nlohmann::json::array())
        << "ordered goods leave the cart";
    // The identical second commit returns the same order number and takes nothing more from stock.
    auto again = commit(commitData("CP0001"));
    EXPECT_EQ(again["code"], "0") << "the same confirmation committed twice is one order";
    EXPECT_EQ(again["obj"]["orderNo"], orderNo);
    EXPECT_EQ(stockOf("SKU100101"), "38");

    auto inProgress = orders("0");
    ASSERT_EQ(inProgress["obj"]["rows"].size(), 1u);
    const auto& listed = inProgress["obj"]["rows"][0];
    EXPECT_EQ(listed["orderNo"], orderNo);
    EXPECT_EQ(listed["feeTotal"], "29.90");
    EXPECT_EQ(listed["outletName"], "青禾便利店(国贸店)");
    EXPECT_EQ(listed["basicState"], "0");
    EXPECT_EQ(listed["paymentState"], "0");
    EXPECT_EQ(listed["createTime"], "2026-05-20 10:30:00");
    EXPECT_EQ(listed["orderItems"].size(), 2u);

    // Texts sent escaped come back unescaped in the detail, and the coupon shows as 5 off.
    auto detail = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}))["obj"];
    EXPECT_EQ(detail["orderAddress"]["realName"], "张三");
    EXPECT_EQ(detail["orderAddress"]["address"], "国贸大厦 18楼");
    EXPECT_EQ(detail["buyerMessage"], "请敲门");
    EXPECT_EQ(detail["couponsFee"], 5);
    EXPECT_EQ(detail["discountTotal"], 5);
    EXPECT_FALSE(detail["afterSaleReason"].empty());

    auto cancelled = getJsonp(page("dezi/order/trade/orderCancelOper",
                                   {{"orderNo", orderNo}, {"cancelReason", "不想要了"}, {"remark", ""}}));
    EXPECT_EQ(cancelled["code"], "0");
    // Cancelling restores both the stock and the coupon; a repeated cancel is refused with code
    // "1" and its own message.
    EXPECT_EQ(stockOf("SKU100101"), "40") << "a cancelled order gives its goods back";
    EXPECT_EQ(orders("1")["obj"]["rows"][0]["basicState"], "2");
    EXPECT_EQ(getJsonp(page("panomall/coupon/searchCouponV2",
                            {{"couponsState", "0"}, {"page", "1"}, {"size", "10"}}))["obj"]["rows"]
                  .size(),
              1u)
        << "the coupon is usable again";
    auto twice = getJsonp(page("dezi/order/trade/orderCancelOper",
                               {{"orderNo", orderNo}, {"cancelReason", "x"}, {"remark", ""}}));
    EXPECT_EQ(twice["code"], "1");
    EXPECT_EQ(twice["msg"], "订单已取消");
}

TEST_F(OrderRequestsTest, TheSampleOrdersDetailsCarryWhatTheOrderDetailShows) {
    login(kSampleMember);
    auto detail = [&](const std::string& orderNo) {
        return getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}))["obj"];
    };
    const auto unpaid = detail("SO00000001");
    for (const char* key : {"orderItems", "outletInfo", "orderAddress", "afterSaleReason", "feeTotal",
                            "priceTotal", "discountTotal", "deliveryFeeTotal", "discountDeliveryFeeTotal",
                            "serviceState", "createTime", "serviceAppointmentTime", "basicState",
                            "paymentState", "deliveryType", "paymentType", "orderNo", "outletId"})
        EXPECT_TRUE(unpaid.contains(key)) << key;
    // couponsFee is left out entirely, not sent as zero, when no coupon was used.
    EXPECT_FALSE(unpaid.contains("couponsFee")) << "no coupon was used";
    for (const char* key : {"basicState", "paymentState", "deliveryType", "paymentType", "serviceState"})
        EXPECT_TRUE(unpaid[key].is_string()) << key;
    for (const char* key : {"prodPic", "prodNo", "prodName", "price", "quantity"})
        EXPECT_TRUE(unpaid["orderItems"][0].contains(key)) << key;
    for (const char* key : {"outletName", "telephone", "fullAddress", "outletId"})
        EXPECT_FALSE(unpaid["outletInfo"][key].get<std::string>().empty()) << key;
    // isLifeService appears only for a life-service outlet, as SO00000007 below shows.
    EXPECT_FALSE(unpaid["outletInfo"].contains("isLifeService"));

    const auto pickUp = detail("SO00000006");
    EXPECT_EQ(pickUp["deliveryType"], "1");
    EXPECT_EQ(pickUp["orderAddress"]["address"], pickUp["outletInfo"]["fullAddress"])
        << "a pick-up order is picked up at its shop";

    const auto service = detail("SO00000007");
    EXPECT_EQ(service["outletInfo"]["isLifeService"], true);
    EXPECT_EQ(service["serviceState"], "1");
    EXPECT_NE(service["serviceAppointmentTime"].get<std::string>().find("09:00-12:00"), std::string::npos);

    const auto coupon = detail("SO00000009");
    ASSERT_TRUE(coupon.contains("couponsFee"));
    EXPECT_GT(coupon["couponsFee"].get<double>(), 0);

    // Only an unpaid order can be cancelled; money paid goes back through an application.
    auto cancel = [&](const std::string& orderNo) {
        return getJsonp(page("dezi/order/trade/orderCancelOper",
                             {{"orderNo", orderNo}, {"cancelReason", ""}, {"remark", ""}}));
    };
    // Each of these orders must refuse a cancel with a non-empty message, while the unpaid
    // SO00000002 is cancelled.
    for (const char* paid : {"SO00000003", "SO00000004", "SO00000013"}) {
        const auto refused = cancel(paid);
        EXPECT_NE(refused["code"], "0") << paid;
        EXPECT_FALSE(refused["msg"].get<std::string>().empty()) << paid;
    }
    EXPECT_EQ(cancel("SO00000002")["code"], "0");
    EXPECT_EQ(detail("SO00000002")["basicState"], "2");
}

TEST_F(OrderRequestsTest, DeliveryFeeFollowsTheAmountAndTheDeliveryType) {
    addToCart("P100103", "1");
    auto obj = confirm()["obj"];
    // 9.90 is below the free-delivery amount, so the 5 fee is added, giving 14.9. The tip's 19.10
    // is what remains up to 29.00.
    EXPECT_DOUBLE_EQ(obj["feeTotal"].get<double>(), 14.9) << "9.90 and the delivery fee of 5";
    EXPECT_EQ(obj["tipInfo"], "再买19.10元免配送费");

    // Switching to pick-up drops both the fee and the tip. An unknown delivery type "9" is refused
    // with "-1".
    auto pickUp = getJsonp(
        page("dezi/order/trade/setDeliveryType", {{"deliveryType", "1"}, {"orderNo", obj["orderNo"]}}));
    ASSERT_EQ(pickUp["code"], "0");
    EXPECT_DOUBLE_EQ(pickUp["obj"]["feeTotal"].get<double>(), 9.9);
    EXPECT_EQ(pickUp["obj"]["tipInfo"], "");
    EXPECT_EQ(pickUp["obj"]["settleState"], "0");
    EXPECT_EQ(getJsonp(page("dezi/order/trade/setDeliveryType",
                            {{"deliveryType", "9"}, {"orderNo", obj["orderNo"]}}))["code"],
              "-1");
}

TEST_F(OrderRequestsTest, BelowTheLeastOrderAmountTheShopCannotBeCommitted) {
    login(kSampleMember);
    auto obj = confirm("1002")["obj"];
    // 19.80 is 0.20 short of the 20.00 least amount, so settleState is "1" and the commit is
    // refused with the tip text as its message.
    EXPECT_EQ(obj["settleState"], "1") << "the sample cart's checked fruit comes to 19.80";
    EXPECT_EQ(obj["tipInfo"], "满20.00元起送，还差0.20元");
    auto data = commitData("", "2");
    data["outletId"] = "1002";
    auto refused = commit(data);
    EXPECT_EQ(refused["code"], "-1");
    EXPECT_EQ(refused["msg"], "满20.00元起送，还差0.20元");

    auto pickUp = getJsonp(
        page("dezi/order/trade/setDeliveryType", {{"deliveryType", "1"}, {"orderNo", obj["orderNo"]}}));
    EXPECT_EQ(pickUp["obj"]["settleState"], "0") << "picking up has no least amount";
}

TEST_F(OrderRequestsTest, LifeServiceConfirmationOffersServiceDatesAndSlots) {
    ASSERT_EQ(addToCart("P100301", "1")["code"], "0");
    auto obj = confirm("1003")["obj"];
    EXPECT_EQ(obj["outletInfo"]["isLifeService"], true);
    EXPECT_FALSE(obj.contains("supportDeliverType"));
    EXPECT_DOUBLE_EQ(obj["feeTotal"].get<double>(), 88) << "no delivery fee for a visit";
    const auto& dates = obj["supportServiceTime"]["data"];
    // Five dates are offered. A day with slots has three three-hour slots from 08:00 to 17:00, and
    // a day with none left omits serviceTimeItem instead of sending it empty.
    ASSERT_EQ(dates.size(), 5u);
    EXPECT_EQ(dates[0]["serviceDate"], "2026-05-21");
    EXPECT_EQ(dates[0]["serviceDateText"], "05月21日");
    EXPECT_EQ(
        dates[0]["serviceTimeItem"],
        (nlohmann::json{
            {{"serviceStartTime", "08:00"}, {"serviceEndTime", "11:00"}, {"serviceTimeText", "08:00-11:00"}},
            {{"serviceStartTime", "11:00"}, {"serviceEndTime", "14:00"}, {"serviceTimeText", "11:00-14:00"}},
            {{"serviceStartTime", "14:00"},
             {"serviceEndTime", "17:00"},
             {"serviceTimeText", "14:00-17:00"}}}));
    EXPECT_FALSE(dates[3].contains("serviceTimeItem")) << "a fully booked day";

    // A life-service commit needs a slot: without serviceTimeText it is refused, and with the text
    // of an offered slot it is accepted.
    auto data = commitData("");
    data["outletId"] = "1003";
    EXPECT_EQ(commit(data)["msg"], "请选择服务时间");
    data["serviceTimeText"] = "05月21日 08:00-11:00";
    EXPECT_EQ(commit(data)["code"], "0");
}

TEST_F(OrderRequestsTest, AUsedCouponIsNeitherOfferedNorApplied) {
    // Each call fills the cart again and confirms, because a commit empties the cart. It then
    // applies the coupon to that new confirmation.
    auto orderWith = [&](const std::string& couponNo) {
        addToCart("P100101", "2");
        addToCart("P100103", "1");
        EXPECT_EQ(confirm()["code"], "0");
        return getJsonp(page("dezi/order/trade/useECouponV3", {{"couponNo", couponNo}, {"couponName", "x"}}));
    };
    ASSERT_EQ(orderWith("CP0001")["code"], "0");
    ASSERT_EQ(commit(commitData("CP0001"))["code"], "0");

    // The coupon went to the committed order, so the second confirmation refuses it and the coupon
    // list no longer offers it.
    auto refused = orderWith("CP0001");
    EXPECT_EQ(refused["code"], "-1") << refused;
    EXPECT_EQ(refused["msg"], "该优惠券已使用");
    auto coupons =
        getJsonp(page("dezi/order/trade/queryECouponV2", {{"couponsType", "1"}, {"orderAmount", "34.90"}}));
    ASSERT_EQ(coupons["code"], "0") << coupons;
    for (const auto& coupon : coupons["obj"]["dataList"])
        EXPECT_NE(coupon["couponNo"], "CP0001") << "the coupon went to the first order";
}

TEST_F(OrderRequestsTest, CommitsThatCannotBeAcceptedChangeNothing) {
    // With an empty cart even the confirmation is refused. One piece is then added, so each commit
    // below fails only for its own reason.
    EXPECT_EQ(confirm()["code"], "-1") << "nothing checked in the cart";
    addToCart("P100101", "1");
    confirm();

    struct Case {
        const char* what;
        nlohmann::json data;
        const char* msg;
    };
    auto noAddress = commitData("");
    noAddress["address"] = "";
    auto otherShop = commitData("");
    otherShop["outletId"] = "1002";
    auto noOutlet = commitData("");
    noOutlet.erase("outletId");
    auto othersAddress = commitData("");
    othersAddress["addressNo"] = "1";
    // Each case changes one field of an otherwise valid commit, and each must be refused with its
    // own message.
    const std::vector<Case> cases = {
        {"unknown payment type", commitData("", "7"), "请选择支付方式: paymentType"},
        {"delivery without an address", noAddress, "请填写收货地址"},
        {"a coupon never applied", commitData("CP0001"), "优惠券已变更，请重新选择"},
        {"another shop", otherShop, "订单已失效，请重新结算"},
        {"no shop at all", noOutlet, "缺少参数: outletId"},
        {"cash on pick-up", commitData("", "2", "1"), "上门自提仅支持在线支付"},
        {"another member's address", othersAddress, "收货地址不存在"},
    };
    for (const auto& c : cases) {
        auto reply = commit(c.data);
        EXPECT_EQ(reply["code"], "-1") << c.what;
        EXPECT_EQ(reply["msg"], c.msg) << c.what;
    }
    // A data value that is not JSON is refused too.
    EXPECT_EQ(postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0", {{"data", "{broken"}})["code"],
              "-1");
    // After all the refusals there is still no order, and the stock is still 40.
    EXPECT_EQ(orders("")["obj"]["rows"].size(), 0u);
    EXPECT_EQ(stockOf("SKU100101"), "40");

    // The same commit as a pick-up with no address is accepted, which also shows the refusals
    // above left the confirmation usable.
    auto pickUp = commitData("", "4", "1");
    pickUp["address"] = "";
    EXPECT_EQ(commit(pickUp)["code"], "0") << "a pick-up needs no address";
}

TEST_F(OrderRequestsTest, APriceThatChangedSinceTheConfirmationIsNotCharged) {
    ASSERT_EQ(addToCart("P100105", "2")["code"], "0");
    // 39.8 is two pieces at the flash-sale price of 19.90.
    EXPECT_DOUBLE_EQ(confirm()["obj"]["priceTotal"].get<double>(), 39.8) << "the flash-sale price";
    // 3 h 31 min after the 10:30 start of the clock.
    pass(3 * 3600 + 31 * 60);  // 14:01: the morning sale is over
    // The commit compares the confirmation's prices with the current ones and refuses. After a new
    // confirmation at 29.90 each (59.8), the commit goes through.
    auto refused = commit(commitData(""));
    EXPECT_EQ(refused["code"], "-1");
    EXPECT_EQ(refused["msg"], "椰子水 330ml*6的价格已变化，请重新结算");
    EXPECT_DOUBLE_EQ(confirm()["obj"]["priceTotal"].get<double>(), 59.8)
        << "confirmed again at its own price";
    EXPECT_EQ(commit(commitData(""))["code"], "0");
}

TEST_F(OrderRequestsTest, AFlashSaleLimitCountsWhatTheMemberBoughtInThatSale) {
    ASSERT_EQ(addToCart("P100105", "2")["code"], "0");
    confirm();
    // Two pieces bought in the sale fill the per-member limit of 2, so adding one more is refused
    // with code "-7" and 0 left to buy.
    ASSERT_EQ(commit(commitData(""))["code"], "0");
    auto more = addToCart("P100105", "1");
    EXPECT_EQ(more["code"], "-7");
    EXPECT_EQ(more["msg"], "椰子水 330ml*6每人限购2件，您还可购买0件");

    pass(4 * 3600);  // the afternoon: its own price, no limit
    EXPECT_EQ(addToCart("P100105", "3")["code"], "0");
}

TEST_F(OrderRequestsTest, TwoMembersCommittingTheLastPiecesAtOnceLetExactlyOneWin) {
    // 香槟玫瑰: three on the shelf. Both members put all three in their carts and confirm.
    const nlohmann::json add = {{"proNo", "P100703"}, {"picUrl", ""}, {"num", "3"}, {"sellType", "1"}};
    // Both members commit the same data to outlet 1007. Each confirmation was made in its own
    // session, so the cookie saved after each login selects it.
    auto data = commitData("");
    data["outletId"] = "1007";
    std::vector<std::string> cookies;
    for (const char* member : {kNewMember, kSampleMember}) {
        login(member);
        ASSERT_EQ(getJsonp(page("dezi/cart2/addprotocart", add))["code"], "0");
        ASSERT_EQ(confirm("1007")["code"], "0");
        cookies.push_back(cookie_);
    }
    std::vector<nlohmann::json> replies(2);
    std::vector<std::thread> buyers;
    // Each thread uses its own client so the two commits run side by side. With callback 0 the
    // body is wrapped as 0(...), so 2 characters are cut at the front and 1 at the end before
    // parsing without exceptions.
    for (std::size_t i = 0; i < 2; ++i) {
        buyers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server_->port());
            auto result = client.Post("/dezi/order/trade/submitOrderInfoV3.ihtml?callback=0",
                                      httplib::Headers{{"Cookie", cookies[i]}},
                                      httplib::Params{{"data", data.dump()}, {"tavikCode", "x"}});
            // A missing or short reply leaves that slot null, which never equals "0" and so counts
            // as a loss.
            if (result && result->body.size() > 3)
                replies[i] =
                    nlohmann::json::parse(result->body.substr(2, result->body.size() - 3), nullptr, false);
        });
    }
    for (auto& buyer : buyers)
        buyer.join();
    // Exactly one commit gets the three pieces. The other gets "-6", and the stock ends at 0, not
    // below.
    const int won = (replies[0]["code"] == "0") + (replies[1]["code"] == "0");
    EXPECT_EQ(won, 1) << replies[0] << replies[1];
    const auto& lost = replies[0]["code"] == "0" ? replies[1] : replies[0];
    EXPECT_EQ(lost["code"], "-6") << lost;
    EXPECT_EQ(stockOf("SKU100703"), "0");
}

TEST_F(OrderRequestsTest, PaymentDataForAnUnpaidOrderOnly) {
    addToCart("P100101", "1");
    const auto orderNo = confirm()["obj"]["orderNo"].get<std::string>();
    ASSERT_EQ(commit(commitData(""))["code"], "0");

    // appEscape is applied to the extra "&tavikCode=..." text, so the back end must accept the
    // parameter in that escaped form.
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
    // 17.50 is one piece at 12.50 plus the 5.00 delivery fee charged below the free-delivery
    // amount.
    EXPECT_NE(ali["obj"]["orderInfo"].get<std::string>().find("total_fee=\"17.50\""), std::string::npos);

    auto union_ = getJsonp(page("mall/mobpay/mobileSubmitPay", {{"orderNo", orderNo}}));
    EXPECT_FALSE(union_["tn"].get<std::string>().empty());

    // Once the order is cancelled it gets no payment data, and an unknown order number is refused
    // as well.
    getJsonp(page("dezi/order/trade/orderCancelOper",
                  {{"orderNo", orderNo}, {"cancelReason", "x"}, {"remark", ""}}));
    auto cancelled = getJsonp(page("mall/mobpay/weChatPayInfoV3", {{"orderNo", orderNo}}));
    EXPECT_EQ(cancelled["code"], "1");
    EXPECT_EQ(cancelled["msg"], "订单已取消，不能支付");
    EXPECT_EQ(getJsonp(page("mall/mobpay/mobileSubmitPay", {{"orderNo", "VO-none"}}))["code"], "1");
}

TEST_F(OrderRequestsTest, AnApplicationIsRecordedWithItsReasonOrRefusedByTheOrdersState) {
    login(kSampleMember);
    const auto reasons = getJsonp(
        page("dezi/order/trade/toDetailOrderV2", {{"orderNo", "SO00000004"}}))["obj"]["afterSaleReason"];
    // The detail offers four after-sales reasons. The last, with an empty code, is the one
    // recorded when no problemType is sent.
    ASSERT_EQ(reasons.size(), 4u);
    EXPECT_EQ(reasons[3], (nlohmann::json{{"reasonCode", ""}, {"reasonText", "其他"}}));

    struct Case {
        const char* orderNo;
        const char* problemType;  // nullptr: the key is left out
        const char* code;
        const char* msg;
        const char* problemName;  // the recorded reason, for an accepted application
    };
    // The first case leaves problemType out. The third applies again to an order now in
    // after-sales. The last two are unpaid orders, for which only cancellation is offered.
    const std::vector<Case> cases = {
        {"SO00000004", nullptr, "0", "申请已提交，商家将尽快审核", "其他"},
        {"SO00000005", "2", "0", "申请已提交，商家将尽快审核", "商品与描述不符"},
        {"SO00000004", "1", "1", "售后申请正在处理中", nullptr},
        {"SO00000001", "1", "1", "订单未支付，可直接取消订单", nullptr},
        {"SO00000002", "1", "1", "订单未支付，可直接取消订单", nullptr},
    };
    for (const auto& c : cases) {
        nlohmann::json application = {{"orderNo", c.orderNo},
                                      {"refundType", "2"},
                                      {"problemDescribe", "坏了"},
                                      {"aftersaleCommodities", nlohmann::json::array()}};
        if (c.problemType != nullptr)
            application["problemType"] = c.problemType;
        const auto reply = postJsonp("dezi/order/refundprod/applyForRejected.ihtml",
                                     {{"data", application.dump()}, {"callback", "0"}});
        EXPECT_EQ(reply["code"], c.code) << c.orderNo;
        EXPECT_EQ(reply["msg"], c.msg) << c.orderNo;
        if (c.problemName == nullptr)
            continue;
        // The newest record in tab "1" must be the application just made, with its reason and
        // description.
        const auto latest =
            getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                          {{"operateType", "1"}, {"page", "1"}, {"size", "10"}}))["obj"]["dataList"][0];
        EXPECT_EQ(latest["orderNo"], c.orderNo);
        EXPECT_EQ(latest["problemName"], c.problemName);
        EXPECT_EQ(latest["problemDescribe"], "坏了");
    }
    const auto listed =
        getJsonp(page("dezi/order/trade/queryOrder", {{"orderState", "0"}, {"page", "1"}, {"size", "20"}}));
    // The order with an open application shows basic state 3 in the in-progress list.
    for (const auto& row : listed["obj"]["rows"]) {
        if (row["orderNo"] == "SO00000004") {
            EXPECT_EQ(row["basicState"], "3") << "in after-sales";
        }
    }
}

TEST_F(OrderRequestsTest, AnApplicationTakesTheLongestRemarkBesideTheOrdersGoodsAndBoundsIt) {
    login(kSampleMember);
    struct Case {
        const char* orderNo;
        std::size_t characters;  // of the remark
        const char* code;
        const char* msg;
    };
    const std::vector<Case> cases = {
        {"SO00000005", 501, "1", "问题描述不能超过500字"},
        {"SO00000005", 3000, "1", "问题描述不能超过500字"},
        {"SO00000004", 500, "0", "申请已提交，商家将尽快审核"},
    };
    for (const auto& c : cases) {
        // The form as the app sends it: the order's goods as the detail gave them, the JSON pretty-printed.
        const auto detail =
            getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", c.orderNo}}))["obj"];
        std::string remark;
        // Builds a remark of c.characters copies of one character that is one UTF-16 unit, so 500
        // is exactly the limit and 501 is one over.
        for (std::size_t i = 0; i < c.characters; ++i)
            remark += "坏";
        const nlohmann::json application = {{"orderNo", c.orderNo},
                                            {"refundType", "2"},
                                            {"problemDescribe", remark},
                                            {"aftersaleCommodities", detail["orderItems"]}};
        // dump(4) pretty-prints the JSON and the order's goods are included, so every form, the
        // accepted one too, is larger than 8192 bytes.
        const httplib::Params form{{"data", application.dump(4)}, {"callback", "0"}};
        EXPECT_GT(httplib::detail::params_to_query_str(form).size(), 8192u) << "a form of more than 8 KB";
        const auto reply = postJsonp("dezi/order/refundprod/applyForRejected.ihtml", form);
        EXPECT_EQ(reply["code"], c.code) << c.characters;
        EXPECT_EQ(reply["msg"], c.msg) << c.characters;
    }
    const auto latest =
        getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                      {{"operateType", "1"}, {"page", "1"}, {"size", "10"}}))["obj"]["dataList"][0];
    EXPECT_EQ(latest["orderNo"], "SO00000004");
    // The stored remark is measured in UTF-16 units and must hold all 500, not a cut part.
    EXPECT_EQ(platform::foundation::utf16Length(latest["problemDescribe"].get<std::string>()), 500u);
}

TEST_F(OrderRequestsTest, AfterSalesCasesByTabWithTheirStateAndAmounts) {
    login(kSampleMember);
    struct Row {
        const char* orderNo;
        const char* aftersaleState;
        const char* appliDescribe;
        const char* auditState;
    };
    // Tabs "1" and "2" each hold two cases. The expected rows are listed in order-number order, so
    // the sorted reply can be compared directly.
    const std::vector<std::pair<std::string, std::vector<Row>>> tabs = {
        {"1", {{"SO00000008", "1", "", "0"}, {"SO00000012", "1", "", "1"}}},
        {"2", {{"SO00000014", "2", "", "2"}, {"SO00000016", "2", "3", "1"}}},
    };
    for (const auto& [type, expected] : tabs) {
        SCOPED_TRACE(type);
        const auto obj = getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                                       {{"operateType", type}, {"page", "1"}, {"size", "10"}}))["obj"];
        EXPECT_EQ(obj["totalCount"], expected.size());
        EXPECT_EQ(obj["currentPage"], 1);
        std::vector<std::string> listed;
        for (const auto& row : obj["dataList"]) {
            listed.push_back(row["orderNo"].get<std::string>());
        }
        std::vector<std::string> wanted;
        for (const auto& row : expected) {
            wanted.push_back(row.orderNo);
        }
        // Only the reply is sorted, since wanted is already in order; this makes the comparison
        // independent of the order the back end lists them in.
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(listed, wanted);
        for (const auto& row : obj["dataList"]) {
            const auto orderNo = row["orderNo"].get<std::string>();
            // find_if cannot miss here, because the ASSERT above proved every listed number is in
            // expected.
            const auto it = std::find_if(expected.begin(), expected.end(),
                                         [&](const Row& r) { return orderNo == r.orderNo; });
            SCOPED_TRACE(orderNo);
            EXPECT_EQ(row["aftersaleState"], it->aftersaleState);
            EXPECT_EQ(row["appliDescribe"], it->appliDescribe);
            EXPECT_EQ(row["auditState"], it->auditState);
            // A case gives back what its order cost.
            const auto order =
                getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}))["obj"];
            EXPECT_GT(row["refundAmount"].get<double>(), 0);
            // Each case refunds exactly its order's feeTotal, and that amount must be above zero.
            EXPECT_DOUBLE_EQ(row["refundAmount"].get<double>(), order["feeTotal"].get<double>());
        }
    }
    const auto all = getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                                   {{"operateType", ""}, {"page", "1"}, {"size", "10"}}))["obj"];
    // An empty operateType lists all four cases, the two from each tab.
    EXPECT_EQ(all["totalCount"], 4) << "without a tab every case is listed";
}

}  // namespace
}  // namespace vomo::test
