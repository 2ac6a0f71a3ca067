/*
 * Appends the checkout rows: buying goods now, confirming a trade, saving an order's invoice,
 * address, delivery and pay channel, committing the order, and the coupon and promotion requests.
 * A local helper fills the method, path, query and shape, and it sets each row's test to
 * MallTest::Result, so `read` passes a reply only when its 'result' reads as true. Rows then
 * override names, record sources and log bits before they are pushed. Non-fixed query keys take
 * the caller's arguments in the order they are listed.
 */
#include "app/Mall/MallCheckoutRows.h"

#include <string>

namespace vomo {

namespace {

// The shape defaults to ErrorReply; rows that hand back records pass RecordsErrorReply instead.
MallRequestRow mallCheckoutRow(std::string method, std::string path, std::vector<MallQueryKey> query,
                               MallShape shape = MallShape::ErrorReply) {
    MallRequestRow row;
    row.method = std::move(method);
    row.path = std::move(path);
    row.query = std::move(query);
    row.test = MallTest::Result;
    row.shape = shape;
    return row;
}

}  // namespace

// Rows are appended after whatever `rows` already holds; nothing is removed or checked for
// duplicates.
void MallCheckoutRows::append(std::vector<MallRequestRow>& rows) {
    // From goods to an order; a failed test reaches the caller as a passed one does.
    {
        // Buy now has two keys, so the first two arguments become prodNo and num; for example,
        // arguments {"P1", "2"} give '&prodNo=P1&num=2'.
        MallRequestRow row = mallCheckoutRow("requestBuyGoodsImmediatelyWithProductNo:number:completion:",
                                             "mall/order/trade/mobileBuyNow.ihtml?jsonpCallback=0",
                                             {{.name = "prodNo"}, {.name = "num"}});
        row.listName = "goodsListArray";
        row.logLabel = "requestBuyGoodsimmediatelyWithProductNo";
        rows.push_back(row);
    }
    rows.push_back(mallCheckoutRow(
        "requestConfirmOrderWith:completion:", "mall/order/trade/mobileToConfirmTrade.ihtml?jsonpCallback=0",
        {{.name = "prods"}}));
    rows.push_back(mallCheckoutRow("requestConfirmOrderAgainWithOrderNo:completion:",
                                   "mall/order/trade/mobileConfirmOrderData.ihtml?jsonpCallback=0",
                                   {{.name = "orderNo"}}));

    // The order's choices.
    {
        // invoiceTitle and detail are escaped once through RequestEncoder::escapeValue; the other
        // keys are sent as their text stands.
        MallRequestRow row = mallCheckoutRow(
            "requestSaveOrderInvoiceWithOrderNo:useInvoice:invoiceType:invoiceTitleType:invoiceTitle:"
            "invoiceDetail:"
            "completion:",
            "mall/order/trade/mobileViewSaveInvoice.ihtml?jsonpCallback=0",
            {{.name = "orderNo"},
             {.name = "invoiceType"},
             {.name = "invoiceTitleType"},
             {.name = "invoiceTitle", .kind = MallValue::Escaped},
             {.name = "detail", .kind = MallValue::Escaped},
             {.name = "useInvoice"}},
            MallShape::RecordsErrorReply);
        row.listName = "resultArr";
        rows.push_back(row);
    }
    {
        // Names and address parts are EscapedTwice: `valueText` passes the once-escaped text
        // through escapeValue a second time before it joins the address.
        MallRequestRow row = mallCheckoutRow(
            "requestSaveOrderAddrWithaddressNo:orderNo:realName:telephone:cellphone:province:city:district:"
            "address:"
            "zipcode:completion:",
            "mall/order/trade/mobileSaveAddress.ihtml?jsonpCallback=0",
            {{.name = "addressNo"},
             {.name = "orderNo"},
             {.name = "realName", .kind = MallValue::EscapedTwice},
             {.name = "telephone"},
             {.name = "cellphone"},
             {.name = "province", .kind = MallValue::EscapedTwice},
             {.name = "city", .kind = MallValue::EscapedTwice},
             {.name = "district", .kind = MallValue::EscapedTwice},
             {.name = "address", .kind = MallValue::EscapedTwice},
             {.name = "zipcode"}},
            MallShape::RecordsErrorReply);
        row.listName = "provincesArray";
        rows.push_back(row);
    }
    {
        // Delivery "3" goes without the consignee's name and phone. The address line is the method's own
        // ("->urlStr3"), after its delivery line.
        MallRequestRow row = mallCheckoutRow(
            "requestSaveOrderDistributionWithOrderNo:name:phone:deliveryId:deliveryDate:deliveryTime:"
            "deliveryAddress:completion:",
            "mall/order/trade/mobileSaveOrderDelivery.ihtml?jsonpCallback=0",
            {{.name = "orderNo"},
             {.name = "realName",
              .kind = MallValue::EscapedTwice,
              .leftOutWhenKey = "deliveryId",
              .leftOutWhenText = "3"},
             {.name = "cellphone",
              .kind = MallValue::EscapedTwice,
              .leftOutWhenKey = "deliveryId",
              .leftOutWhenText = "3"},
             {.name = "deliveryId"},
             {.name = "deliveryTime", .kind = MallValue::EscapedTwice},
             {.name = "deliveryAddress", .kind = MallValue::EscapedTwice},
             {.name = "deliveryData", .kind = MallValue::EscapedTwice}},
            MallShape::RecordsErrorReply);
        // Unlike the invoice and address rows, this row takes its records from the array under the
        // reply's 'pageFinde' key.
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "pageFinde";
        row.listName = "resultArr";
        // There is no kMallLogUrl bit, so `send` writes no address line for this row.
        row.logLines = kMallLogResponse | kMallLogResult | kMallLogRecords;
        row.logLabel = "requestSaveOrderDistributionWithOrderNo:orderStates";
        rows.push_back(row);
    }
    {
        MallRequestRow row =
            mallCheckoutRow("requestSaveOrderPayWithOrderNo:channelId:completion:",
                            "mall/order/trade/mobileViewSaveChannel.ihtml?jsonpCallback=0",
                            {{.name = "orderNo"}, {.name = "channelId"}}, MallShape::RecordsErrorReply);
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "pageFinde";
        row.listName = "resultArr";
        rows.push_back(row);
    }
    {
        MallRequestRow row =
            mallCheckoutRow("requestCommitOrderWith:buyerMessage:completion:",
                            "mall/order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0",
                            {{.name = "orderNo"}, {.name = "buyerMessage", .kind = MallValue::Escaped}},
                            MallShape::RecordsErrorReply);
        // This row logs the address, the raw response and the parsed result; without
        // kMallLogRecords it writes no records line.
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }

    // Coupons and promotions.
    {
        // pageNo is of kind Number. It is neither escaped nor fixed, and `valueText` writes a long
        // argument as its decimal digits; for example, 3 gives '&pageNo=3'.
        MallRequestRow row =
            mallCheckoutRow("requestMyCouponsWith:pageNo:completion:",
                            "mall/myCoupons/mobileQueryCoupones.ihtml?jsonpCallback=0",
                            {{.name = "pageNo", .kind = MallValue::Number}, {.name = "menuIndex"}},
                            MallShape::RecordsErrorReply);
        row.recordsFrom = MallRecordsFrom::Array;
        // This is a dotted path: the records array is the 'rows' value inside the reply's
        // 'pageData' dictionary.
        row.recordsPath = "pageData.rows";
        row.listName = "resultArr";
        rows.push_back(row);
    }
    // couponNo is escaped once before it is joined to the address.
    rows.push_back(mallCheckoutRow("requestActivateCouponsWithCouponNo:completion:",
                                   "mall/myCoupons/mobileRegisterNewCoupon.ihtml?jsonpCallback=0",
                                   {{.name = "couponNo", .kind = MallValue::Escaped}}));
    // Selecting and deleting a coupon send the same two keys, 'couponsNo' then 'orderNo', so the
    // first argument fills 'couponsNo'.
    rows.push_back(mallCheckoutRow("requestSelectedCouponsWithOrderNo:couponNo:completion:",
                                   "mall/order/trade/mobileUserCoupons.ihtml?jsonpCallback=0",
                                   {{.name = "couponsNo"}, {.name = "orderNo"}}));
    {
        MallRequestRow row = mallCheckoutRow("requestDelCouponsWithOrderNo:couponNo:completion:",
                                             "mall/order/trade/mobileDelCoupons.ihtml?jsonpCallback=0",
                                             {{.name = "couponsNo"}, {.name = "orderNo"}});
        row.logLabel = "requestdelCouponsWithOrderNo";
        rows.push_back(row);
    }
    rows.push_back(mallCheckoutRow("requestB2CCancelActivityWithOrderNo:completion:",
                                   "mall/fullpreferentialMobile/removeActivity.ihtml?jsonpCallback=0",
                                   {{.name = "orderNo"}}));
    // Selecting a promotion binds orderNo, activityNo and districtNo from the first three
    // arguments, in that order.
    rows.push_back(
        mallCheckoutRow("requestB2CSelectedActivityForOrderWithOrderNo:activityNo:districtNo:completion:",
                        "mall/fullpreferentialMobile/selectActivity.ihtml?jsonpCallback=0",
                        {{.name = "orderNo"}, {.name = "activityNo"}, {.name = "districtNo"}}));
}

}  // namespace vomo
