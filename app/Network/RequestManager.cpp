/*
 * Sends the app's back-end requests through one HttpClient and hands each reply, decoded, to a
 * completion. Each public request method finds its row in RequestTable by selector and passes its
 * arguments by position. sendRow then chooses between a form post and a GET with a query tail,
 * sendTail logs the tail and builds the address, and send logs the address, starts the transfer
 * and decodes the reply with ReplyDecoder. A few methods build their tail or form by hand and
 * enter at sendTail or send. The reply handler holds copies of the row's log name, markers and
 * address, never the manager, and calls either the tree or the view form of the completion.
 */
#include "app/Network/RequestManager.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"
#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestTable.h"
#include "app/Network/ThreeDESEncryption.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlError.h"

namespace vomo {

using platform::foundation::Error;
using platform::foundation::logLine;
using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

// One shared null value for completions that get no reply. It is a function-local static, built on
// first use, so the reference handed out stays valid after the handler returns.
const nlohmann::json& nullReply() {
    static const nlohmann::json null;
    return null;
}

/// The "->urlStr :" line of `row` for `url`.
std::string urlLine(const RequestRow& row, const std::string& url) {
    // Rows marked OnSendBlankArrow log the arrow with a leading space; every other row logs it
    // without one.
    const char* arrow = row.urlLine == UrlLine::OnSendBlankArrow ? " ->urlStr :" : "->urlStr :";
    return row.effectiveLogName() + arrow + url;
}

// Rows asked for with either completion: the tree, or a view of the parsed document.
constexpr const char* kSearchGoodsByCateRow =
    "requestMerchantsSearchGoodsByOutletId:pageNo:pageSize:cateNo:queryWord:sortFieldName:sortType:"
    "completion:";
constexpr const char* kSearchGoodsByKeywordRow =
    "requestMerchantsSearchGoodsByOutletId:pageNo:pageSize:keyword:sortFieldName:sortType:completion:";
constexpr const char* kShopGoodsRow =
    "requestMerchantsGoodsByOutletId:pageNo:pageSize:queryWord:sortFieldName:sortType:completion:";
constexpr const char* kAddressesForShopRow = "requestUserAddressListsWithShopId:completion:";

// A nil shop id is sent as the text "(null)", escaped as a query value like any other.
std::string addressesForShopTail(const Text& shopId) {
    return "&shopId=" + RequestEncoder::escapeValue(shopId.value_or("(null)"));
}

}  // namespace

// Each call makes a new manager with its own client, and nothing is shared between instances, so
// cancel on one leaves the transfers of the others running.
std::shared_ptr<RequestManager> RequestManager::manager() {
    return std::make_shared<RequestManager>();
}

RequestManager::RequestManager() : manager_(std::make_unique<HttpClient>()) {
    // Any content type is accepted: the reply is JSONP text whatever the server calls it.
    manager_->setAcceptableContentTypes({});
    // An existing User-Agent is kept, with the suffix appended after ", ": "Agent/1" becomes
    // "Agent/1, " followed by kUserAgentSuffix. An empty one is replaced by the suffix alone.
    std::string agent = manager_->header("User-Agent");
    manager_->setHeader("User-Agent", agent.empty() ? kUserAgentSuffix : agent + ", " + kUserAgentSuffix);
}

RequestManager::~RequestManager() = default;

// Cancels the client's transfers. Their handlers then see kUrlErrorCancelled and call the
// completion only for rows marked kCancelReported.
void RequestManager::cancel() {
    manager_->cancel();
}

void RequestManager::sendRow(const std::string& selector, const std::vector<RequestArgument>& arguments,
                             ReplyCompletion completion) {
    // The selector names the row, and the row's data keys take the arguments in order.
    sendRow(RequestTable::row(selector), arguments, std::move(completion));
}

void RequestManager::sendRow(const RequestRow& row, const std::vector<RequestArgument>& arguments,
                             ReplyCompletion completion) {
    // A form post goes to the address with no tail, and the row's keys become form fields, so no
    // data JSON or device code is added here.
    if (row.verb == Verb::PostForm) {
        HttpRequest request;
        request.method = "POST";
        request.url = RequestEncoder::address(AppConfig::baseUrl(), row, {});
        request.form = RequestEncoder::formFields(row, arguments);
        send(row, std::move(request), std::move(completion));
        return;
    }
    // getTavik_imei is called only for rows that send the device code; other rows pass an empty
    // code, which queryTail does not use.
    std::string deviceCode = row.has(kDeviceCode) ? ThreeDESEncryption::getTavik_imei() : std::string();
    // A row with no data keys gets an empty tail from queryTail, so its GET goes to the address
    // alone.
    sendTail(row, RequestEncoder::queryTail(row, arguments, deviceCode), std::move(completion));
}

void RequestManager::sendTail(const RequestRow& row, const std::string& escapedTail,
                              ReplyCompletion completion) {
    // The tail is logged as it will be sent, already escaped.
    if (row.has(kTailLogged)) {
        logLine(row.effectiveLogName() + "->params :" + escapedTail);
    }
    HttpRequest request;
    // Used both by sendRow and by the methods that write their own tail, so escapedTail must
    // already be escaped for a query.
    request.url = RequestEncoder::address(AppConfig::baseUrl(), row, escapedTail);
    send(row, std::move(request), std::move(completion));
}

void RequestManager::send(const RequestRow& row, HttpRequest request, ReplyCompletion completion) {
    // OnSend rows log the address before the transfer starts. OnReply rows log it in the handler,
    // and only when the transfer succeeds.
    if (row.urlLine == UrlLine::OnSend || row.urlLine == UrlLine::OnSendBlankArrow) {
        logLine(urlLine(row, request.url));
    }
    // The handler holds copies of what it needs, never the manager: the client drops every completion when
    // it is destroyed, and a reply that arrives after the screen went away touches nothing of it.
    std::string logName = row.effectiveLogName();
    unsigned markers = row.markers;
    bool urlOnReply = row.urlLine == UrlLine::OnReply;
    // The address is kept only for the rows that log it with the reply.
    std::string url = urlOnReply ? request.url : std::string();
    manager_->send(std::move(request),
                   [logName, markers, urlOnReply, url, completion = std::move(completion)](
                       const HttpResponse& response, const std::optional<Error>& error) {
                       // A failed transfer skips the decoder: the completion gets no reply and the
                       // client's error as given.
                       if (error.has_value()) {
                           bool cancelled = error->code == platform::net::kUrlErrorCancelled;
                           // A cancelled transfer is dropped silently unless the row has
                           // kCancelReported; in that case the completion is never called at all.
                           if (cancelled && (markers & kCancelReported) == 0) {
                               return;
                           }
                           // The view form gets an empty view, and the tree form gets the shared
                           // null value.
                           if (completion.view) {
                               completion.view(platform::foundation::JsonView(), error);
                           } else {
                               completion.tree(nullReply(), error);
                           }
                           return;
                       }
                       // Written only after a reply has arrived, so the address line comes just
                       // before the decoder's "->responseStr :" line.
                       if (urlOnReply) {
                           logLine(logName + "->urlStr :" + url);
                       }
                       if (completion.view) {
                           // The document lives until the completion returns.
                           ReplyDecoder::DocumentOutcome outcome =
                               ReplyDecoder::decodeDocument(response.text, markers, logName);
                           // outcome.reply() is empty when the reply means nothing. A view kept
                           // after this call would point into a document that has already been
                           // freed.
                           completion.view(outcome.reply(), outcome.error);
                           return;
                       }
                       // decode never throws. Its null reply pointer stands for "nothing" and is
                       // replaced below.
                       ReplyDecoder::Outcome outcome = ReplyDecoder::decode(response.text, markers, logName);
                       // A missing reply becomes nullReply(), so a tree completion always gets a
                       // valid reference.
                       completion.tree(outcome.reply ? *outcome.reply : nullReply(), outcome.error);
                   });
}

// Account, cities, shops, goods and cart.

void RequestManager::requestGetUserInfoCompletion(Completion completion) {
    // Sent with no arguments, so each data key the row has, if any, gets the absent text "(null)".
    sendRow("requestGetUserInfoCompletion:", {}, std::move(completion));
}

void RequestManager::requestGetSupportCitiesCompletion(Completion completion) {
    sendRow("requestGetSupportCitiesCompletion:", {}, std::move(completion));
}

void RequestManager::requestMerchantsByCity(const Text& city, float latitude, float longitude,
                                            const Text& pageNo, const Text& pageSize, Completion completion) {
    // The float coordinates are written by formatFloat, and the five values fill the row's keys in
    // this order.
    sendRow("requestMerchantsByCity:latitude:longitude:pageNo:pageSize:completion:",
            {city, latitude, longitude, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestMerchantsCateByOutletId(const Text& outletId, Completion completion) {
    sendRow("requestMerchantsCateByOutletId:completion:", {outletId}, std::move(completion));
}

void RequestManager::requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo(
    const Text& outletId, const Text& pageNo, const Text& pageSize, const Text& cateNo, const Text& queryWord,
    const Text& sortFieldName, const Text& sortType, Completion completion) {
    // Both overloads send the same arguments to the same row; only the decoding of the reply
    // differs.
    sendRow(kSearchGoodsByCateRow, {outletId, pageNo, pageSize, cateNo, queryWord, sortFieldName, sortType},
            std::move(completion));
}

void RequestManager::requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo(
    const Text& outletId, const Text& pageNo, const Text& pageSize, const Text& cateNo, const Text& queryWord,
    const Text& sortFieldName, const Text& sortType, ViewCompletion completion) {
    // The view overload decodes with decodeDocument, and the view it passes is valid only during
    // the completion call.
    sendRow(kSearchGoodsByCateRow, {outletId, pageNo, pageSize, cateNo, queryWord, sortFieldName, sortType},
            std::move(completion));
}

void RequestManager::requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword(
    const Text& outletId, const Text& pageNo, const Text& pageSize, const Text& keyword,
    const Text& sortFieldName, const Text& sortType, Completion completion) {
    // Same arguments as the view overload below, in the row's key order.
    sendRow(kSearchGoodsByKeywordRow, {outletId, pageNo, pageSize, keyword, sortFieldName, sortType},
            std::move(completion));
}

void RequestManager::requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword(
    const Text& outletId, const Text& pageNo, const Text& pageSize, const Text& keyword,
    const Text& sortFieldName, const Text& sortType, ViewCompletion completion) {
    sendRow(kSearchGoodsByKeywordRow, {outletId, pageNo, pageSize, keyword, sortFieldName, sortType},
            std::move(completion));
}

void RequestManager::requestMerchantsGoodsByOutletId(const Text& outletId, const Text& pageNo,
                                                     const Text& pageSize, const Text& queryWord,
                                                     const Text& sortFieldName, const Text& sortType,
                                                     Completion completion) {
    // queryWord fills the fourth position, where the category search has cateNo.
    sendRow(kShopGoodsRow, {outletId, pageNo, pageSize, queryWord, sortFieldName, sortType},
            std::move(completion));
}

void RequestManager::requestMerchantsGoodsByOutletId(const Text& outletId, const Text& pageNo,
                                                     const Text& pageSize, const Text& queryWord,
                                                     const Text& sortFieldName, const Text& sortType,
                                                     ViewCompletion completion) {
    sendRow(kShopGoodsRow, {outletId, pageNo, pageSize, queryWord, sortFieldName, sortType},
            std::move(completion));
}

void RequestManager::requestGoodsDetailBySkuNo(const Text& skuNo, Completion completion) {
    sendRow("requestGoodsDetailBySkuNo:completion:", {skuNo}, std::move(completion));
}

void RequestManager::requestAddToCartByProdNo(const Text& prodNo, const Text& picUrl, const Text& number,
                                              const Text& sellType, Completion completion) {
    // number travels as text here, unlike the long count of
    // requestReviseCartGoodsNumByCheckProdsNo.
    sendRow("requestAddToCartByProdNo:picUrl:number:sellType:completion:", {prodNo, picUrl, number, sellType},
            std::move(completion));
}

void RequestManager::requestCartCompletionByLatitude(float latitude, float longitude, Completion completion) {
    // Two float coordinates, written by formatFloat inside the JSON quotes.
    sendRow("requestCartCompletionByLatitude:longitude:completion:", {latitude, longitude},
            std::move(completion));
}

void RequestManager::requestSelectCartGoodsByProdsNo(const Text& prodsNo, const Text& outletNo,
                                                     Completion completion) {
    sendRow("requestSelectCartGoodsByProdsNo:outletNo:completion:", {prodsNo, outletNo},
            std::move(completion));
}

void RequestManager::requestReviseCartGoodsNumByCheckProdsNo(const Text& checkProdsNo, const Text& prodNo,
                                                             long number, const Text& outletNo,
                                                             const Text& sellType, Completion completion) {
    // number is a long, written by std::to_string: 3 becomes "3", still inside the JSON quotes.
    sendRow("requestReviseCartGoodsNumByCheckProdsNo:prodNo:number:outletNo:sellType:completion:",
            {checkProdsNo, prodNo, number, outletNo, sellType}, std::move(completion));
}

void RequestManager::requestDeleteCartOneGoodsByProdsNo(const Text& prodsNo, const Text& selectedProdNo,
                                                        const Text& outletNo, Completion completion) {
    sendRow("requestDeleteCartOneGoodsByProdsNo:selectedProdNo:outletNo:completion:",
            {prodsNo, selectedProdNo, outletNo}, std::move(completion));
}

void RequestManager::requestDeleteCartMultipleGoodsByProdsNo(const Text& prodsNo, Completion completion) {
    // prodsNo is sent as given; any list format inside it is up to the caller.
    sendRow("requestDeleteCartMultipleGoodsByProdsNo:completion:", {prodsNo}, std::move(completion));
}

void RequestManager::requestSetDeliveryTypeByDeliveryType(const Text& deliveryType, const Text& orderNo,
                                                          Completion completion) {
    sendRow("requestSetDeliveryTypeByDeliveryType:orderNo:completion:", {deliveryType, orderNo},
            std::move(completion));
}

// Addresses, checkout, coupons and orders.

void RequestManager::requestUserAddressListsCompletion(Completion completion) {
    // Tree form; the view overload below sends the same row with no arguments.
    sendRow("requestUserAddressListsCompletion:", {}, std::move(completion));
}

void RequestManager::requestUserAddressListsCompletion(ViewCompletion completion) {
    sendRow("requestUserAddressListsCompletion:", {}, std::move(completion));
}

void RequestManager::requestUserAddressListsWithShopId(const Text& shopId, Completion completion) {
    // The shop id goes in its own query parameter instead of the data JSON, so the tail is built
    // here and sendRow's encoding is skipped.
    sendTail(RequestTable::row(kAddressesForShopRow), addressesForShopTail(shopId), std::move(completion));
}

void RequestManager::requestUserAddressListsWithShopId(const Text& shopId, ViewCompletion completion) {
    // Same tail as the tree overload, decoded through decodeDocument.
    sendTail(RequestTable::row(kAddressesForShopRow), addressesForShopTail(shopId), std::move(completion));
}

void RequestManager::requestProvinceCompletion(Completion completion) {
    sendRow("requestProvinceCompletion:", {}, std::move(completion));
}

void RequestManager::requestCitiesWithprovinceNo(const Text& provinceNo, Completion completion) {
    sendRow("requestCitiesWithprovinceNo:completion:", {provinceNo}, std::move(completion));
}

void RequestManager::requestDistrictWithCityNo(const Text& cityNo, Completion completion) {
    sendRow("requestDistrictWithCityNo:completion:", {cityNo}, std::move(completion));
}

void RequestManager::requestAddNewAddressByProvince(const Text& province, const Text& city,
                                                    const Text& district, const Text& address,
                                                    const Text& name, const Text& phone, float latitude,
                                                    float longitude, Completion completion) {
    // latitude and longitude fill the seventh and eighth positions, right after phone.
    sendRow("requestAddNewAddressByProvince:city:district:address:name:phone:latitude:longitude:completion:",
            {province, city, district, address, name, phone, latitude, longitude}, std::move(completion));
}

void RequestManager::requestDeleteAddressWithAddressNo(const Text& addressNo, Completion completion) {
    sendRow("requestDeleteAddressWithAddressNo:completion:", {addressNo}, std::move(completion));
}

void RequestManager::requestEditAddressByAddressNo(const Text& addressNo, const Text& province,
                                                   const Text& city, const Text& district,
                                                   const Text& address, const Text& name, const Text& phone,
                                                   const Text& /*isDefault*/, float latitude, float longitude,
                                                   Completion completion) {
    // isDefault is not among the arguments, so latitude takes the position right after phone. The
    // row's keys decide which names the values are sent under.
    sendRow(
        "requestEditAddressByAddressNo:province:city:district:address:name:phone:isDefault:latitude:"
        "longitude:"
        "completion:",
        {addressNo, province, city, district, address, name, phone, latitude, longitude},
        std::move(completion));
}

void RequestManager::requestSetDefaultAddressWithAddressNo(const Text& addressNo, Completion completion) {
    sendRow("requestSetDefaultAddressWithAddressNo:completion:", {addressNo}, std::move(completion));
}

void RequestManager::requestOrderConfirmWithOutletId(const Text& outletId, Completion completion) {
    sendRow("requestOrderConfirmWithOutletId:completion:", {outletId}, std::move(completion));
}

void RequestManager::requestCouponsForOrderWithCouponType(const Text& couponType, const Text& orderAmount,
                                                          Completion completion) {
    sendRow("requestCouponsForOrderWithCouponType:orderAmount:completion:", {couponType, orderAmount},
            std::move(completion));
}

void RequestManager::requestUseCouponByCouponNo(const Text& couponNo, const Text& couponName,
                                                const Text& couponsType, const Text& faceValue,
                                                const Text& schemeNo, const Text& couponValue,
                                                Completion completion) {
    sendRow("requestUseCouponByCouponNo:couponName:couponsType:faceValue:schemeNo:couponValue:completion:",
            {couponNo, couponName, couponsType, faceValue, schemeNo, couponValue}, std::move(completion));
}

void RequestManager::requestCancelUseCouponByCouponNo(const Text& couponNo, Completion completion) {
    sendRow("requestCancelUseCouponByCouponNo:completion:", {couponNo}, std::move(completion));
}

void RequestManager::requestCouponsWithCouponState(const Text& couponState, const Text& page,
                                                   const Text& size, Completion completion) {
    sendRow("requestCouponsWithCouponState:page:size:completion:", {couponState, page, size},
            std::move(completion));
}

void RequestManager::requestCommitOrderByCouponNo(
    const Text& couponNo, const Text& outletId, const Text& organId, const Text& addressNo,
    const Text& deliveryType, const Text& deliveryTime, const Text& contactName, const Text& cellphone,
    const Text& paymentType, const Text& buyerMessage, const Text& address, const Text& isDefault,
    const Text& province, const Text& provinceName, const Text& city, const Text& cityName,
    const Text& district, const Text& districtName, const Text& /*streetName*/, const Text& /*detailAddress*/,
    float latitude, float longitude, const Text& serviceTimeText, const Text& isLifeService,
    Completion completion) {
    const RequestRow& row = RequestTable::row(
        "requestCommitOrderByCouponNo:outletId:organId:addressNo:deliveryType:deliveryTime:contactName:"
        "cellphone:"
        "paymentType:buyerMessage:address:isDefault:province:provinceName:city:cityName:district:"
        "districtName:"
        "streetName:detailAddress:latitude:longitude:serviceTimeText:isLifeService:completion:");
    // streetName and detailAddress are not sent. The 22 values are matched to the row's keys by
    // index, as dataJson does.
    std::vector<RequestArgument> arguments = {
        couponNo,    outletId,     organId,  addressNo, deliveryType,    deliveryTime, contactName, cellphone,
        paymentType, buyerMessage, address,  isDefault, province,        provinceName, city,        cityName,
        district,    districtName, latitude, longitude, serviceTimeText, isLifeService};
    HttpRequest request;
    request.method = "POST";
    request.url = RequestEncoder::address(AppConfig::baseUrl(), row, {});
    // The data JSON goes as one form field, in Form placement with nil texts as empty text. The
    // device code always goes with it, whatever the row's markers say, and the form encoding
    // escapes both.
    request.form = {
        {"data", RequestEncoder::dataJson(row.keys, arguments, RequestEncoder::Placement::Form, "")},
        {"tavikCode", ThreeDESEncryption::getTavik_imei()}};
    send(row, std::move(request), std::move(completion));
}

void RequestManager::requestOrdersWithParamName(const Text& paramName, const Text& paramValue,
                                                const Text& page, const Text& size, Completion completion) {
    // A copy, not a reference, so renaming the first key does not change the table's row for later
    // calls. front() needs the row to have at least one key.
    RequestRow row = RequestTable::row("requestOrdersWithParamName:paramValue:page:size:completion:");
    // The caller picks the key the first value goes under. A nil name becomes the key "(null)",
    // which dataJson JSON-escapes like any key.
    row.keys.front().name = paramName.value_or("(null)");
    // paramValue fills that first key, and page and size the next two.
    sendRow(row, {paramValue, page, size}, std::move(completion));
}

void RequestManager::requestCancelOrdersWithOrderNo(const Text& orderNo, const Text& cancelReason,
                                                    const Text& remark, Completion completion) {
    sendRow("requestCancelOrdersWithOrderNo:cancelReason:remark:completion:", {orderNo, cancelReason, remark},
            std::move(completion));
}

void RequestManager::requestOrdersDetailWithOrderNo(const Text& orderNo, Completion completion) {
    sendRow("requestOrdersDetailWithOrderNo:completion:", {orderNo}, std::move(completion));
}

// Payment, logout, coupon activation and refunds.

void RequestManager::requestConfirmReceiptWithOrderNo(const Text& orderNo, Completion completion) {
    sendRow("requestConfirmReceiptWithOrderNo:completion:", {orderNo}, std::move(completion));
}

void RequestManager::requestMelaWXPayWith(const Text& orderNo, Completion completion) {
    sendRow("requestMelaWXPayWith:completion:", {orderNo}, std::move(completion));
}

void RequestManager::requestMelaAlipayWith(const Text& orderNo, Completion completion) {
    const RequestRow& row = RequestTable::row("requestMelaAlipayWith:completion:");
    // The tail is built by hand: the order number and the device code go as separate query
    // parameters, both escaped, and a nil order number is sent as "(null)".
    std::string tail = "&orderNo=" + RequestEncoder::escapeValue(orderNo.value_or("(null)")) +
                       "&tavikCode=" + RequestEncoder::escapeValue(ThreeDESEncryption::getTavik_imei());
    sendTail(row, tail, std::move(completion));
}

void RequestManager::requestUnionPayWith(const Text& orderNo, Completion completion) {
    sendRow("requestUnionPayWith:completion:", {orderNo}, std::move(completion));
}

void RequestManager::requestLogoutCompletion(Completion completion) {
    sendRow("requestLogoutCompletion:", {}, std::move(completion));
}

void RequestManager::requestActivateCouponWithDistributeNoOrCouponNo(const Text& distributeNoOrCouponNo,
                                                                     const Text& schemeNo,
                                                                     const Text& paramName,
                                                                     Completion completion) {
    static const std::string kSelector =
        "requestActivateCouponWithDistributeNoOrCouponNo:schemeNo:paramName:completion:";
    // A nil name reads as empty text and fails the check below.
    std::string name = paramName.value_or("");
    if (name != "distributeNo" && name != "couponsNo") {
        // No such activation exists; tell the caller instead of leaving its screen waiting.
        platform::foundation::MainLoop::main().post([completion = std::move(completion)] {
            completion(nullReply(), Error{platform::net::kUrlErrorDomain,
                                          platform::net::kUrlErrorUnsupportedURL, "unsupported URL"});
        });
        return;
    }
    // The parameter name also picks which variant of the row is used.
    const RequestRow& row = RequestTable::row(kSelector, name);
    // The name itself becomes the query parameter: "&couponsNo=" followed by the escaped number.
    std::string tail =
        "&" + name + "=" + RequestEncoder::escapeValue(distributeNoOrCouponNo.value_or("(null)"));
    if (name == "distributeNo") {
        // Only a distributeNo activation sends the scheme number.
        tail += "&schemeNo=" + RequestEncoder::escapeValue(schemeNo.value_or("(null)"));
    }
    // The device code goes last and is always sent, escaped as a value.
    tail += "&tavikCode=" + RequestEncoder::escapeValue(ThreeDESEncryption::getTavik_imei());
    sendTail(row, tail, std::move(completion));
}

void RequestManager::requestApplyToRefundWithDic(const std::map<std::string, std::string>& fields,
                                                 Completion completion) {
    const RequestRow& row = RequestTable::row("requestApplyToRefundWithDic:completion:");
    HttpRequest request;
    request.method = "POST";
    request.url = RequestEncoder::address(AppConfig::baseUrl(), row, {});
    // The fields go in the map's sorted key order, with the values as given; the form encoding
    // escapes them on the wire.
    request.form.assign(fields.begin(), fields.end());
    send(row, std::move(request), std::move(completion));
}

void RequestManager::requestRefundOrdersWithType(const Text& type, const Text& pageNo, const Text& pageSize,
                                                 Completion completion) {
    // type, pageNo and pageSize fill the row's keys in this order.
    sendRow("requestRefundOrdersWithType:pageNo:pageSize:completion:", {type, pageNo, pageSize},
            std::move(completion));
}

void RequestManager::requestShareCouponInfoCompletion(Completion completion) {
    sendRow("requestShareCouponInfoCompletion:", {}, std::move(completion));
}

// Home, channels, shop home, promotions and customer-service records.

void RequestManager::requestHomeFloorLatitude(float latitude, float longitude, Completion completion) {
    // Both coordinates are floats, written by formatFloat.
    sendRow("requestHomeFloorLatitude:longitude:Completion:", {latitude, longitude}, std::move(completion));
}

void RequestManager::requestRecommendLatitude(float latitude, float longitude, const Text& pageNo,
                                              const Text& pageSize, Completion completion) {
    sendRow("requestRecommendLatitude:longitude:pageNo:pageSize:Completion:",
            {latitude, longitude, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestChannelLatitude(float latitude, float longitude, const Text& pageNo,
                                            const Text& pageSize, const Text& channelId,
                                            Completion completion) {
    // channelId goes third, ahead of pageNo and pageSize, which differs from the parameter order;
    // the row's keys take the values in the order written here.
    sendRow("requestChannelLatitude:longitude:pageNo:pageSize:channelId:Completion:",
            {latitude, longitude, channelId, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestPromotionLatitude(float latitude, float longitude, const Text& pageNo,
                                              const Text& pageSize, const Text& promotionId,
                                              Completion completion) {
    // promotionId goes third, ahead of pageNo and pageSize, as in requestChannelLatitude.
    sendRow("requestPromotionLatitude:longitude:pageNo:pageSize:promotionId:Completion:",
            {latitude, longitude, promotionId, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestSearchNearbyPruductLatitude(float latitude, float longitude, const Text& pageNo,
                                                        const Text& pageSize, const Text& keyword,
                                                        const Text& sortFieldName, const Text& sortType,
                                                        Completion completion) {
    // The seven values fill the row's keys in parameter order, with both coordinates first.
    sendRow(
        "requestSearchNearbyPruductLatitude:longitude:pageNo:pageSize:keyword:sortFieldName:sortType:"
        "Completion:",
        {latitude, longitude, pageNo, pageSize, keyword, sortFieldName, sortType}, std::move(completion));
}

void RequestManager::requestMerchantsHomeByOutletId(const Text& outletId, Completion completion) {
    sendRow("requestMerchantsHomeByOutletId:completion:", {outletId}, std::move(completion));
}

void RequestManager::requestMerchantsHomeMoreByOutletId(const Text& outletId, const Text& pageNo,
                                                        const Text& pageSize, Completion completion) {
    sendRow("requestMerchantsHomeMoreByOutletId:pageNo:pageSize:completion:", {outletId, pageNo, pageSize},
            std::move(completion));
}

void RequestManager::requestMerchantsHomePromotionByOutletId(const Text& outletId, const Text& pageNo,
                                                             const Text& pageSize, Completion completion) {
    sendRow("requestMerchantsHomePromotionByOutletId:pageNo:pageSize:completion:",
            {outletId, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestAdvImageWithAppVersion(const Text& appVersion, const Text& deviceType,
                                                   const Text& deviceName, const Text& provinceName,
                                                   const Text& cityName, const Text& districtName,
                                                   float longitude, float latitude, Completion completion) {
    // longitude comes before latitude here, as in the parameter list.
    sendRow(
        "requestAdvImageWithAppVersion:deviceType:deviceName:provinceName:cityName:districtName:longitude:"
        "latitude:completion:",
        {appVersion, deviceType, deviceName, provinceName, cityName, districtName, longitude, latitude},
        std::move(completion));
}

void RequestManager::requestChannelFloorLatitude(float latitude, float longitude, const Text& channelId,
                                                 Completion completion) {
    // channelId follows the two coordinates and fills the third key.
    sendRow("requestChannelFloorLatitude:longitude:channelId:Completion:", {latitude, longitude, channelId},
            std::move(completion));
}

void RequestManager::requestChannelOutletPageLatitude(float latitude, float longitude, const Text& channelId,
                                                      const Text& pageNo, const Text& pageSize,
                                                      Completion completion) {
    // The values keep the parameter order: coordinates, then channelId, then pageNo and pageSize.
    sendRow("requestChannelOutletPageLatitude:longitude:channelId:pageNo:pageSize:Completion:",
            {latitude, longitude, channelId, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestConfirmCompleteWithOrderNo(const Text& orderNo, const Text& outletId,
                                                       Completion completion) {
    sendRow("requestConfirmCompleteWithOrderNo:outletId:completion:", {orderNo, outletId},
            std::move(completion));
}

void RequestManager::requestSeckillCompleteWithLatitude(float latitude, float longitude, const Text& pageNo,
                                                        const Text& pageSize, const Text& timeId,
                                                        Completion completion) {
    sendRow("requestSeckillCompleteWithLatitude:longitude:pageNo:pageSize:timeId:Completion:",
            {latitude, longitude, pageNo, pageSize, timeId}, std::move(completion));
}

void RequestManager::requestO2ONearbyCouponsWithLatitude(double latitude, double longitude,
                                                         const Text& pageNo, const Text& pageSize,
                                                         Completion completion) {
    // These coordinates are doubles, so numberDescription writes them instead of formatFloat.
    sendRow("requestO2ONearbyCouponsWithLatitude:longitude:pageNo:pageSize:Completion:",
            {latitude, longitude, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestO2ONearbyShopsByCouponNo(const Text& couponNo, double latitude, double longitude,
                                                     const Text& pageNo, const Text& pageSize,
                                                     Completion completion) {
    // couponNo comes first and the double coordinates follow it.
    sendRow("requestO2ONearbyShopsByCouponNo:Latitude:longitude:pageNo:pageSize:Completion:",
            {couponNo, latitude, longitude, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestIfMerchantsHomeExistByOutletId(const Text& outletId, Completion completion) {
    sendRow("requestIfMerchantsHomeExistByOutletId:completion:", {outletId}, std::move(completion));
}

void RequestManager::requestXnKeFuMessageByPageNo(const Text& pageNo, const Text& pageSize,
                                                  Completion completion) {
    // Only the paging values are sent.
    sendRow("requestXnKeFuMessageByPageNo:pageSize:Completion:", {pageNo, pageSize}, std::move(completion));
}

void RequestManager::delRecordXnKeFuMessageByMessageId(const Text& messageId, Completion completion) {
    sendRow("delRecordXnKeFuMessageByMessageId:Completion:", {messageId}, std::move(completion));
}

void RequestManager::addRecordXnKeFuMessageByShopId(const Text& shopId, const Text& xnSettingId,
                                                    Completion completion) {
    // shopId and xnSettingId fill the first two keys.
    sendRow("addRecordXnKeFuMessageByShopId:xnSettingId:Completion:", {shopId, xnSettingId},
            std::move(completion));
}

void RequestManager::requestNearbyLimitBuyProductByLatitude(float latitude, float longitude,
                                                            const Text& pageNo, const Text& pageSize,
                                                            Completion completion) {
    sendRow("requestNearbyLimitBuyProductByLatitude:longitude:pageNo:pageSize:Completion:",
            {latitude, longitude, pageNo, pageSize}, std::move(completion));
}

void RequestManager::requestShopLimitBuyProductByShopId(const Text& shopId, const Text& pageNo,
                                                        const Text& pageSize, Completion completion) {
    sendRow("requestShopLimitBuyProductByShopId:pageNo:pageSize:Completion:", {shopId, pageNo, pageSize},
            std::move(completion));
}

void RequestManager::requestSellerCollectionByLatitude(float latitude, float longitude, const Text& collectNo,
                                                       const Text& currentCollectNo,
                                                       ErrorFirstCompletion completion) {
    // collectNo and currentCollectNo go before the coordinates, unlike the parameter order.
    sendRow("requestSellerCollectionByLatitude:longitude:collectNo:currentCollectNo:completion:",
            {collectNo, currentCollectNo, latitude, longitude},
            Completion([completion = std::move(completion)](const nlohmann::json& reply,
                                                            const std::optional<Error>& error) {
                // Adapts the error-first completion: the handler's (reply, error) is passed on as
                // (error, reply).
                completion(error, reply);
            }));
}

}  // namespace vomo
