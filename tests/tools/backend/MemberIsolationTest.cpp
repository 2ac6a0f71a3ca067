/*
 * Checks that a member can neither read nor change another member's addresses, cart, orders,
 * drafts, payments, refunds or coupons. It also checks that handlers answer bad input with an
 * error naming the field. The first test acts as kNewMember against the sample member's things,
 * then logs back in as the sample member to confirm they are unchanged. The second feeds each
 * handler one bad parameter. Addresses are built with page() and replies read with getJsonp or
 * postJsonp.
 */
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using MemberIsolationTest = BackendTest;

TEST_F(MemberIsolationTest, AMemberNeverSeesOrChangesAnotherMembersThings) {
    // The sample member leaves a draft behind; the new member has one of their own.
    login(kSampleMember);
    // The sample member's draft number is kept so the new member can later aim a delivery change
    // at it.
    const auto sampleDraft =
        getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}))["obj"]["orderNo"];
    login(kNewMember);
    // The new member gets a cart line and a draft of their own, so the checks below run while the
    // new member has things of their own.
    getJsonp(page("dezi/cart2/addprotocart",
                  {{"proNo", "P100101"}, {"picUrl", ""}, {"num", "2"}, {"sellType", "1"}}));
    getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}));

    // code is the exact code each handler must answer with when aimed at a thing that is not the
    // member's own. The table pins "-1" for some handlers and "1" for others, and msg must be
    // non-empty in every case.
    struct Case {
        const char* what;
        std::string address;
        const char* code;
    };
    const nlohmann::json application = {{"orderNo", "SO00000005"}, {"refundType", "2"}};
    // Each row names a thing belonging to the sample member, such as addresses 1 and 2, cart line
    // P100103, orders SO00000001, SO00000005 and SO00000007, the kept draft and coupon CP0003. One
    // payment row is written out as a full address instead of being built by page().
    const std::vector<Case> cases = {
        {"edit an address",
         page("dezi/member/updatememberaddress", {{"addressNo", "1"},
                                                  {"province", "P"},
                                                  {"city", "C"},
                                                  {"district", "D"},
                                                  {"address", "A"},
                                                  {"realName", "N"},
                                                  {"cellphone", "1"},
                                                  {"lat", "20"},
                                                  {"lng", "110"}}),
         "-1"},
        {"delete an address", page("dezi/member/deletememberaddress", {{"addressNo", "1"}}), "-1"},
        {"make an address the default", page("dezi/member/updatedefaultmemberaddress", {{"id", "2"}}), "-1"},
        {"change a quantity in the cart",
         page(
             "dezi/cart2/updatecartprodByNew",
             {{"checkprods", ""}, {"proNo", "P100103"}, {"num", "1"}, {"outlet", "1001"}, {"sellType", "1"}}),
         "-1"},
        {"see an order", page("dezi/order/trade/toDetailOrderV2", {{"orderNo", "SO00000001"}}), "-1"},
        {"cancel an order", page("dezi/order/trade/orderCancelOper", {{"orderNo", "SO00000001"}}), "1"},
        {"confirm receipt", page("dezi/order/trade/confirmReceipt", {{"orderNo", "SO00000005"}}), "1"},
        {"confirm a service",
         page("dezi/order/trade/updateServiceFinish", {{"orderNo", "SO00000007"}, {"outletId", "1003"}}),
         "1"},
        {"pay an order with Alipay",
         "mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=SO00000001&tavikCode=x", "1"},
        {"pay an order with WeChat", page("mall/mobpay/weChatPayInfoV3", {{"orderNo", "SO00000001"}}), "1"},
        {"pay an order with UnionPay", page("mall/mobpay/mobileSubmitPay", {{"orderNo", "SO00000001"}}), "1"},
        {"change a draft's delivery",
         page("dezi/order/trade/setDeliveryType", {{"deliveryType", "1"}, {"orderNo", sampleDraft}}), "-1"},
        {"use a coupon", page("dezi/order/trade/useECouponV3", {{"couponNo", "CP0003"}, {"couponName", "x"}}),
         "-1"},
    };
    for (const auto& c : cases) {
        auto reply = getJsonp(c.address);
        EXPECT_EQ(reply["code"], c.code) << c.what << ": " << reply;
        EXPECT_FALSE(reply["msg"].get<std::string>().empty()) << c.what;
    }
    // The refund application for the sample member's order is sent as a JSON string in the single
    // form field "data".
    EXPECT_EQ(
        postJsonp("dezi/order/refundprod/applyForRejected.ihtml", {{"data", application.dump()}})["code"],
        "1");
    getJsonp(page("dezi/cart2/delcartpro", {{"prods", "P100101,"}, {"prod", "P100101"}, {"outlet", "1001"}}));
    // Every list the new member reads is empty, with totals of 0 for orders, refund records and
    // records, so none of the sample member's entries show through.
    EXPECT_EQ(getJsonp(page("dezi/order/trade/queryOrder",
                            {{"orderState", ""}, {"page", "1"}, {"size", "50"}}))["obj"]["total"],
              0);
    EXPECT_EQ(getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                            {{"operateType", "2"}, {"page", "1"}, {"size", "10"}}))["obj"]["totalCount"],
              0);
    EXPECT_EQ(getJsonp(page("xn/record/getRecord", {{"pageNo", "1"}, {"pageSize", "10"}}))["obj"]["total"],
              0);

    login(kSampleMember);
    // Back as the sample member: both addresses remain, and the first keeps its text despite the
    // edit and delete aimed at it.
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberaddress"))["obj"].size(), 2u);
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberaddress"))["obj"][0]["address"], "国贸中心 A座1201");
    auto cart = getJsonp(page("dezi/cart2/myAllcart", {{"lat", "20.03"}, {"lng", "110.34"}}))["obj"];
    EXPECT_EQ(cart[0]["cartItems"].size(), 6u);
    EXPECT_EQ(cart[0]["cartItems"][2]["quantity"], 1);
    // Joins basicState and paymentState, e.g. "4" and "1" give "41", so one comparison checks both
    // fields.
    auto order = [&](const char* no) {
        auto o = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", no}}))["obj"];
        return o["basicState"].get<std::string>() + o["paymentState"].get<std::string>();
    };
    EXPECT_EQ(order("SO00000001"), "00");
    EXPECT_EQ(order("SO00000005"), "41");
    EXPECT_EQ(order("SO00000007"), "41");
    // CP0003 must still head the sample member's usable coupons, for an order amount of 1.
    EXPECT_EQ(getJsonp(page("dezi/order/trade/queryECouponV2",
                            {{"couponsType", "1"}, {"orderAmount", "1"}}))["obj"]["dataList"][0]["couponNo"],
              "CP0003")
        << "the coupon is still the sample member's to use";
}

// In each case one parameter is missing or of the wrong kind. The reply must carry code "-1", its
// msg must contain the field's name, and exactly one log line must be written.
TEST_F(MemberIsolationTest, EveryHandlerAnswersBadInputWithAnErrorNamingTheField) {
    login(kNewMember);
    struct Case {
        const char* what;
        std::string address;
        const char* field;
    };
    // page() takes JSON values, so a parameter such as commoSkuNo can be sent as an object instead
    // of a string.
    const std::vector<Case> cases = {
        {"pieces not a number",
         page("dezi/cart2/addprotocart", {{"proNo", "P100101"}, {"num", "two"}, {"sellType", "1"}}), "num"},
        {"cart without a place", page("dezi/cart2/myAllcart", {{"lng", "110"}}), "lat"},
        {"flash sale at no place",
         page("dezi/app/index_page/secKill", {{"latitude", "north"}, {"longitude", "1"}}), "latitude"},
        {"nearby search without a word",
         page("dezi/app/index_page/getBannerSearchData", {{"latitude", "20"}, {"longitude", "110"}}),
         "keyword"},
        {"page size not a number",
         page("mall/panocommodity/searchShopProduct", {{"outletId", "1001"}, {"recsPerPage", "ten"}}),
         "recsPerPage"},
        {"order list page not a number", page("dezi/order/trade/queryOrder", {{"page", "p"}}), "page"},
        {"order detail without a number", page("dezi/order/trade/toDetailOrderV2", nlohmann::json::object()),
         "orderNo"},
        {"goods detail of an object",
         page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", {{"a", 1}}}}), "commoSkuNo"},
        {"service confirmation without the shop",
         page("dezi/order/trade/updateServiceFinish", {{"orderNo", "x"}}), "outletId"},
        {"floors without a place", page("dezi/app/index_page/getPageDataV2", {{"latitude", "20"}}),
         "longitude"},
        {"coupons of an unknown state", page("panomall/coupon/searchCouponV2", {{"couponsState", "all"}}),
         "couponsState"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case confines the one-line count to that case's request.
        platform::foundation::LogCapture log;
        auto reply = getJsonp(c.address);
        EXPECT_EQ(reply["code"], "-1") << c.what << ": " << reply;
        EXPECT_NE(reply["msg"].get<std::string>().find(c.field), std::string::npos)
            << c.what << ": " << reply;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
    }
    // A shop home posted without outletId answers with a message naming outletId as missing.
    EXPECT_EQ(postJsonp("/deziMall/outlet/index/shopHome.ihtml", {{"callback", "0"}})["msg"],
              "缺少参数: outletId");
    // A data field holding an array instead of an object is refused with code "-1".
    EXPECT_EQ(postJsonp("dezi/order/refundprod/applyForRejected.ihtml", {{"data", "[1]"}})["code"], "-1");
}

}  // namespace
}  // namespace vomo::test
