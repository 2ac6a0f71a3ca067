// The mall order after checkout in RequestManager: payment, the member's orders, after-sales and feedback.
// Rows in MallOrderRows.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/MallBuiltRecords.h"
#include "app/Mall/MallReplyDictionary.h"
#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CLogisticsDetailModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"

namespace vomo {

namespace {

namespace foundation = platform::foundation;

// The reply is ignored, so requests built with this always hand on an empty list.
std::vector<nlohmann::json> noMallOrderRecords(const nlohmann::json&) {
    return {};
}

}  // namespace

void RequestManager::requestWaitToPayOrderDetailWithOrderNo(
    const Text& orderNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsModel>> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestWaitToPayOrderDetailWithOrderNo:completion:");
    MallRequestFrame::send(
        httpClient(), row, {orderNo}, [row, completion = std::move(completion)](const MallReply& r) {
            // Every outcome other than Passed goes through the generic records shape, built from
            // the captured completion because the captures are const.
            if (r.outcome != MallReply::Outcome::Passed) {
                MallShapes::recordsErrorReply<std::shared_ptr<QKB2CGoodsModel>>(row, completion)(r);
                return;
            }
            // The order data is kept as its own value and passed as the third argument in place of
            // the reply.
            const nlohmann::json orderData = MallReplyDictionary::withCode(*r.reply, "orderData");
            std::vector<std::shared_ptr<QKB2CGoodsModel>> goods;
            // Goods keep the order of orderItems, and no isFresh is copied onto them here.
            for (const nlohmann::json& item : foundation::arrayForKey(orderData, "orderItems")) {
                goods.push_back(QKB2CGoodsModel::initWithAttributes(item));
            }
            // The goods are logged through the row before the completion runs.
            MallBuiltRecords::logRecords(row, goods);
            if (completion) {
                completion(goods, r.error, orderData);
            }
        });
}

void RequestManager::requestMelaB2CAlipayWith(const Text& orders, MallErrorReplyCompletion completion) {
    // Each of the three payment requests sends only the orders text, and the completion gets the
    // error and reply with no records.
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestMelaB2CAlipayWith:completion:"),
                           {orders}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestMelaB2CWXPayWith(const Text& orders, MallErrorReplyCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestMelaB2CWXPayWith:completion:"),
                           {orders}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestQKB2CUnionPayWith(const Text& orders, MallErrorReplyCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestQKB2CUnionPayWith:completion:"),
                           {orders}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestPersonalOrderListWithPageNo(
    long pageNo, const Text& orderStates, MallRecordsErrorReplyCompletion<QKB2COrderModel> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestPersonalOrderListWithPageNo:orderStates:completion:");
    // pageNo goes first and orderStates second, matching the parameter order.
    MallRequestFrame::send(httpClient(), row, {pageNo, orderStates},
                           MallShapes::recordsErrorReply<QKB2COrderModel>(row, std::move(completion)));
}

void RequestManager::requestB2COrderDetailWithOrderNo(const Text& orderNo,
                                                      MallErrorReplyCompletion completion) {
    // The detail builds no records, so the caller reads the order from the reply.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestB2COrderDetailWithOrderNo:completion:"), {orderNo},
                           MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestCancelOrderWith(const Text& orderNo, const Text& reason,
                                            MallRecordsErrorReplyCompletion<nlohmann::json> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestCancelOrderWith:reason:completion:");
    // Cancelling builds no records, so the list is always empty; orderNo and reason are sent in
    // that order.
    MallRequestFrame::send(
        httpClient(), row, {orderNo, reason},
        MallBuiltRecords::recordsErrorReply<nlohmann::json>(row, noMallOrderRecords, std::move(completion)));
}

void RequestManager::requestDeleteOrderWith(const Text& orderNo,
                                            MallRecordsErrorReplyCompletion<nlohmann::json> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestDeleteOrderWith:completion:");
    // Deleting an order also hands on an empty list, with the order number as its only argument.
    MallRequestFrame::send(
        httpClient(), row, {orderNo},
        MallBuiltRecords::recordsErrorReply<nlohmann::json>(row, noMallOrderRecords, std::move(completion)));
}

void RequestManager::requestQKB2CConfirmReceiptWithOrderNo(const Text& orderNo,
                                                           MallErrorReplyCompletion completion) {
    // Confirming receipt sends only the order number and passes back the error and reply.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestQKB2CConfirmReceiptWithOrderNo:completion:"),
                           {orderNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestLookLogisticsDetailWithPageNo(
    long orderNo, MallRecordsPartErrorCompletion<QKB2CLogisticsDetailModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestLookLogisticsDetailWithPageNo:completion:");
    // Here the parameter named orderNo is a long, and it is sent as the single argument under the
    // part-error records shape.
    MallRequestFrame::send(
        httpClient(), row, {orderNo},
        MallShapes::recordsPartError<QKB2CLogisticsDetailModel>(row, std::move(completion)));
}

void RequestManager::requestAftersalesWithOrderNo(const Text& orderNo, const Text& prodNo,
                                                  const Text& problemType, const Text& afterSaleType,
                                                  const Text& hasInvoice, const Text& problemDescribe,
                                                  const Text& prodPic, MallErrorReplyCompletion completion) {
    // All seven values are sent in parameter order, and no records are built.
    MallRequestFrame::send(
        httpClient(), MallRequestTable::row("requestAftersalesWithOrderNo"),
        {orderNo, prodNo, problemType, afterSaleType, hasInvoice, problemDescribe, prodPic},
        MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestFeedbackWithUserID(const Text&, const Text& content, const Text& appPlat,
                                               const Text& appVersion, MallErrorReplyCompletion completion) {
    // The first parameter is unnamed and never sent; only content, appPlat and appVersion go out.
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestFeedbackWithUserID"),
                           {content, appPlat, appVersion}, MallShapes::errorReply(std::move(completion)));
}

}  // namespace vomo
