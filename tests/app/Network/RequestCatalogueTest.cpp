/*
 * Sends every request of the manager to a local test server and checks how each one arrives: its
 * method, its path, its query decoded once and, for POST, its form fields. The catalogue pairs
 * each selector with a lambda that calls the matching RequestManager method with fixed arguments.
 * The test runs the rows in turn. For each row it waits on the event loop for the single
 * completion, then compares what the server recorded with the row. A stored device code takes the
 * place of the "<code>" placeholder before comparing, and the captured log lines must carry the
 * request's log name. A last pass requires that every selector of RequestTable has at least one
 * row here.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/Network/RequestManager.h"
#include "app/Network/RequestTable.h"
#include "app/Network/ThreeDESEncryption.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo {
namespace {

using platform::foundation::Error;
using platform::foundation::LogCapture;
using test::TestServer;
using Send = std::function<void(RequestManager&, Completion)>;
using Form = std::map<std::string, std::string>;

/// One request of the catalogue: how it is called, and what the back end must receive.
struct Row {
    // Used for the coverage check against RequestTable and as the trace label. Two rows may share
    // one, as the two coupon activation rows do, because coverage is kept in a set.
    std::string selector;
    // Calls the manager with fixed arguments and the test's completion. The arguments are picked
    // so that each one is easy to spot in the expected query or form.
    Send send;
    // Compared verbatim with the method the server recorded. Only "POST" turns on the form and
    // Content-Type checks.
    std::string method;
    /// The request target up to "?" (not decoded).
    std::string path;
    /// The query decoded once, as the back end reads it; "<code>" stands for the device code.
    std::string query;
    // Expected form fields, checked only for POST rows. A value may hold kCode, which is swapped
    // for the stored code just as in the query.
    Form form = {};
    // Empty means the log name is the selector up to its first colon, e.g.
    // "requestGetUserInfoCompletion". It is set only where the log lines use a different name.
    std::string logName = {};
};

// Placeholder for the device code in expected queries and form values. replaceCode swaps it for
// the value found in UserDefaults under "ImeiKey".
const char* const kCode = "<code>";

// Builds the rows fresh on each call. Most GET queries begin with cb, which is "callback=0". Rows
// that keep their own ending use another query instead, such as the logout's "data=&callback=0",
// or an empty query for the form posts.
std::vector<Row> catalogue() {
    const std::string cb = "callback=0";
    return {
        // Account, cities, shops, goods and cart.
        {"requestGetUserInfoCompletion:", [](auto& m, auto c) { m.requestGetUserInfoCompletion(c); }, "GET",
         "/dezi/member/getmemberdetailinfo.ihtml", cb},
        {"requestGetSupportCitiesCompletion:",
         [](auto& m, auto c) { m.requestGetSupportCitiesCompletion(c); }, "GET",
         "/dezi/panoinfo/appGetUpshopCitys.ihtml", cb},
        {"requestMerchantsByCity:latitude:longitude:pageNo:pageSize:completion:",
         [](auto& m, auto c) { m.requestMerchantsByCity("三亚", 18.25f, 109.5f, "1", "1000", c); }, "GET",
         "/dezi/panoinfo/searchOutlets.ihtml",
         cb + R"(&data={"cityName":"%E4%B8%89%E4%BA%9A","latitude":"18.250000","longitude":"109.500000",)"
              R"("pageNo":"1","pageSize":"1000"})"},
        {"requestMerchantsCateByOutletId:completion:",
         [](auto& m, auto c) { m.requestMerchantsCateByOutletId("O1", c); }, "GET",
         "/panocommodity/category/getallcategorytree.ihtml", cb + R"(&data={"outletId":"O1"})"},
        {"requestMerchantsSearchGoodsByOutletId:pageNo:pageSize:cateNo:queryWord:sortFieldName:sortType:"
         "completion:",
         [](auto& m, auto c) {
             // The category search expects queryWord "a b" to read plain after one decode. The
             // keyword search below expects the same text as "a%20b", so that call escapes the
             // word twice on the wire. Both calls log under names that differ from their
             // selectors.
             m.requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo("O1", "2", "20", "C9", "a b",
                                                                         "saleNum", "desc", c);
         },
         "GET",
         "/mall/panocommodity/searchShopProduct.ihtml",
         cb + R"(&data={"outletId":"O1","pageNo":"2","recsPerPage":"20","catNo":"C9","queryWord":"a b",)"
              R"("sortFieldName":"saleNum","sortType":"desc"})",
         {},
         "requestMerchantsSearchGoodsBycateNo"},
        {"requestMerchantsSearchGoodsByOutletId:pageNo:pageSize:keyword:sortFieldName:sortType:completion:",
         [](auto& m, auto c) {
             // Uses the same endpoint as the category search but sends no catNo key. In all three
             // searchShopProduct rows the page size travels under the key recsPerPage.
             m.requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword("O1", "1", "10", "a b", "price",
                                                                          "asc", c);
         },
         "GET",
         "/mall/panocommodity/searchShopProduct.ihtml",
         cb +
             R"(&data={"outletId":"O1","pageNo":"1","recsPerPage":"10","queryWord":"a%20b","sortFieldName":"price",)"
             R"("sortType":"asc"})",
         {},
         "requestMerchantsSearchGoodsBykeyword"},
        {"requestMerchantsGoodsByOutletId:pageNo:pageSize:queryWord:sortFieldName:sortType:completion:",
         [](auto& m, auto c) {
             // The third caller of searchShopProduct. Its queryWord reads plain after one decode,
             // and its log name is the first part of its selector.
             m.requestMerchantsGoodsByOutletId("O1", "1", "10", "a b", "default", "desc", c);
         },
         "GET", "/mall/panocommodity/searchShopProduct.ihtml",
         cb + R"(&data={"outletId":"O1","pageNo":"1","recsPerPage":"10","queryWord":"a b",)"
              R"("sortFieldName":"default","sortType":"desc"})"},
        {"requestGoodsDetailBySkuNo:completion:",
         [](auto& m, auto c) { m.requestGoodsDetailBySkuNo("S1", c); }, "GET",
         "/panocommodity/detail/queryCommodityDetail.ihtml", cb + R"(&data={"commoSkuNo":"S1"})"},
        {"requestAddToCartByProdNo:picUrl:number:sellType:completion:",
         [](auto& m, auto c) { m.requestAddToCartByProdNo("P1", "goods/1.jpg", "3", "0", c); }, "GET",
         "/dezi/cart2/addprotocart.ihtml",
         cb + R"(&data={"proNo":"P1","picUrl":"goods/1.jpg","num":"3","sellType":"0"})"},
        {"requestCartCompletionByLatitude:longitude:completion:",
         [](auto& m, auto c) { m.requestCartCompletionByLatitude(20.02f, 110.3f, c); }, "GET",
         "/dezi/cart2/myAllcart.ihtml", cb + R"(&data={"lat":"20.020000","lng":"110.300003"})"},
        {"requestSelectCartGoodsByProdsNo:outletNo:completion:",
         [](auto& m, auto c) { m.requestSelectCartGoodsByProdsNo("P1,P2,", "O1", c); },
         "GET",
         "/dezi/cart2/checkcartprod.ihtml",
         cb + R"(&data={"prodNos":"P1,P2,","outlet":"O1"})",
         {},
         "requestSelectCartGoodsBySkuNo"},
        {"requestReviseCartGoodsNumByCheckProdsNo:prodNo:number:outletNo:sellType:completion:",
         [](auto& m, auto c) { m.requestReviseCartGoodsNumByCheckProdsNo("P1,", "P1", 12, "O1", "0", c); },
         "GET", "/dezi/cart2/updatecartprodByNew.ihtml",
         cb + R"(&data={"checkprods":"P1,","proNo":"P1","num":"12","outlet":"O1","sellType":"0"})"},
        {"requestDeleteCartOneGoodsByProdsNo:selectedProdNo:outletNo:completion:",
         [](auto& m, auto c) { m.requestDeleteCartOneGoodsByProdsNo("P1,P2,", "P2", "O1", c); }, "GET",
         "/dezi/cart2/delcartpro.ihtml", cb + R"(&data={"prods":"P1,P2,","prod":"P2","outlet":"O1"})"},
        {"requestDeleteCartMultipleGoodsByProdsNo:completion:",
         [](auto& m, auto c) { m.requestDeleteCartMultipleGoodsByProdsNo("P1,P2,", c); }, "GET",
         "/dezi/cart/delpro.ihtml", cb + R"(&data={"prod":"P1,P2,"})"},
        {"requestSetDeliveryTypeByDeliveryType:orderNo:completion:",
         [](auto& m, auto c) { m.requestSetDeliveryTypeByDeliveryType("2", "N1", c); }, "GET",
         "/dezi/order/trade/setDeliveryType.ihtml", cb + R"(&data={"deliveryType":"2","orderNo":"N1"})"},

        // Addresses, checkout, coupons and orders.
        {"requestUserAddressListsCompletion:",
         [](auto& m, auto c) { m.requestUserAddressListsCompletion(c); }, "GET",
         "/dezi/member/getmemberaddress.ihtml", cb},
        {"requestUserAddressListsWithShopId:completion:",
         [](auto& m, auto c) { m.requestUserAddressListsWithShopId("12", c); }, "GET",
         "/dezi/member/getmemberaddress.ihtml", cb + "&shopId=12"},
        {"requestProvinceCompletion:", [](auto& m, auto c) { m.requestProvinceCompletion(c); }, "GET",
         "/dezi/area/getprovinces.ihtml", cb},
        {"requestCitiesWithprovinceNo:completion:",
         [](auto& m, auto c) { m.requestCitiesWithprovinceNo("46", c); }, "GET", "/dezi/area/getcities.ihtml",
         cb + R"(&data={"parentNo":"46"})"},
        {"requestDistrictWithCityNo:completion:",
         [](auto& m, auto c) { m.requestDistrictWithCityNo("4601", c); }, "GET",
         "/dezi/area/getdistricts.ihtml", cb + R"(&data={"parentNo":"4601"})"},
        {"requestAddNewAddressByProvince:city:district:address:name:phone:latitude:longitude:completion:",
         [](auto& m, auto c) {
             // The Chinese names and "1号 A" still show %-escapes after one decode, with the space
             // as %20, so they were escaped twice. 110.3f prints as "110.300003" because the
             // nearest float lies just above 110.3 and is written with six decimals, while 20.02f
             // rounds back to "20.020000".
             m.requestAddNewAddressByProvince("海南", "海口", "龙华", "1号 A", "李", "138", 20.02f, 110.3f,
                                              c);
         },
         "GET", "/dezi/member/savememberaddress.ihtml",
         cb +
             R"(&data={"province":"%E6%B5%B7%E5%8D%97","city":"%E6%B5%B7%E5%8F%A3","district":"%E9%BE%99%E5%8D%8E",)"
             R"("address":"1%E5%8F%B7%20A","realName":"%E6%9D%8E","cellphone":"138","lat":"20.020000",)"
             R"("lng":"110.300003"})"},
        {"requestDeleteAddressWithAddressNo:completion:",
         [](auto& m, auto c) { m.requestDeleteAddressWithAddressNo("A1", c); }, "GET",
         "/dezi/member/deletememberaddress.ihtml", cb + R"(&data={"addressNo":"A1"})"},
        {"requestEditAddressByAddressNo:province:city:district:address:name:phone:isDefault:latitude:"
         "longitude:"
         "completion:",
         [](auto& m, auto c) {
             // Single letters show which argument fills each key. The isDefault argument "1" has
             // no key in the expected data. 1.5f and 2.5f are exact floats, so they print as
             // "1.500000" and "2.500000".
             m.requestEditAddressByAddressNo("A1", "p", "c", "d", "a", "n", "138", "1", 1.5f, 2.5f, c);
         },
         "GET", "/dezi/member/updatememberaddress.ihtml",
         cb +
             R"(&data={"addressNo":"A1","province":"p","city":"c","district":"d","address":"a","realName":"n",)"
             R"("cellphone":"138","lat":"1.500000","lng":"2.500000"})"},
        {"requestSetDefaultAddressWithAddressNo:completion:",
         [](auto& m, auto c) { m.requestSetDefaultAddressWithAddressNo("A1", c); }, "GET",
         "/dezi/member/updatedefaultmemberaddress.ihtml", cb + R"(&data={"id":"A1"})"},
        {"requestOrderConfirmWithOutletId:completion:",
         [](auto& m, auto c) { m.requestOrderConfirmWithOutletId("O1", c); }, "GET",
         "/dezi/order/trade/toAddOrder2V2.ihtml", cb + R"(&data={"outlet":"O1"})"},
        {"requestCouponsForOrderWithCouponType:orderAmount:completion:",
         [](auto& m, auto c) { m.requestCouponsForOrderWithCouponType("1", "25.50", c); }, "GET",
         "/dezi/order/trade/queryECouponV2.ihtml", cb + R"(&data={"couponsType":"1","orderAmount":"25.50"})"},
        {"requestUseCouponByCouponNo:couponName:couponsType:faceValue:schemeNo:couponValue:completion:",
         [](auto& m, auto c) { m.requestUseCouponByCouponNo("K1", "满10减2", "1", "2", "SC", "2", c); },
         "GET", "/dezi/order/trade/useECouponV3.ihtml",
         cb +
             R"(&data={"couponNo":"K1","couponName":"%E6%BB%A110%E5%87%8F2","couponsType":"1","faceValue":"2",)"
             R"("schemeNo":"SC","couponValue":"2"}&tavikCode=<code>)"},
        {"requestCancelUseCouponByCouponNo:completion:",
         [](auto& m, auto c) { m.requestCancelUseCouponByCouponNo("K1", c); }, "GET",
         "/dezi/order/trade/cancelECoupon.ihtml", cb + R"(&data={"couponNo":"K1"})"},
        {"requestCouponsWithCouponState:page:size:completion:",
         [](auto& m, auto c) { m.requestCouponsWithCouponState("0", "1", "10", c); }, "GET",
         "/panomall/coupon/searchCouponV2.ihtml",
         cb + R"(&data={"couponsState":"0","page":"1","size":"10"})"},
        {"requestCommitOrderByCouponNo:outletId:organId:addressNo:deliveryType:deliveryTime:contactName:"
         "cellphone:"
         "paymentType:buyerMessage:address:isDefault:province:provinceName:city:cityName:district:"
         "districtName:"
         "streetName:detailAddress:latitude:longitude:serviceTimeText:isLifeService:completion:",
         [](auto& m, auto c) {
             // Sends its data as a form field, and its query is only cb. Both std::nullopt
             // arguments (couponNo and buyerMessage) arrive as empty strings. The street and
             // detail arguments have no key in the expected data. The device code goes as a
             // separate tavikCode field.
             m.requestCommitOrderByCouponNo(std::nullopt, "O1", "G1", "A1", "1", "10:00", "王", "138", "2",
                                            std::nullopt, "路 1", "1", "46", "海南", "4601", "海口", "460106",
                                            "龙华", "street", "detail", 20.02f, 110.3f, "", "0", c);
         },
         "POST", "/dezi/order/trade/submitOrderInfoV3.ihtml", cb,
         Form{
             {"data",
              R"({"couponNo":"","outletId":"O1","organId":"G1","addressNo":"A1","deliveryType":"1",)"
              R"("deliveryTime":"10:00","contactName":"%E7%8E%8B","cellphone":"138","paymentType":"2",)"
              R"("buyerMessage":"","address":"%E8%B7%AF%201","isDefault":"1","province":"46",)"
              R"("provinceName":"%E6%B5%B7%E5%8D%97","city":"4601","cityName":"%E6%B5%B7%E5%8F%A3",)"
              R"("district":"460106","districtName":"%E9%BE%99%E5%8D%8E","lat":"20.020000","lng":"110.300003",)"
              R"("serviceTimeText":"","isLifeService":"0"})"},
             {"tavikCode", kCode}}},
        {"requestOrdersWithParamName:paramValue:page:size:completion:",
         [](auto& m, auto c) { m.requestOrdersWithParamName("orderState", "0", "1", "10", c); }, "GET",
         "/dezi/order/trade/queryOrder.ihtml", cb + R"(&data={"orderState":"0","page":"1","size":"10"})"},
        {"requestCancelOrdersWithOrderNo:cancelReason:remark:completion:",
         [](auto& m, auto c) { m.requestCancelOrdersWithOrderNo("N1", "3", "r", c); }, "GET",
         "/dezi/order/trade/orderCancelOper.ihtml",
         cb + R"(&data={"orderNo":"N1","cancelReason":"3","remark":"r"})"},
        {"requestOrdersDetailWithOrderNo:completion:",
         [](auto& m, auto c) { m.requestOrdersDetailWithOrderNo("N1", c); }, "GET",
         "/dezi/order/trade/toDetailOrderV2.ihtml", cb + R"(&data={"orderNo":"N1"})"},

        // Payment, logout, coupon activation and refunds.
        {"requestConfirmReceiptWithOrderNo:completion:",
         [](auto& m, auto c) { m.requestConfirmReceiptWithOrderNo("N1", c); }, "GET",
         "/dezi/order/trade/confirmReceipt.ihtml", cb + R"(&data={"orderNo":"N1"})"},
        {"requestMelaWXPayWith:completion:", [](auto& m, auto c) { m.requestMelaWXPayWith("N1", c); }, "GET",
         "/mall/mobpay/weChatPayInfoV3.ihtml", cb + R"(&data={"orderNo":"N1"}&tavikCode=<code>)"},
        {"requestMelaAlipayWith:completion:", [](auto& m, auto c) { m.requestMelaAlipayWith("N1", c); },
         "GET", "/mall/mobpay/alipaySDKV3.ihtml", cb + "&orderNo=N1&tavikCode=<code>"},
        {"requestUnionPayWith:completion:", [](auto& m, auto c) { m.requestUnionPayWith("N1", c); }, "GET",
         "/mall/mobpay/mobileSubmitPay.ihtml", cb + R"(&data={"orderNo":"N1"})"},
        {"requestLogoutCompletion:", [](auto& m, auto c) { m.requestLogoutCompletion(c); }, "GET",
         "/wap/sso-v1/exit.ihtml", "data=&callback=0"},
        {"requestActivateCouponWithDistributeNoOrCouponNo:schemeNo:paramName:completion:",
         [](auto& m, auto c) {
             // With paramName "distributeNo" the call goes to getCouponsByDistributeNoV3 and sends
             // the empty schemeNo as a bare "schemeNo=". The device code follows it.
             m.requestActivateCouponWithDistributeNoOrCouponNo("D1", "", "distributeNo", c);
         },
         "GET",
         "/dezi/outlet/coupons/getCouponsByDistributeNoV3.ihtml",
         cb + "&distributeNo=D1&schemeNo=&tavikCode=<code>",
         {},
         "requestActivateCouponWithCouponNo"},
        {"requestActivateCouponWithDistributeNoOrCouponNo:schemeNo:paramName:completion:",
         [](auto& m, auto c) {
             // With "couponsNo" the same selector reaches bindUserCouponsV3, and no schemeNo is
             // sent even though "S9" is passed. Both activation rows log as
             // requestActivateCouponWithCouponNo.
             m.requestActivateCouponWithDistributeNoOrCouponNo("CODE1", "S9", "couponsNo", c);
         },
         "GET",
         "/dezi/order/trade/bindUserCouponsV3.ihtml",
         cb + "&couponsNo=CODE1&tavikCode=<code>",
         {},
         "requestActivateCouponWithCouponNo"},
        {"requestApplyToRefundWithDic:completion:",
         [](auto& m, auto c) {
             // The caller hands in the whole form. The server must therefore see exactly these two
             // fields and an empty query, with no cb added.
             m.requestApplyToRefundWithDic({{"data", R"({"orderNo":"N1"})"}, {"callback", "0"}}, c);
         },
         "POST", "/dezi/order/refundprod/applyForRejected.ihtml", "",
         Form{{"data", R"({"orderNo":"N1"})"}, {"callback", "0"}}, "requestApplyToRefundWithOrderNo"},
        {"requestRefundOrdersWithType:pageNo:pageSize:completion:",
         [](auto& m, auto c) { m.requestRefundOrdersWithType("1", "2", "10", c); }, "GET",
         "/dezi/order/refundprod/queryRejectedRecord.ihtml",
         cb + R"(&data={"operateType":"1","page":"2","size":"10"})"},
        {"requestShareCouponInfoCompletion:", [](auto& m, auto c) { m.requestShareCouponInfoCompletion(c); },
         "POST", "/dezi/app/coupons/getShareCouponInfo.ihtml", cb, Form{}},

        // Home, channels, shop home, promotions and customer-service records.
        {"requestHomeFloorLatitude:longitude:Completion:",
         [](auto& m, auto c) { m.requestHomeFloorLatitude(20.02f, 110.3f, c); }, "GET",
         "/dezi/app/index_page/getPageDataV2.ihtml",
         cb + R"(&data={"latitude":"20.020000","longitude":"110.300003"})"},
        {"requestRecommendLatitude:longitude:pageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestRecommendLatitude(1.5f, 2.5f, "1", "10", c); }, "GET",
         "/dezi/app/index_page/getIndexPagePromotionData.ihtml",
         cb + R"(&data={"latitude":"1.500000","longitude":"2.500000","pageNo":"1","pageSize":"10"})"},
        {"requestChannelLatitude:longitude:pageNo:pageSize:channelId:Completion:",
         [](auto& m, auto c) { m.requestChannelLatitude(1.5f, 2.5f, "2", "10", "CH", c); }, "GET",
         "/dezi/app/index_page/toChannelOutletPage.ihtml",
         cb +
             R"(&data={"latitude":"1.500000","longitude":"2.500000","channelId":"CH","pageNo":"2","pageSize":"10"})"},
        {"requestPromotionLatitude:longitude:pageNo:pageSize:promotionId:Completion:",
         [](auto& m, auto c) { m.requestPromotionLatitude(1.5f, 2.5f, "1", "10", "PR", c); }, "GET",
         "/dezi/app/index_page/toPreferentialPromotionPage.ihtml",
         cb +
             R"(&data={"latitude":"1.500000","longitude":"2.500000","promotionId":"PR","pageNo":"1","pageSize":"10"})"},
        {"requestSearchNearbyPruductLatitude:longitude:pageNo:pageSize:keyword:sortFieldName:sortType:"
         "Completion:",
         [](auto& m, auto c) {
             // The keyword "米" still shows its escape after one decode, so it was escaped twice.
             // In the start-up advert row below, the Chinese names read plain after one decode.
             m.requestSearchNearbyPruductLatitude(1.5f, 2.5f, "1", "10", "米", "price", "asc", c);
         },
         "GET", "/dezi/app/index_page/getBannerSearchData.ihtml",
         cb + R"(&data={"latitude":"1.500000","longitude":"2.500000","pageNo":"1","pageSize":"10",)"
              R"("keyword":"%E7%B1%B3","sortFieldName":"price","sortType":"asc"})"},
        {"requestMerchantsHomeByOutletId:completion:",
         [](auto& m, auto c) { m.requestMerchantsHomeByOutletId("O1", c); }, "POST",
         "//deziMall/outlet/index/shopHome.ihtml", "", Form{{"outletId", "O1"}, {"callback", "0"}}},
        {"requestMerchantsHomeMoreByOutletId:pageNo:pageSize:completion:",
         [](auto& m, auto c) { m.requestMerchantsHomeMoreByOutletId("O1", "1", "10", c); }, "GET",
         "//deziMall/outlet/index/shopHomeFloor.ihtml",
         cb + R"(&data={"outletId":"O1","pageNo":"1","pageSize":"10"})"},
        {"requestMerchantsHomePromotionByOutletId:pageNo:pageSize:completion:",
         [](auto& m, auto c) { m.requestMerchantsHomePromotionByOutletId("O1", "1", "10", c); }, "GET",
         "/deziMall/outlet/index/shopActivityProductList.ihtml",
         cb + R"(&data={"shopId":"O1","pageNo":"1","pageSize":"10"})"},
        {"requestAdvImageWithAppVersion:deviceType:deviceName:provinceName:cityName:districtName:longitude:"
         "latitude:"
         "completion:",
         [](auto& m, auto c) {
             // The longitude argument comes before the latitude, and the expected data keeps that
             // order. 110.3f again prints as "110.300003".
             m.requestAdvImageWithAppVersion("2.1", "ios", "iPhone", "海南", "海口", "龙华", 110.3f, 20.02f,
                                             c);
         },
         "GET", "/dezi/appStartInfo/index.ihtml",
         cb + R"(&data={"appVersion":"2.1","deviceType":"ios","deviceName":"iPhone","provinceName":"海南",)"
              R"("cityName":"海口","districtName":"龙华","longitude":"110.300003","latitude":"20.020000"})"},
        {"requestChannelFloorLatitude:longitude:channelId:Completion:",
         [](auto& m, auto c) { m.requestChannelFloorLatitude(1.5f, 2.5f, "CH", c); }, "GET",
         "/dezi/app/index_page/getChannelFloorPage.ihtml",
         cb + R"(&data={"latitude":"1.500000","longitude":"2.500000","channelId":"CH"})"},
        {"requestChannelOutletPageLatitude:longitude:channelId:pageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestChannelOutletPageLatitude(1.5f, 2.5f, "CH", "2", "10", c); }, "GET",
         "/dezi/app/index_page/toChannelOutletPage.ihtml",
         cb +
             R"(&data={"latitude":"1.500000","longitude":"2.500000","channelId":"CH","pageNo":"2","pageSize":"10"})"},
        {"requestConfirmCompleteWithOrderNo:outletId:completion:",
         [](auto& m, auto c) { m.requestConfirmCompleteWithOrderNo("N1", "O1", c); }, "GET",
         "/dezi/order/trade/updateServiceFinish.ihtml", cb + R"(&data={"orderNo":"N1","outletId":"O1"})"},
        {"requestSeckillCompleteWithLatitude:longitude:pageNo:pageSize:timeId:Completion:",
         [](auto& m, auto c) { m.requestSeckillCompleteWithLatitude(1.5f, 2.5f, "1", "10", "T1", c); }, "GET",
         "/dezi/app/index_page/secKill.ihtml",
         cb +
             R"(&data={"latitude":"1.500000","longitude":"2.500000","pageNo":"1","pageSize":"10","timeId":"T1"})"},
        {"requestO2ONearbyCouponsWithLatitude:longitude:pageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestO2ONearbyCouponsWithLatitude(20.02, 110.3, "1", "10", c); }, "POST",
         "//dezi/outlet/coupons/findCouponsByOutlet.ihtml", "",
         Form{{"latitude", "20.02"},
              {"longitude", "110.3"},
              {"pageNo", "1"},
              {"pageSize", "10"},
              {"callback", "0"}}},
        {"requestO2ONearbyShopsByCouponNo:Latitude:longitude:pageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestO2ONearbyShopsByCouponNo("K1", 20.02, 110.3, "1", "10", c); }, "POST",
         "//dezi/outlet/coupons/queryOutletByCouponsNo.ihtml", "",
         Form{{"couponsNo", "K1"},
              {"latitude", "20.02"},
              {"longitude", "110.3"},
              {"pageNo", "1"},
              {"pageSize", "10"},
              {"callback", "0"}}},
        {"requestIfMerchantsHomeExistByOutletId:completion:",
         [](auto& m, auto c) { m.requestIfMerchantsHomeExistByOutletId("O 1", c); }, "POST",
         "//dezi/outlet/coupons/checkOutletClose.ihtml", "", Form{{"outletId", "O%201"}, {"callback", "0"}}},
        {"requestXnKeFuMessageByPageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestXnKeFuMessageByPageNo("1", "10", c); }, "GET",
         "/xn/record/getRecord.ihtml", cb + R"(&data={"pageNo":"1","pageSize":"10"})"},
        {"delRecordXnKeFuMessageByMessageId:Completion:",
         [](auto& m, auto c) { m.delRecordXnKeFuMessageByMessageId("M1", c); }, "GET",
         "/xn/record/delRecord.ihtml", cb + R"(&data={"id":"M1"})"},
        {"addRecordXnKeFuMessageByShopId:xnSettingId:Completion:",
         [](auto& m, auto c) { m.addRecordXnKeFuMessageByShopId("O1", "X1", c); }, "GET",
         "/xn/record/addRecord.ihtml", cb + R"(&data={"shopId":"O1","xnSettingId":"X1"})"},
        {"requestNearbyLimitBuyProductByLatitude:longitude:pageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestNearbyLimitBuyProductByLatitude(1.5f, 2.5f, "1", "10", c); },
         "GET",
         "/dezi/app/index_page/toPurchaseLimitCommodityPage.ihtml",
         cb + R"(&data={"latitude":"1.500000","longitude":"2.500000","pageNo":"1","pageSize":"10"})",
         {},
         "kURL_NearbyLimitBuyProduct"},
        {"requestShopLimitBuyProductByShopId:pageNo:pageSize:Completion:",
         [](auto& m, auto c) { m.requestShopLimitBuyProductByShopId("O1", "1", "10", c); }, "GET",
         "/dezi/app/index_page/toPurchaseLimitOutletPage.ihtml",
         cb + R"(&data={"shopId":"O1","pageNo":"1","pageSize":"10"})"},
        {"requestSellerCollectionByLatitude:longitude:collectNo:currentCollectNo:completion:",
         [](auto& m, auto c) {
             // This method's completion takes the error first. The wrapper swaps the arguments so
             // that the row's Completion, which takes the reply first, still counts the call.
             m.requestSellerCollectionByLatitude(
                 1.5f, 2.5f, "CC", "C1",
                 [c](const std::optional<Error>& e, const nlohmann::json& r) { c(r, e); });
         },
         "GET", "//dezi/app/index_page/toCommodityCateSetPage.ihtml",
         cb + R"(&data={"productCategoryCollectNo":"CC","currentCategoryNo":"C1","latitude":"1.500000",)"
              R"("longitude":"2.500000"})"},
    };
}

// Replaces only the first kCode. Text without it comes back unchanged, which is enough because
// each row holds the placeholder at most once. Example: "&tavikCode=<code>" with the code "ab"
// gives "&tavikCode=ab". An empty code leaves "&tavikCode=".
std::string replaceCode(std::string text, const std::string& code) {
    std::size_t at = text.find(kCode);
    if (at != std::string::npos) {
        text.replace(at, std::string(kCode).size(), code);
    }
    return text;
}

// Each test gets a fresh local server, a temporary home and a cleared defaults store. SetUp points
// VOMO_BASE_URL at the server before any request is made.
class RequestCatalogueTest : public test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // The trailing slash matters. Rows that keep their own ending have paths that begin with
        // "/", so they arrive as "//deziMall/..." and "//dezi/...", as the catalogue expects.
        setenv("VOMO_BASE_URL", (server.baseUrl() + "/").c_str(), 1);
        // Clearing the defaults store here and again in TearDown keeps stored values such as
        // "ImeiKey" from carrying over from one test to the next.
        platform::foundation::UserDefaults::resetStandard();
    }
    void TearDown() override {
        // Undone in reverse order of SetUp, before the base class tears down the loop.
        unsetenv("VOMO_BASE_URL");
        platform::foundation::UserDefaults::resetStandard();
        LoopTest::TearDown();
    }

    // Declared before the server, so it is built first and destroyed last.
    test::TempHome home;
    TestServer server;
};

TEST_F(RequestCatalogueTest, EveryRequestReachesTheBackEndExactlyAsDeclared) {
    // Every request gets the same JSONP-style body "0({...})". The checks on reply["code"] and on
    // the resultDic log line need the manager to hand the completion only the inner object.
    server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"0\"})"));
    auto manager = RequestManager::manager();
    // A set, so a selector that appears in more than one row counts once in the coverage check.
    std::set<std::string> covered;
    for (const Row& row : catalogue()) {
        // Labels any failure below with the row that caused it.
        SCOPED_TRACE(row.selector);
        covered.insert(row.selector);
        // The manager is shared by all rows, so the server's record is cleared each time for
        // requestCount and lastRequest to describe this row alone.
        server.clearRequests();
        // A new capture is made for each row, so the log counts below refer to this row.
        LogCapture log;
        int calls = 0;
        nlohmann::json reply;
        // The completion ignores the error. It only records how often it ran and the last reply it
        // got.
        row.send(*manager, [&](const nlohmann::json& r, const std::optional<Error>&) {
            ++calls;
            reply = r;
        });
        // ASSERT stops the whole test, not just this row, if runUntil reports that no completion
        // came.
        ASSERT_TRUE(runUntil([&] { return calls > 0; }));
        // Draining the loop gives a second, unwanted completion the chance to run before calls is
        // checked to be exactly one.
        loop().runUntilIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reply["code"], "0");

        // Exactly one HTTP request per call, so a retry or a duplicate send fails here.
        ASSERT_EQ(server.requestCount(), 1u);
        TestServer::Request received = server.lastRequest();
        EXPECT_EQ(received.method, row.method);
        // The path is compared before any decoding, so doubled slashes must appear exactly as the
        // row writes them.
        EXPECT_EQ(received.path, row.path);
        // The device code is whatever the app stored; it travels after the data.
        std::string code =
            platform::foundation::UserDefaults::standard().stringForKey("ImeiKey").value_or("");
        // The raw query is decoded once, as the back end reads it. It is compared with the row's
        // query after the placeholder is swapped for the code read just above, after the request,
        // or for an empty string if no code is stored.
        EXPECT_EQ(httplib::detail::decode_url(received.query, false), replaceCode(row.query, code));
        // Only POST rows check the form and its body type. GET rows leave form empty.
        if (row.method == "POST") {
            Form expected;
            for (const auto& [key, value] : row.form) {
                expected[key] = replaceCode(value, code);
            }
            EXPECT_EQ(received.form(), expected);
            // Searching rather than comparing the whole header lets a charset suffix pass.
            EXPECT_NE(received.header("Content-Type").find("application/x-www-form-urlencoded"),
                      std::string::npos);
        }
        // Only rows that carry the code check its length of 76 characters, so rows without it pass
        // even when nothing is stored.
        if (row.query.find(kCode) != std::string::npos || row.form.count("tavikCode") != 0) {
            EXPECT_EQ(code.size(), 76u);
        }
        // Its log lines carry its log name.
        std::string logName =
            row.logName.empty() ? row.selector.substr(0, row.selector.find(':')) : row.logName;
        // Each line must appear exactly once: the raw body follows responseStr, and the unwrapped
        // JSON follows resultDic.
        EXPECT_EQ(log.count(logName + "->responseStr :0({\"code\":\"0\"})"), 1);
        EXPECT_EQ(log.count(logName + "->resultDic :{\"code\":\"0\"}"), 1);
    }
    // Every selector of the table has its row here.
    for (const RequestRow& declared : RequestTable::rows()) {
        // Only one direction is checked. A catalogue row whose selector is missing from the table
        // is not flagged.
        EXPECT_EQ(covered.count(declared.selector), 1u) << declared.selector;
    }
}

}  // namespace
}  // namespace vomo
