/*
 * Appends the order rows: reading an order for payment, submitting it to a pay channel, the
 * member's order list, detail, cancel, delete, receipt and logistics, and two posted forms.
 * `mallOrderRow` sets the 'result' test, a shape and an optional log label. `mallPaySubmissionRow`
 * builds on it for the shared pay submission address. Non-fixed query keys take the caller's
 * arguments in order, while fixed keys take none.
 */
#include "app/Mall/MallOrderRows.h"

#include <string>

namespace vomo {

namespace {

MallRequestRow mallOrderRow(std::string method, std::string path, std::vector<MallQueryKey> query,
                            MallShape shape = MallShape::ErrorReply, std::string logLabel = {}) {
    MallRequestRow row;
    row.method = std::move(method);
    row.path = std::move(path);
    row.query = std::move(query);
    row.test = MallTest::Result;
    row.shape = shape;
    row.logLabel = std::move(logLabel);
    return row;
}

/// A pay channel's submission: the orders text as it is, then the channel's fixed number.
MallRequestRow mallPaySubmissionRow(std::string method, const char* channelId, std::string logLabel = {}) {
    // The channelId key is Fixed, so it consumes no argument. A caller passes only the orders
    // text, and `request` appends '&orders=<text>&channelId=<fixed>'.
    MallRequestRow row = mallOrderRow(
        std::move(method), "mall/mobpay/mobileSubmitPayV2.ihtml?jsonpCallback=0",
        {{.name = "orders"}, {.name = "channelId", .kind = MallValue::Fixed, .fixed = channelId}},
        MallShape::ErrorReply, std::move(logLabel));
    row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
    return row;
}

}  // namespace

void MallOrderRows::append(std::vector<MallRequestRow>& rows) {
    // Payment. The wait-to-pay records are built by hand from the order data.
    {
        MallRequestRow row =
            mallOrderRow("requestWaitToPayOrderDetailWithOrderNo:completion:",
                         "mall/order/trade/mobileToPay.ihtml?jsonpCallback=0", {{.name = "orderNo"}},
                         MallShape::RecordsErrorReply, "requestWaitToPayOrderWithOrderNo");
        row.listName = "goodsListArray";
        rows.push_back(row);
    }
    // The three pay rows differ only in method, fixed channel number and log label. None of them
    // sets formPost, so their values go into the address.
    rows.push_back(mallPaySubmissionRow("requestMelaB2CAlipayWith:completion:", "2"));
    rows.push_back(mallPaySubmissionRow("requestMelaB2CWXPayWith:completion:", "7", "requestMelaWXPayWith"));
    rows.push_back(mallPaySubmissionRow("requestQKB2CUnionPayWith:completion:", "1", "requestUnionPayWith"));

    // The member's orders.
    {
        // The order-state argument goes out under the key 'orderStatue'. The page number is a
        // Number key, written as its digits when the argument is a long.
        MallRequestRow row =
            mallOrderRow("requestPersonalOrderListWithPageNo:orderStates:completion:",
                         "mall/myorder/mobileSearchtradorder.ihtml?jsonpCallback=0",
                         {{.name = "pageNo", .kind = MallValue::Number}, {.name = "orderStatue"}},
                         MallShape::RecordsErrorReply, "requestPersonalOrderListWithPageNo:orderStates");
        row.recordsFrom = MallRecordsFrom::Array;
        // The list is read from the 'rows' array inside the reply's 'pageFinder' dictionary.
        row.recordsPath = "pageFinder.rows";
        row.listName = "resultArr";
        rows.push_back(row);
    }
    {
        MallRequestRow row =
            mallOrderRow("requestB2COrderDetailWithOrderNo:completion:",
                         "mall/myorder/mobileToOrderDetail.ihtml?jsonpCallback=0", {{.name = "orderNo"}});
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        // The second argument, the reason, goes out unescaped under the key 'reson'.
        MallRequestRow row =
            mallOrderRow("requestCancelOrderWith:reason:completion:",
                         "mall/myorder/mobileCancelOrder.ihtml?jsonpCallback=0",
                         {{.name = "orderNo"}, {.name = "reson"}}, MallShape::RecordsErrorReply);
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row = mallOrderRow(
            "requestDeleteOrderWith:completion:", "mall/myorder/mobileDeleteOrder.ihtml?jsonpCallback=0",
            {{.name = "orderNo"}}, MallShape::RecordsErrorReply);
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row =
            mallOrderRow("requestQKB2CConfirmReceiptWithOrderNo:completion:",
                         "mall/myorder/mobileCompleteOrder.ihtml?jsonpCallback=0", {{.name = "orderNo"}},
                         MallShape::ErrorReply, "requestConfirmReceiptWithOrderNo");
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        // The part passed on is the whole reply (no `partKey`).
        MallRequestRow row =
            mallOrderRow("requestLookLogisticsDetailWithPageNo:completion:",
                         "mall/express/mobileExpress.ihtml?jsonpCallback=0",
                         {{.name = "orderNo", .kind = MallValue::Number}}, MallShape::RecordsPartError);
        // The logistics records come from 'express' then 'expressDetailVoList' in the reply. The
        // orderNo key is of kind Number, so a long argument is sent as its digits.
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "express.expressDetailVoList";
        row.listName = "resultArr";
        rows.push_back(row);
    }

    // The two forms: every value must be there.
    {
        // There are seven keys and none is fixed, so seven arguments are bound in order; only
        // problemDescribe is escaped.
        MallRequestRow row = mallOrderRow(
            "requestAftersalesWithOrderNo:prodNo:problemType:afterSaleType:hasInvoice:problemDescribe:"
            "prodPic:"
            "completion:",
            "mall/exitGoods/mobileCommitApply.ihtml?jsonpCallback=0",
            {{.name = "orderNo"},
             {.name = "prodNo"},
             {.name = "problemType"},
             {.name = "afterSaleType"},
             {.name = "hasInvoice"},
             {.name = "problemDescribe", .kind = MallValue::Escaped},
             {.name = "prodPic"}});
        // `formPost` sends the values as name and value pairs in a POST; the address is then only
        // the base and the path.
        row.formPost = true;
        // With `valuesRequired`, `send` empties both the address and the form when any non-fixed
        // argument is missing or a nil text. The client then fails the request, and the handler
        // sees Outcome::Transport.
        row.valuesRequired = true;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        // userId is fixed to the empty text and takes no argument, so the arguments given bind to
        // feedbackContent, deviceType and deviceVersion in turn.
        MallRequestRow row = mallOrderRow("requestFeedbackWithUserID:content:appPlat:appVersion:completion:",
                                          "mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
                                          {{.name = "userId", .kind = MallValue::Fixed, .fixed = ""},
                                           {.name = "feedbackContent"},
                                           {.name = "deviceType"},
                                           {.name = "deviceVersion"}});
        row.formPost = true;
        row.valuesRequired = true;
        // `htmlOnly` makes the request accept only 'text/html' content.
        row.htmlOnly = true;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
}

}  // namespace vomo
