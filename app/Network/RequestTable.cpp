/*
 * Builds the request table once and looks rows up in it by selector and variant. makeRows lists
 * every row with designated initializers, using short aliases for the value kinds and shared key
 * groups (coordinates, paging, sorting, the address form) joined by keys(), so rows that send the
 * same members list them in the same order. rows() builds the vector on its first call and returns
 * a reference to that one vector from then on. row() scans it in order and returns the first row
 * whose selector and variant both match, or logs the pair and aborts when none does.
 */
#include "app/Network/RequestTable.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/foundation/Log.h"

namespace vomo {

namespace {

// Short aliases, so each table entry reads as {"name", kind}. A key written with only its name
// keeps DataKey's default kind, Text, so {"pageNo"} is a JSON-escaped text argument.
constexpr ValueKind T = ValueKind::Text;
constexpr ValueKind S = ValueKind::Starred;
constexpr ValueKind F = ValueKind::Float;
constexpr ValueKind L = ValueKind::Long;
constexpr ValueKind N = ValueKind::Number;

// A key with a fixed value: a row that lists it sends "callback" = "0" and takes no argument for
// it. Each of the four rows that lists it is a form post marked kOwnEnding, whose path does not
// get ".ihtml?callback=0" added.
const DataKey kCallback{"callback", T, "0"};

using Keys = std::vector<DataKey>;

/// The keys of `parts`, in order: the groups below stand for what many requests send alike.
Keys keys(std::initializer_list<Keys> parts) {
    // Concatenates the groups in the order given and keeps repeats as they are. For example,
    // keys({kAt, kPage}) gives latitude, longitude, pageNo, pageSize. An empty list gives an empty
    // vector, which in a row means no "&data=" tail.
    Keys joined;
    for (const Keys& part : parts) {
        // Appending each group at the end keeps both the order of the groups and the order of keys
        // within each group, which sets the order of members in the data JSON.
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Both coordinates are Float, so they are written with "%f". kAt alone is the whole key list of
// the home-floor row.
const Keys kAt = {{"latitude", F}, {"longitude", F}};
// Paging keys are plain Text. Rows that page by "page"/"size" or "recsPerPage" list those names
// themselves instead of this group.
const Keys kPage = {{"pageNo"}, {"pageSize"}};
// Sorting keys, both Text. They go last in shopGoods and in the nearby-search row.
const Keys kSort = {{"sortFieldName"}, {"sortType"}};
/// A shop's goods, a page at a time, chosen by `by`, then sorted.
Keys shopGoods(const Keys& by) {
    // Gives outletId, pageNo, recsPerPage, then the keys of `by`, then sortFieldName and sortType.
    // For example, shopGoods({{"catNo"}, {"queryWord"}}) gives seven keys in that order. The three
    // shop-goods rows differ only in `by`: the keyword row passes a Starred queryWord and the
    // queryWord row a Text one.
    return keys({{{"outletId"}, {"pageNo"}, {"recsPerPage"}}, by, kSort});
}
/// What the saved-address form sends, new or edited.
const Keys kAddressForm = {{"province", S}, {"city", S},   {"district", S}, {"address", S},
                           {"realName", S}, {"cellphone"}, {"lat", F},      {"lng", F}};

// Rows are listed in the order row() searches them, so a second row with the same selector and
// variant as an earlier one is never returned. The coupon-activation selector has two rows told
// apart only by variant. Designated initializers must follow the member order of RequestRow, so a
// field written out of order does not compile. A field left out keeps its default: GET, no keys,
// no markers, "->urlStr :" logged on send, and the log name taken from the selector.
std::vector<RequestRow> makeRows() {
    // For rows marked custom, keys name what the code sends rather than a tail formed from them:
    // for example, the shop-id address list adds "&shopId=" to the address, and the alipay and
    // coupon-activation rows send plain query pairs. The refund row has no keys because its form
    // is the caller's dictionary. The logout path carries its own "?data=&callback=0", so it is
    // marked kOwnEnding.
    return {
        // Account, cities, shops, goods and cart.
        {.selector = "requestGetUserInfoCompletion:", .path = "dezi/member/getmemberdetailinfo"},
        {.selector = "requestGetSupportCitiesCompletion:", .path = "dezi/panoinfo/appGetUpshopCitys"},
        {.selector = "requestMerchantsByCity:latitude:longitude:pageNo:pageSize:completion:",
         .path = "dezi/panoinfo/searchOutlets",
         .keys = keys({{{"cityName", S}}, kAt, kPage}),
         .markers = kTailLogged},
        {.selector = "requestMerchantsCateByOutletId:completion:",
         .path = "panocommodity/category/getallcategorytree",
         .keys = {{"outletId"}}},
        {.selector =
             "requestMerchantsSearchGoodsByOutletId:pageNo:pageSize:cateNo:queryWord:sortFieldName:sortType:"
             "completion:",
         .path = "mall/panocommodity/searchShopProduct",
         .keys = shopGoods({{"catNo"}, {"queryWord"}}),
         .logName = "requestMerchantsSearchGoodsBycateNo"},
        {.selector = "requestMerchantsSearchGoodsByOutletId:pageNo:pageSize:keyword:sortFieldName:sortType:"
                     "completion:",
         .path = "mall/panocommodity/searchShopProduct",
         .keys = shopGoods({{"queryWord", S}}),
         .logName = "requestMerchantsSearchGoodsBykeyword"},
        {.selector =
             "requestMerchantsGoodsByOutletId:pageNo:pageSize:queryWord:sortFieldName:sortType:completion:",
         .path = "mall/panocommodity/searchShopProduct",
         .keys = shopGoods({{"queryWord"}})},
        {.selector = "requestGoodsDetailBySkuNo:completion:",
         .path = "panocommodity/detail/queryCommodityDetail",
         .keys = {{"commoSkuNo"}}},
        {.selector = "requestAddToCartByProdNo:picUrl:number:sellType:completion:",
         .path = "dezi/cart2/addprotocart",
         .keys = {{"proNo"}, {"picUrl"}, {"num"}, {"sellType"}}},
        {.selector = "requestCartCompletionByLatitude:longitude:completion:",
         .path = "dezi/cart2/myAllcart",
         .keys = {{"lat", F}, {"lng", F}}},
        {.selector = "requestSelectCartGoodsByProdsNo:outletNo:completion:",
         .path = "dezi/cart2/checkcartprod",
         .keys = {{"prodNos"}, {"outlet"}},
         .logName = "requestSelectCartGoodsBySkuNo"},
        {.selector = "requestReviseCartGoodsNumByCheckProdsNo:prodNo:number:outletNo:sellType:completion:",
         .path = "dezi/cart2/updatecartprodByNew",
         .keys = {{"checkprods"}, {"proNo"}, {"num", L}, {"outlet"}, {"sellType"}}},
        {.selector = "requestDeleteCartOneGoodsByProdsNo:selectedProdNo:outletNo:completion:",
         .path = "dezi/cart2/delcartpro",
         .keys = {{"prods"}, {"prod"}, {"outlet"}}},
        {.selector = "requestDeleteCartMultipleGoodsByProdsNo:completion:",
         .path = "dezi/cart/delpro",
         .keys = {{"prod"}}},
        {.selector = "requestSetDeliveryTypeByDeliveryType:orderNo:completion:",
         .path = "dezi/order/trade/setDeliveryType",
         .keys = {{"deliveryType"}, {"orderNo"}},
         .markers = kCancelReported},

        // Addresses, checkout, coupons and orders.
        {.selector = "requestUserAddressListsCompletion:", .path = "dezi/member/getmemberaddress"},
        // No data tail: the address ends with "&shopId=" and the shop id.
        {.selector = "requestUserAddressListsWithShopId:completion:",
         .path = "dezi/member/getmemberaddress",
         .keys = {{"shopId"}},
         .custom = true},
        {.selector = "requestProvinceCompletion:", .path = "dezi/area/getprovinces"},
        {.selector = "requestCitiesWithprovinceNo:completion:",
         .path = "dezi/area/getcities",
         .keys = {{"parentNo"}}},
        {.selector = "requestDistrictWithCityNo:completion:",
         .path = "dezi/area/getdistricts",
         .keys = {{"parentNo"}}},
        {.selector =
             "requestAddNewAddressByProvince:city:district:address:name:phone:latitude:longitude:completion:",
         .path = "dezi/member/savememberaddress",
         .keys = kAddressForm},
        {.selector = "requestDeleteAddressWithAddressNo:completion:",
         .path = "dezi/member/deletememberaddress",
         .keys = {{"addressNo"}}},
        {.selector =
             "requestEditAddressByAddressNo:province:city:district:address:name:phone:isDefault:latitude:"
             "longitude:completion:",
         .path = "dezi/member/updatememberaddress",
         .keys = keys({{{"addressNo"}}, kAddressForm})},
        {.selector = "requestSetDefaultAddressWithAddressNo:completion:",
         .path = "dezi/member/updatedefaultmemberaddress",
         .keys = {{"id"}}},
        {.selector = "requestOrderConfirmWithOutletId:completion:",
         .path = "dezi/order/trade/toAddOrder2V2",
         .keys = {{"outlet"}}},
        {.selector = "requestCouponsForOrderWithCouponType:orderAmount:completion:",
         .path = "dezi/order/trade/queryECouponV2",
         .keys = {{"couponsType"}, {"orderAmount"}}},
        {.selector =
             "requestUseCouponByCouponNo:couponName:couponsType:faceValue:schemeNo:couponValue:completion:",
         .path = "dezi/order/trade/useECouponV3",
         .keys =
             {{"couponNo"}, {"couponName", S}, {"couponsType"}, {"faceValue"}, {"schemeNo"}, {"couponValue"}},
         .markers = kDeviceCode},
        {.selector = "requestCancelUseCouponByCouponNo:completion:",
         .path = "dezi/order/trade/cancelECoupon",
         .keys = {{"couponNo"}}},
        {.selector = "requestCouponsWithCouponState:page:size:completion:",
         .path = "panomall/coupon/searchCouponV2",
         .keys = {{"couponsState"}, {"page"}, {"size"}}},
        // A form post of "data" (this JSON text, absent texts empty) and "tavikCode"; no query tail.
        {.selector =
             "requestCommitOrderByCouponNo:outletId:organId:addressNo:deliveryType:deliveryTime:"
             "contactName:cellphone:paymentType:buyerMessage:address:isDefault:province:provinceName:city:"
             "cityName:district:districtName:streetName:detailAddress:latitude:longitude:serviceTimeText:"
             "isLifeService:completion:",
         .verb = Verb::PostForm,
         .path = "dezi/order/trade/submitOrderInfoV3",
         .keys = {{"couponNo", S},     {"outletId"},        {"organId"},        {"addressNo"},
                  {"deliveryType"},    {"deliveryTime"},    {"contactName", S}, {"cellphone"},
                  {"paymentType"},     {"buyerMessage", S}, {"address", S},     {"isDefault"},
                  {"province", S},     {"provinceName", S}, {"city", S},        {"cityName", S},
                  {"district", S},     {"districtName", S}, {"lat", F},         {"lng", F},
                  {"serviceTimeText"}, {"isLifeService"}},
         .markers = kDeviceCode,
         .urlLine = UrlLine::None,
         .custom = true},
        // The first key is the caller's paramName ("orderState").
        {.selector = "requestOrdersWithParamName:paramValue:page:size:completion:",
         .path = "dezi/order/trade/queryOrder",
         .keys = {{"orderState"}, {"page"}, {"size"}},
         .custom = true},
        {.selector = "requestCancelOrdersWithOrderNo:cancelReason:remark:completion:",
         .path = "dezi/order/trade/orderCancelOper",
         .keys = {{"orderNo"}, {"cancelReason"}, {"remark"}}},
        {.selector = "requestOrdersDetailWithOrderNo:completion:",
         .path = "dezi/order/trade/toDetailOrderV2",
         .keys = {{"orderNo"}}},

        // Payment, logout, coupon activation and refunds.
        {.selector = "requestConfirmReceiptWithOrderNo:completion:",
         .path = "dezi/order/trade/confirmReceipt",
         .keys = {{"orderNo"}}},
        {.selector = "requestMelaWXPayWith:completion:",
         .path = "mall/mobpay/weChatPayInfoV3",
         .keys = {{"orderNo"}},
         .markers = kDeviceCode},
        // Plain "&orderNo=<no>&tavikCode=<code>", no data JSON.
        {.selector = "requestMelaAlipayWith:completion:",
         .path = "mall/mobpay/alipaySDKV3",
         .keys = {{"orderNo"}},
         .markers = kDeviceCode,
         .urlLine = UrlLine::OnReply,
         .custom = true},
        {.selector = "requestUnionPayWith:completion:",
         .path = "mall/mobpay/mobileSubmitPay",
         .keys = {{"orderNo"}}},
        {.selector = "requestLogoutCompletion:",
         .path = "wap/sso-v1/exit.ihtml?data=&callback=0",
         .markers = kOwnEnding},
        // Plain "&distributeNo=<no>&schemeNo=<no>&tavikCode=<code>", no data JSON.
        {.selector = "requestActivateCouponWithDistributeNoOrCouponNo:schemeNo:paramName:completion:",
         .variant = "distributeNo",
         .path = "dezi/outlet/coupons/getCouponsByDistributeNoV3",
         .keys = {{"distributeNo"}, {"schemeNo"}},
         .markers = kDeviceCode,
         .logName = "requestActivateCouponWithCouponNo",
         .custom = true},
        // Plain "&couponsNo=<code>&tavikCode=<code>", no data JSON.
        {.selector = "requestActivateCouponWithDistributeNoOrCouponNo:schemeNo:paramName:completion:",
         .variant = "couponsNo",
         .path = "dezi/order/trade/bindUserCouponsV3",
         .keys = {{"couponsNo"}},
         .markers = kDeviceCode,
         .logName = "requestActivateCouponWithCouponNo",
         .custom = true},
        // The form is the caller's dictionary, field for field.
        {.selector = "requestApplyToRefundWithDic:completion:",
         .verb = Verb::PostForm,
         .path = "dezi/order/refundprod/applyForRejected.ihtml",
         .markers = kOwnEnding,
         .logName = "requestApplyToRefundWithOrderNo",
         .custom = true},
        {.selector = "requestRefundOrdersWithType:pageNo:pageSize:completion:",
         .path = "dezi/order/refundprod/queryRejectedRecord",
         .keys = {{"operateType"}, {"page"}, {"size"}}},
        {.selector = "requestShareCouponInfoCompletion:",
         .verb = Verb::PostForm,
         .path = "dezi/app/coupons/getShareCouponInfo"},

        // Home, channels, shop home, promotions and customer-service records.
        {.selector = "requestHomeFloorLatitude:longitude:Completion:",
         .path = "dezi/app/index_page/getPageDataV2",
         .keys = kAt,
         .urlLine = UrlLine::None},
        {.selector = "requestRecommendLatitude:longitude:pageNo:pageSize:Completion:",
         .path = "dezi/app/index_page/getIndexPagePromotionData",
         .keys = keys({kAt, kPage}),
         .markers = kTailLogged},
        {.selector = "requestChannelLatitude:longitude:pageNo:pageSize:channelId:Completion:",
         .path = "dezi/app/index_page/toChannelOutletPage",
         .keys = keys({kAt, {{"channelId"}}, kPage})},
        {.selector = "requestPromotionLatitude:longitude:pageNo:pageSize:promotionId:Completion:",
         .path = "dezi/app/index_page/toPreferentialPromotionPage",
         .keys = keys({kAt, {{"promotionId"}}, kPage})},
        {.selector = "requestSearchNearbyPruductLatitude:longitude:pageNo:pageSize:keyword:sortFieldName:"
                     "sortType:Completion:",
         .path = "dezi/app/index_page/getBannerSearchData",
         .keys = keys({kAt, kPage, {{"keyword", S}}, kSort}),
         .markers = kTailLogged},
        {.selector = "requestMerchantsHomeByOutletId:completion:",
         .verb = Verb::PostForm,
         .path = "/deziMall/outlet/index/shopHome.ihtml",
         .keys = {{"outletId"}, kCallback},
         .markers = kOwnEnding | kNullGivesNothing},
        {.selector = "requestMerchantsHomeMoreByOutletId:pageNo:pageSize:completion:",
         .path = "/deziMall/outlet/index/shopHomeFloor",
         .keys = keys({{{"outletId"}}, kPage}),
         .markers = kTailLogged},
        {.selector = "requestMerchantsHomePromotionByOutletId:pageNo:pageSize:completion:",
         .path = "deziMall/outlet/index/shopActivityProductList",
         .keys = keys({{{"shopId"}}, kPage}),
         .markers = kTailLogged},
        {.selector = "requestAdvImageWithAppVersion:deviceType:deviceName:provinceName:cityName:districtName:"
                     "longitude:latitude:completion:",
         .path = "dezi/appStartInfo/index",
         .keys = {{"appVersion"},
                  {"deviceType"},
                  {"deviceName"},
                  {"provinceName"},
                  {"cityName"},
                  {"districtName"},
                  {"longitude", F},
                  {"latitude", F}},
         .markers = kTailLogged},
        {.selector = "requestChannelFloorLatitude:longitude:channelId:Completion:",
         .path = "dezi/app/index_page/getChannelFloorPage",
         .keys = keys({kAt, {{"channelId"}}})},
        // The same request as "requestChannelLatitude:...", under the selector the channel page sends it by.
        {.selector = "requestChannelOutletPageLatitude:longitude:channelId:pageNo:pageSize:Completion:",
         .path = "dezi/app/index_page/toChannelOutletPage",
         .keys = keys({kAt, {{"channelId"}}, kPage})},
        {.selector = "requestConfirmCompleteWithOrderNo:outletId:completion:",
         .path = "dezi/order/trade/updateServiceFinish",
         .keys = {{"orderNo"}, {"outletId"}}},
        {.selector = "requestSeckillCompleteWithLatitude:longitude:pageNo:pageSize:timeId:Completion:",
         .path = "dezi/app/index_page/secKill",
         .keys = keys({kAt, kPage, {{"timeId"}}}),
         .urlLine = UrlLine::OnSendBlankArrow},
        {.selector = "requestO2ONearbyCouponsWithLatitude:longitude:pageNo:pageSize:Completion:",
         .verb = Verb::PostForm,
         .path = "/dezi/outlet/coupons/findCouponsByOutlet.ihtml",
         .keys = {{"latitude", N}, {"longitude", N}, {"pageNo"}, {"pageSize"}, kCallback},
         .markers = kOwnEnding},
        {.selector = "requestO2ONearbyShopsByCouponNo:Latitude:longitude:pageNo:pageSize:Completion:",
         .verb = Verb::PostForm,
         .path = "/dezi/outlet/coupons/queryOutletByCouponsNo.ihtml",
         .keys = {{"couponsNo"}, {"latitude", N}, {"longitude", N}, {"pageNo"}, {"pageSize"}, kCallback},
         .markers = kOwnEnding},
        {.selector = "requestIfMerchantsHomeExistByOutletId:completion:",
         .verb = Verb::PostForm,
         .path = "/dezi/outlet/coupons/checkOutletClose.ihtml",
         .keys = {{"outletId", S}, kCallback},
         .markers = kOwnEnding | kNullGivesNothing},
        {.selector = "requestXnKeFuMessageByPageNo:pageSize:Completion:",
         .path = "xn/record/getRecord",
         .keys = kPage,
         .markers = kNullGivesNothing},
        {.selector = "delRecordXnKeFuMessageByMessageId:Completion:",
         .path = "xn/record/delRecord",
         .keys = {{"id"}},
         .markers = kNullGivesNothing},
        {.selector = "addRecordXnKeFuMessageByShopId:xnSettingId:Completion:",
         .path = "xn/record/addRecord",
         .keys = {{"shopId"}, {"xnSettingId"}},
         .markers = kNullGivesNothing},
        {.selector = "requestNearbyLimitBuyProductByLatitude:longitude:pageNo:pageSize:Completion:",
         .path = "dezi/app/index_page/toPurchaseLimitCommodityPage",
         .keys = keys({kAt, kPage}),
         .markers = kNullGivesNothing,
         .logName = "kURL_NearbyLimitBuyProduct"},
        {.selector = "requestShopLimitBuyProductByShopId:pageNo:pageSize:Completion:",
         .path = "dezi/app/index_page/toPurchaseLimitOutletPage",
         .keys = keys({{{"shopId"}}, kPage}),
         .markers = kNullGivesNothing},
        // Its completion takes the error first.
        {.selector = "requestSellerCollectionByLatitude:longitude:collectNo:currentCollectNo:completion:",
         .path = "/dezi/app/index_page/toCommodityCateSetPage",
         .keys = keys({{{"productCategoryCollectNo"}, {"currentCategoryNo"}}, kAt})},
    };
}

}  // namespace

// The function-local static is built on the first call only; under C++11 rules a concurrent first
// call waits for that build to finish. Every call returns a reference to the same vector, so
// references handed out by row() stay valid until the program exits.
const std::vector<RequestRow>& RequestTable::rows() {
    // makeRows runs once here. The table is never changed after this, so callers see it only
    // through const references.
    static const std::vector<RequestRow> table = makeRows();
    return table;
}

// A linear scan in table order; with about sixty rows, a lookup compares at most that many pairs.
// The variant must match exactly, and only the coupon-activation rows have a non-empty one. Those
// two rows can be reached only by passing "distributeNo" or "couponsNo"; an empty variant finds
// neither and ends in abort.
const RequestRow& RequestTable::row(std::string_view selector, std::string_view variant) {
    for (const RequestRow& candidate : rows()) {
        // Both comparisons are exact, with no case folding and no trimming. A selector written
        // without its last colon, such as "requestLogoutCompletion", matches no row.
        if (candidate.selector == selector && candidate.variant == variant) {
            // The first match wins, and the reference is into the static table, so the caller may
            // keep it.
            return candidate;
        }
    }
    // Writes the selector and the variant, joined by a space, before stopping, so the pair that
    // was asked for appears in the log. With an empty variant, the line ends in a trailing space.
    platform::foundation::logLine("RequestTable: no row for " + std::string(selector) + " " +
                                  std::string(variant));
    // Ends the process without returning, so row() never hands back a default or dangling row. A
    // selector or variant missing from the table shows up the first time that request is formed,
    // not later.
    std::abort();
}

}  // namespace vomo
