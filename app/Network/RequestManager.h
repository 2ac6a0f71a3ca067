#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Network/MallCompletions.h"
#include "app/Network/RequestEncoder.h"
#include "app/Network/RequestRow.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/JsonView.h"

namespace platform::net {
class HttpClient;
struct HttpRequest;
}  // namespace platform::net

namespace vomo {

class QKB2CClassifyModel;
class QKB2CCollectionModel;
class QKB2CCommentModel;
class QKB2CGoodsDetailModel;
class QKB2CGoodsModel;
class QKB2CRecommendGoodsModel;
class QKB2CSearchGoodsModel;
class QKB2CRemoteServerSettingModel;
class QKB2CAddrListModel;
class QKB2CAddrModel;
class QKB2CCouponModel;
class QKB2COrderModel;
class QKB2CPayTypeModel;
class QKB2CLogisticsDetailModel;

/// A text argument of a request; nil (absent) is sent as "(null)" unless the request says otherwise.
using Text = std::optional<std::string>;

/// The reply (a JSON object, or null for none) and the error (none on success).
using Completion =
    std::function<void(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error)>;
/// The same, the reply read through a view (platform/foundation/JsonView.h) that is valid during the call:
/// the list screens map their records straight from the faster parser's document this way.
using ViewCompletion = std::function<void(platform::foundation::JsonView reply,
                                          const std::optional<platform::foundation::Error>& error)>;
/// The same two values, the error first (the category collection).
using ErrorFirstCompletion =
    std::function<void(const std::optional<platform::foundation::Error>& error, const nlohmann::json& reply)>;

/// The client of the local-delivery back end. Every screen that talks to the back end owns one (made with
/// `manager()`); it owns its own HTTP client, whose requests run on the client's worker thread.
///
/// A request method forms one HTTP request from its row of the request table and its arguments, sends it
/// and calls its completion once, on the main loop: (reply, nil) for any parsed JSON object whatever its
/// "code" says, (nil, nil) when there is no reply text or (for rows so marked) the reply is "null",
/// (nil, error) for a transport failure, a timeout, a status outside 200-299 or a reply that does not parse.
///
/// `cancel()` ends every request still running: their completions are not called (except for rows marked
/// cancel reported, which get the cancel error). Destroying the manager cancels its requests and calls
/// none of their completions.
class RequestManager {
  public:
    /// A new manager; nothing is shared between screens.
    static std::shared_ptr<RequestManager> manager();

    RequestManager();
    ~RequestManager();
    RequestManager(const RequestManager&) = delete;
    RequestManager& operator=(const RequestManager&) = delete;

    /// Cancels every queued or running request of this manager.
    void cancel();

    /// The HTTP client this manager sends through.
    platform::net::HttpClient& httpClient() { return *manager_; }

    /// The text appended to every request's User-Agent.
    static constexpr const char* kUserAgentSuffix = "BrowserMatch \"^iOS/8\\.\" nokeepalive";

    // Account, cities, shops, goods and cart.
    void requestGetUserInfoCompletion(Completion completion);
    void requestGetSupportCitiesCompletion(Completion completion);
    void requestMerchantsByCity(const Text& city, float latitude, float longitude, const Text& pageNo,
                                const Text& pageSize, Completion completion);
    void requestMerchantsCateByOutletId(const Text& outletId, Completion completion);
    /// The goods of one category (log name "requestMerchantsSearchGoodsBycateNo").
    void requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo(
        const Text& outletId, const Text& pageNo, const Text& pageSize, const Text& cateNo,
        const Text& queryWord, const Text& sortFieldName, const Text& sortType, Completion completion);
    void requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo(
        const Text& outletId, const Text& pageNo, const Text& pageSize, const Text& cateNo,
        const Text& queryWord, const Text& sortFieldName, const Text& sortType, ViewCompletion completion);
    /// The goods matching a search word (log name "requestMerchantsSearchGoodsBykeyword").
    void requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword(const Text& outletId, const Text& pageNo,
                                                                    const Text& pageSize, const Text& keyword,
                                                                    const Text& sortFieldName,
                                                                    const Text& sortType,
                                                                    Completion completion);
    void requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword(const Text& outletId, const Text& pageNo,
                                                                    const Text& pageSize, const Text& keyword,
                                                                    const Text& sortFieldName,
                                                                    const Text& sortType,
                                                                    ViewCompletion completion);
    void requestMerchantsGoodsByOutletId(const Text& outletId, const Text& pageNo, const Text& pageSize,
                                         const Text& queryWord, const Text& sortFieldName,
                                         const Text& sortType, Completion completion);
    void requestMerchantsGoodsByOutletId(const Text& outletId, const Text& pageNo, const Text& pageSize,
                                         const Text& queryWord, const Text& sortFieldName,
                                         const Text& sortType, ViewCompletion completion);
    void requestGoodsDetailBySkuNo(const Text& skuNo, Completion completion);
    void requestAddToCartByProdNo(const Text& prodNo, const Text& picUrl, const Text& number,
                                  const Text& sellType, Completion completion);
    void requestCartCompletionByLatitude(float latitude, float longitude, Completion completion);
    void requestSelectCartGoodsByProdsNo(const Text& prodsNo, const Text& outletNo, Completion completion);
    void requestReviseCartGoodsNumByCheckProdsNo(const Text& checkProdsNo, const Text& prodNo, long number,
                                                 const Text& outletNo, const Text& sellType,
                                                 Completion completion);
    void requestDeleteCartOneGoodsByProdsNo(const Text& prodsNo, const Text& selectedProdNo,
                                            const Text& outletNo, Completion completion);
    void requestDeleteCartMultipleGoodsByProdsNo(const Text& prodsNo, Completion completion);
    /// Reports every failure, a cancel included.
    void requestSetDeliveryTypeByDeliveryType(const Text& deliveryType, const Text& orderNo,
                                              Completion completion);

    // Addresses, checkout, coupons and orders.
    void requestUserAddressListsCompletion(Completion completion);
    void requestUserAddressListsCompletion(ViewCompletion completion);
    void requestUserAddressListsWithShopId(const Text& shopId, Completion completion);
    void requestUserAddressListsWithShopId(const Text& shopId, ViewCompletion completion);
    void requestProvinceCompletion(Completion completion);
    void requestCitiesWithprovinceNo(const Text& provinceNo, Completion completion);
    void requestDistrictWithCityNo(const Text& cityNo, Completion completion);
    void requestAddNewAddressByProvince(const Text& province, const Text& city, const Text& district,
                                        const Text& address, const Text& name, const Text& phone,
                                        float latitude, float longitude, Completion completion);
    void requestDeleteAddressWithAddressNo(const Text& addressNo, Completion completion);
    /// `isDefault` is not sent.
    void requestEditAddressByAddressNo(const Text& addressNo, const Text& province, const Text& city,
                                       const Text& district, const Text& address, const Text& name,
                                       const Text& phone, const Text& isDefault, float latitude,
                                       float longitude, Completion completion);
    void requestSetDefaultAddressWithAddressNo(const Text& addressNo, Completion completion);
    void requestOrderConfirmWithOutletId(const Text& outletId, Completion completion);
    void requestCouponsForOrderWithCouponType(const Text& couponType, const Text& orderAmount,
                                              Completion completion);
    void requestUseCouponByCouponNo(const Text& couponNo, const Text& couponName, const Text& couponsType,
                                    const Text& faceValue, const Text& schemeNo, const Text& couponValue,
                                    Completion completion);
    void requestCancelUseCouponByCouponNo(const Text& couponNo, Completion completion);
    void requestCouponsWithCouponState(const Text& couponState, const Text& page, const Text& size,
                                       Completion completion);
    /// Posts the form "data" (22 members; absent texts empty) and "tavikCode". `streetName` and
    /// `detailAddress` are not sent.
    void requestCommitOrderByCouponNo(const Text& couponNo, const Text& outletId, const Text& organId,
                                      const Text& addressNo, const Text& deliveryType,
                                      const Text& deliveryTime, const Text& contactName,
                                      const Text& cellphone, const Text& paymentType,
                                      const Text& buyerMessage, const Text& address, const Text& isDefault,
                                      const Text& province, const Text& provinceName, const Text& city,
                                      const Text& cityName, const Text& district, const Text& districtName,
                                      const Text& streetName, const Text& detailAddress, float latitude,
                                      float longitude, const Text& serviceTimeText, const Text& isLifeService,
                                      Completion completion);
    /// The data's first key is the text of `paramName`.
    void requestOrdersWithParamName(const Text& paramName, const Text& paramValue, const Text& page,
                                    const Text& size, Completion completion);
    void requestCancelOrdersWithOrderNo(const Text& orderNo, const Text& cancelReason, const Text& remark,
                                        Completion completion);
    void requestOrdersDetailWithOrderNo(const Text& orderNo, Completion completion);

    // Payment, logout, coupon activation and refunds.
    void requestConfirmReceiptWithOrderNo(const Text& orderNo, Completion completion);
    void requestMelaWXPayWith(const Text& orderNo, Completion completion);
    void requestMelaAlipayWith(const Text& orderNo, Completion completion);
    void requestUnionPayWith(const Text& orderNo, Completion completion);
    void requestLogoutCompletion(Completion completion);
    /// `paramName` "distributeNo" claims a nearby coupon, "couponsNo" activates a code. Any other name sends
    /// nothing and reports an unsupported-address error.
    void requestActivateCouponWithDistributeNoOrCouponNo(const Text& distributeNoOrCouponNo,
                                                         const Text& schemeNo, const Text& paramName,
                                                         Completion completion);
    /// Posts `fields` as they are.
    void requestApplyToRefundWithDic(const std::map<std::string, std::string>& fields, Completion completion);
    void requestRefundOrdersWithType(const Text& type, const Text& pageNo, const Text& pageSize,
                                     Completion completion);
    void requestShareCouponInfoCompletion(Completion completion);

    // Home, channels, shop home, promotions and customer-service records.
    void requestHomeFloorLatitude(float latitude, float longitude, Completion completion);
    void requestRecommendLatitude(float latitude, float longitude, const Text& pageNo, const Text& pageSize,
                                  Completion completion);
    void requestChannelLatitude(float latitude, float longitude, const Text& pageNo, const Text& pageSize,
                                const Text& channelId, Completion completion);
    void requestPromotionLatitude(float latitude, float longitude, const Text& pageNo, const Text& pageSize,
                                  const Text& promotionId, Completion completion);
    void requestSearchNearbyPruductLatitude(float latitude, float longitude, const Text& pageNo,
                                            const Text& pageSize, const Text& keyword,
                                            const Text& sortFieldName, const Text& sortType,
                                            Completion completion);
    void requestMerchantsHomeByOutletId(const Text& outletId, Completion completion);
    void requestMerchantsHomeMoreByOutletId(const Text& outletId, const Text& pageNo, const Text& pageSize,
                                            Completion completion);
    void requestMerchantsHomePromotionByOutletId(const Text& outletId, const Text& pageNo,
                                                 const Text& pageSize, Completion completion);
    /// Sends longitude before latitude, as its arguments come.
    void requestAdvImageWithAppVersion(const Text& appVersion, const Text& deviceType, const Text& deviceName,
                                       const Text& provinceName, const Text& cityName,
                                       const Text& districtName, float longitude, float latitude,
                                       Completion completion);
    void requestChannelFloorLatitude(float latitude, float longitude, const Text& channelId,
                                     Completion completion);
    void requestChannelOutletPageLatitude(float latitude, float longitude, const Text& channelId,
                                          const Text& pageNo, const Text& pageSize, Completion completion);
    void requestConfirmCompleteWithOrderNo(const Text& orderNo, const Text& outletId, Completion completion);
    void requestSeckillCompleteWithLatitude(float latitude, float longitude, const Text& pageNo,
                                            const Text& pageSize, const Text& timeId, Completion completion);
    /// Coordinates are double-precision numbers in a form.
    void requestO2ONearbyCouponsWithLatitude(double latitude, double longitude, const Text& pageNo,
                                             const Text& pageSize, Completion completion);
    void requestO2ONearbyShopsByCouponNo(const Text& couponNo, double latitude, double longitude,
                                         const Text& pageNo, const Text& pageSize, Completion completion);
    void requestIfMerchantsHomeExistByOutletId(const Text& outletId, Completion completion);
    void requestXnKeFuMessageByPageNo(const Text& pageNo, const Text& pageSize, Completion completion);
    void delRecordXnKeFuMessageByMessageId(const Text& messageId, Completion completion);
    void addRecordXnKeFuMessageByShopId(const Text& shopId, const Text& xnSettingId, Completion completion);
    void requestNearbyLimitBuyProductByLatitude(float latitude, float longitude, const Text& pageNo,
                                                const Text& pageSize, Completion completion);
    void requestShopLimitBuyProductByShopId(const Text& shopId, const Text& pageNo, const Text& pageSize,
                                            Completion completion);
    /// The completion takes the error first.
    void requestSellerCollectionByLatitude(float latitude, float longitude, const Text& collectNo,
                                           const Text& currentCollectNo, ErrorFirstCompletion completion);

    // The mall back end (defined in app/Mall/RequestManagerMall.cpp). Each reports through its completion
    // shape (app/Network/MallCompletions.h) at most once, on the main loop, and never after a cancel.

    /// The mall's version information for system type 1, whatever it says.
    void requestCheckVersionCompletion(MallReplyErrorCompletion completion);
    /// The logged-in member as the mall sees him, whatever the reply says.
    void requestQKB2CCheckUserLoginCompletion(MallReplyErrorCompletion completion);
    /// Carries the sign-on login over to the mall: sets this manager's "Cookie" header from the session
    /// cookies saved at login (for every later request of this manager), then visits the sign-on success
    /// page.
    void requestO2OWebLoginToB2cCompletion(MallReplyErrorCompletion completion);
    /// The mall's picture base and app version, as one record; a failed `result` shows its `message`.
    void requestImagePathCompletion(MallRecordsErrorCompletion<QKB2CRemoteServerSettingModel> completion);
    /// The goods detail of the commodity of product `prodNo` (sent as it is). A passed `result` gives no
    /// records and the reply, from which a screen builds `QKB2CGoodsDetailModel`; a failed one an empty
    /// list and no reply.
    void requestGoodsDetailWithProductNo(
        const Text& prodNo,
        MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsDetailModel>> completion);
    /// The mall home page; a screen builds `QKB2CHomeDataModel` from the reply. A `code` other than "200"
    /// gives (nil, nil).
    void requestQKB2CHomePageDataCompletion(MallReplyErrorCompletion completion);
    /// One page of recommended goods, for `QKB2CHomeRecommendModel`; a page past the end ("null") gives
    /// (nil, nil).
    void requestGuessYouLikeByPageNo(long pageNo, long pageSize, MallReplyErrorCompletion completion);
    /// The top categories with their sub-categories; a failed `result` shows its `message`.
    void requestClassifyDataCompletion(MallRecordsErrorCompletion<QKB2CClassifyModel> completion);
    /// One page of the goods of sub-category `classifyNo` (sent as it is), newest first; a failed `result`
    /// shows its `message`.
    void requestGoodsCategoryWithClassifyNo(
        const Text& classifyNo, long pageNo,
        MallReplyRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion);
    /// One page of the goods matching `keyword` (escaped twice); a failed `result` shows nothing.
    void requestSearchGoodsWithKeyword(
        const Text& keyword, long pageNo,
        MallRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion);
    /// As the keyword search, in the order of `prodSortField` (sent as it is); a failed `result` shows its
    /// `message`, and a transport failure gives (nil, error).
    void requestSearchCommoByOrderCompletionWithQueryWord(
        const Text& queryWord, const Text& prodSortField, long pageNo,
        MallRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion);

    /// A page of the comments on the commodity of `prodNo` in comment state `state` (both sent as they are).
    /// A failed `result` gives (nil, nil, reply), a transport failure (nil, error, nil).
    void requestGoodsCommentsWithPageNo(long pageNo, const Text& prodNo, const Text& state,
                                        MallRecordsErrorReplyCompletion<QKB2CCommentModel> completion);
    /// The numbers of the commodity's comments by kind, for a screen to read from the reply: every parsed
    /// reply gives (empty, nil, reply).
    void requestGoodsCommentsCountWithProNo(const Text& prodNo,
                                            MallRecordsErrorReplyCompletion<QKB2CCommentModel> completion);
    /// The stock of product `productNo`, for a screen to read from the reply: every parsed reply gives
    /// (empty, nil, reply).
    void requestStoreWithProductNo(
        const Text& productNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsModel>> completion);
    /// The commodities recommended with product `productNo`; a passed `result` gives (records, nil, nil).
    void requestRecommendGoodsWithProductNo(
        const Text& productNo,
        MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CRecommendGoodsModel>> completion);
    /// A page of the member's favourites.
    void requestMyCollectionWithpageNo(
        long pageNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CCollectionModel>> completion);
    /// Adds product `prodNo` of commodity `commodityId` to the favourites; the records are the entries the
    /// reply lists under `pageFinde`.
    void requestAddToCollectionWithProdNo(
        const Text& prodNo, const Text& commodityId,
        MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CCollectionModel>> completion);
    /// Removes favourite entry `collectionId` (a list entry's `collectionID` or a detail's `collectId`);
    /// every parsed reply gives (empty, nil, reply).
    void requestCancelCollectionWithCollectionID(
        const Text& collectionId,
        MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CCollectionModel>> completion);
    /// A mall shop's home; a screen builds `QKB2CShopHomeDataModel` from the reply. A `code` other than
    /// "200" gives (nil, nil).
    void requestShopHomeWithShopId(const Text& shopId, MallReplyErrorCompletion completion);
    /// A mall shop's category tree, for `QKB2CShopHomeClassifyModel`; a `code` other than "200" gives
    /// (nil, nil).
    void requestShopHomeClassifyWithShopId(const Text& shopId, MallReplyErrorCompletion completion);
    /// A page of a mall shop's goods matching `keyword` (escaped twice) in category `catNo`, in the order of
    /// `sortKey`; an absent keyword or category is sent empty. A reply without `code` gives (empty, nil), a
    /// transport failure (nil, error).
    void requestShopHomeSearchCommoByOrderCompletionWithShopId(
        const Text& shopId, const Text& keyword, const Text& catNo, const Text& sortKey, long pageNo,
        long pageSize, MallRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion);
    /// The mall's regions with their provinces, for `QKB2CAddresRegionModel`; a `code` other than "200"
    /// gives (nil, nil).
    void requestB2CGEOAreaCompletion(MallReplyErrorCompletion completion);
    /// A page of the mall's shops in a province (`provinceName` escaped once), for `QKB2CShopCollectModel`;
    /// a `code` other than "200" gives (nil, nil).
    void requestB2CShopListWithProvinceCode(const Text& provinceCode, const Text& provinceName, long pageNo,
                                            long pageSize, MallReplyErrorCompletion completion);
    // The mall address book (defined in app/Mall/RequestManagerMallAddress.cpp).

    /// The provinces; `isFresh` is not sent.
    void requestShippingAddrProvinceCompletionWithisFresh(
        const Text& isFresh, MallRecordsErrorCompletion<QKB2CAddrModel> completion);
    /// The cities of province `provinceNo` (a province's `serialNum`); both values go as they are.
    void requestShippingAddrCityWithProvinceWithisFresh(
        const Text& isFresh, const Text& provinceNo,
        MallRecordsErrorReplyCompletion<QKB2CAddrModel> completion);
    /// The districts of city `cityNo` (a city's `serialNum`); both values go as they are.
    void requestShippingAddrDistrictWithCityNoWithisFresh(
        const Text& isFresh, const Text& cityNo, MallRecordsErrorReplyCompletion<QKB2CAddrModel> completion);
    /// The member's addresses; `isFresh` is not sent.
    void requestShippingAddrListCompletionWithisFresh(
        const Text& isFresh, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    /// Adds an address: the name, the area names and the street escaped twice, the rest as they are. A passed
    /// `result` gives the one saved record.
    void requestAddNewShippingAddrWithRealName(
        const Text& realName, const Text& TelephoneNo, const Text& cellPhone, const Text& Email,
        const Text& provinceCode, const Text& provinceName, const Text& cityCode, const Text& cityName,
        const Text& districtCode, const Text& districtName, const Text& addressM, const Text& zipCodeM,
        MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    /// Revises address `addressNo` as the add request sends it, with `isDefault` last.
    void requestReviseShippingAddrWithAddressNo(
        const Text& addressNo, const Text& isDefault, const Text& realName, const Text& TelephoneNo,
        const Text& cellPhone, const Text& Email, const Text& provinceCode, const Text& provinceName,
        const Text& cityCode, const Text& cityName, const Text& districtCode, const Text& districtName,
        const Text& addressM, const Text& zipCodeM,
        MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    void requestSetDefaultAddrWithAddresNo(const Text& addressNo, MallErrorReplyCompletion completion);
    void requestDeleteAddrWithAddresNo(const Text& addressNo, MallErrorReplyCompletion completion);
    /// The default consignee of order `orderNo`, with the order's fees: always one record on a passed test.
    void requestGetUserDefaultConsigAddresCompletionWith(
        const Text& orderNo, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    /// The consignee of order `orderNo` after the shopper revised it, with the delivery choices: one record.
    void requestGetConsignerAddressAfterReviseWith(
        const Text& orderNo, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    /// The default consignee of order `orderNo` at the payment-way step: one record.
    void requestGetUserDefaultConsigAddresAtSelectPayWayWith(
        const Text& orderNo, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    /// The pick-up points, as the reply's dictionaries.
    void requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion(
        MallRecordsErrorReplyCompletion<nlohmann::json> completion);
    /// Sends nothing and never calls `completion`: the order's address is saved by the checkout's own
    /// address request.
    void requestSaveOrderDeliveryAddressCompletion(MallReplyErrorCompletion completion);

    // The mall cart (defined in app/Mall/RequestManagerMallCart.cpp). Every value goes as it is; the cart
    // replies come split into all goods, the other goods and the fresh seafood (one record in two lists),
    // with the cart dictionary carrying the reply's `code`.

    void requestShoppingCartByFoodType(const Text& foodType,
                                       MallCartCompletion<std::shared_ptr<QKB2CGoodsModel>> completion);
    void requestShoppingCartGoodsStatusWith(const Text& checkProds, const Text& addOrReductProdNO,
                                            const Text& productCount,
                                            MallCartCompletion<std::shared_ptr<QKB2CGoodsModel>> completion);
    /// On a passed test the third argument is the reply's order data with the reply's `code`.
    void requestAddToShoppingCartWith(
        const Text& prodNo, const Text& productCount, const Text& sellType,
        MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsModel>> completion);
    /// Sends `prodNo` only when `deleteProds` is not the empty text.
    void requestDeleteShoppingCartGoodsWithCheckedProds(
        const Text& checkedProds, const Text& deleteProds,
        MallCartCompletion<std::shared_ptr<QKB2CGoodsModel>> completion);

    // The mall checkout, coupons and promotions (defined in app/Mall/RequestManagerMallCheckout.cpp). The
    // (error, reply) requests hand a failed test on as a passed one: the caller reads `result`.

    void requestBuyGoodsImmediatelyWithProductNo(const Text& prodNo, const Text& number,
                                                 MallErrorReplyCompletion completion);
    void requestConfirmOrderWith(const Text& prods, MallErrorReplyCompletion completion);
    void requestConfirmOrderAgainWithOrderNo(const Text& orderNo, MallErrorReplyCompletion completion);
    /// The title and detail escaped once; the list is always empty.
    void requestSaveOrderInvoiceWithOrderNo(const Text& orderNo, const Text& useInvoice,
                                            const Text& invoiceType, const Text& invoiceTitleType,
                                            const Text& invoiceTitle, const Text& invoiceDetail,
                                            MallRecordsErrorReplyCompletion<nlohmann::json> completion);
    /// The name, area names and street escaped twice; one record from `orderAddress` with the reply's
    /// top-level fees.
    void requestSaveOrderAddrWithaddressNo(const Text& addressNo, const Text& orderNo, const Text& realName,
                                           const Text& telephone, const Text& cellphone, const Text& province,
                                           const Text& city, const Text& district, const Text& address,
                                           const Text& zipcode,
                                           MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion);
    /// Every text escaped twice; delivery "3" sends no name or phone; the date goes last as `deliveryData`.
    /// The orders come from the reply's `pageFinde`.
    void requestSaveOrderDistributionWithOrderNo(const Text& orderNo, const Text& name, const Text& phone,
                                                 const Text& deliveryId, const Text& deliveryDate,
                                                 const Text& deliveryTime, const Text& deliveryAddress,
                                                 MallRecordsErrorReplyCompletion<QKB2COrderModel> completion);
    /// The pay types come from the reply's `pageFinde`.
    void requestSaveOrderPayWithOrderNo(const Text& orderNo, const Text& channelId,
                                        MallRecordsErrorReplyCompletion<QKB2CPayTypeModel> completion);
    /// The message escaped once; the list is always empty.
    void requestCommitOrderWith(const Text& orderNo, const Text& buyerMessage,
                                MallRecordsErrorReplyCompletion<nlohmann::json> completion);
    /// `pageNo` goes before `menuIndex`; the coupons come from `pageData`.`rows`.
    void requestMyCouponsWith(const Text& menuIndex, long pageNo,
                              MallRecordsErrorReplyCompletion<QKB2CCouponModel> completion);
    /// The code escaped once.
    void requestActivateCouponsWithCouponNo(const Text& couponNo, MallErrorReplyCompletion completion);
    /// `couponsNo` first, then `orderNo`.
    void requestSelectedCouponsWithOrderNo(const Text& orderNo, const Text& couponNo,
                                           MallErrorReplyCompletion completion);
    /// `couponsNo` first, then `orderNo`.
    void requestDelCouponsWithOrderNo(const Text& orderNo, const Text& couponNo,
                                      MallErrorReplyCompletion completion);
    void requestB2CCancelActivityWithOrderNo(const Text& orderNo, MallErrorReplyCompletion completion);
    void requestB2CSelectedActivityForOrderWithOrderNo(const Text& orderNo, const Text& activityNo,
                                                       const Text& districtNo,
                                                       MallErrorReplyCompletion completion);

    // The mall order after checkout: payment, the member's orders, after-sales and feedback (defined in
    // app/Mall/RequestManagerMallOrder.cpp). Values go as they are unless said otherwise.

    /// The goods of the order's `orderData`.`orderItems`; on a passed test the third argument is the order
    /// data (a copy of `orderData` with the reply's `code`), on a failed one the whole reply.
    void requestWaitToPayOrderDetailWithOrderNo(
        const Text& orderNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsModel>> completion);
    /// The submissions to Alipay (channel 2), WeChat Pay (7) and UnionPay (1) start no payment: the caller
    /// reads `result` and hands the reply to the service.
    void requestMelaB2CAlipayWith(const Text& orders, MallErrorReplyCompletion completion);
    void requestMelaB2CWXPayWith(const Text& orders, MallErrorReplyCompletion completion);
    void requestQKB2CUnionPayWith(const Text& orders, MallErrorReplyCompletion completion);
    /// The orders of `pageFinder`.`rows`; the paging stays in the reply.
    void requestPersonalOrderListWithPageNo(long pageNo, const Text& orderStates,
                                            MallRecordsErrorReplyCompletion<QKB2COrderModel> completion);
    void requestB2COrderDetailWithOrderNo(const Text& orderNo, MallErrorReplyCompletion completion);
    /// The list is always empty; a reason a URL cannot carry as it is fails unsent.
    void requestCancelOrderWith(const Text& orderNo, const Text& reason,
                                MallRecordsErrorReplyCompletion<nlohmann::json> completion);
    /// The list is always empty.
    void requestDeleteOrderWith(const Text& orderNo,
                                MallRecordsErrorReplyCompletion<nlohmann::json> completion);
    void requestQKB2CConfirmReceiptWithOrderNo(const Text& orderNo, MallErrorReplyCompletion completion);
    /// The steps of `express`.`expressDetailVoList`; the part is the whole reply.
    void requestLookLogisticsDetailWithPageNo(
        long orderNo, MallRecordsPartErrorCompletion<QKB2CLogisticsDetailModel> completion);
    /// A form post; the description escaped once inside the form. A nil value fails unsent.
    void requestAftersalesWithOrderNo(const Text& orderNo, const Text& prodNo, const Text& problemType,
                                      const Text& afterSaleType, const Text& hasInvoice,
                                      const Text& problemDescribe, const Text& prodPic,
                                      MallErrorReplyCompletion completion);
    /// A form post whose `userId` goes empty (the argument is not sent); only a "text/html" reply is taken,
    /// for this request alone. A nil value fails unsent.
    void requestFeedbackWithUserID(const Text& userId, const Text& content, const Text& appPlat,
                                   const Text& appVersion, MallErrorReplyCompletion completion);

  private:
    /// Who gets a request's reply: a completion that reads nlohmann's tree, or one that reads a view.
    struct ReplyCompletion {
        ReplyCompletion(Completion completion) : tree(std::move(completion)) {}
        ReplyCompletion(ViewCompletion completion) : view(std::move(completion)) {}
        Completion tree;
        ViewCompletion view;
    };

    /// Forms the request of `row` from `arguments` (the address with its tail and the device code where
    /// the row says, or the form of a form post), logs it and sends it.
    void sendRow(const RequestRow& row, const std::vector<RequestArgument>& arguments,
                 ReplyCompletion completion);
    void sendRow(const std::string& selector, const std::vector<RequestArgument>& arguments,
                 ReplyCompletion completion);
    /// Sends a GET of `row` whose escaped tail is written out by the caller.
    void sendTail(const RequestRow& row, const std::string& escapedTail, ReplyCompletion completion);
    /// Sends an already formed request of `row` and handles its reply by the row's markers.
    void send(const RequestRow& row, platform::net::HttpRequest request, ReplyCompletion completion);

    std::unique_ptr<platform::net::HttpClient> manager_;
};

}  // namespace vomo
