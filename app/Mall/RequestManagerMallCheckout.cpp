// The mall checkout of RequestManager: from goods to a committed order, and the coupons and promotions
// of an order. Rows in MallCheckoutRows.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/MallBuiltRecords.h"
#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CCouponModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Mall/QKB2CPayTypeModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"

namespace vomo {

namespace {

namespace foundation = platform::foundation;

/// What a request that builds no records passes as its list: always empty.
std::vector<nlohmann::json> noMallCheckoutRecords(const nlohmann::json&) {
    return {};
}

/// The records of the reply's `pageFinde` entries, one per dictionary (an absent list: none).
template <typename Record>
std::vector<Record> mallPageFindeRecords(const nlohmann::json& reply) {
    std::vector<Record> records;
    // Records keep the order of the entries, and Record must offer a static initWithAttributes
    // that takes one entry dictionary.
    for (const nlohmann::json& entry : foundation::arrayForKey(reply, "pageFinde")) {
        records.push_back(Record::initWithAttributes(entry));
    }
    return records;
}

}  // namespace

void RequestManager::requestBuyGoodsImmediatelyWithProductNo(const Text& prodNo, const Text& number,
                                                             MallErrorReplyCompletion completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestBuyGoodsImmediatelyWithProductNo:number:completion:");
    MallRequestFrame::send(
        httpClient(), row, {prodNo, number}, [row, completion = std::move(completion)](const MallReply& r) {
            // The order's lines are logged as goods lines carrying the order's fresh mark; the caller gets
            // the reply alone.
            if (r.outcome == MallReply::Outcome::Passed && foundation::logWanted()) {
                // orderData is read here only to build the log lines, so the caller never sees
                // these goods models.
                const nlohmann::json& orderData = foundation::dictionaryForKey(*r.reply, "orderData");
                std::vector<std::shared_ptr<QKB2CGoodsModel>> lines;
                for (const nlohmann::json& item : foundation::arrayForKey(orderData, "orderItems")) {
                    lines.push_back(QKB2CGoodsModel::initWithAttributes(item));
                    // Every line gets the same isFresh value, read from orderData rather than from
                    // the item itself.
                    lines.back()->isFresh = MallField::forKey(orderData, "isFresh");
                }
                MallBuiltRecords::logRecords(row, lines);
            }
            // The shape is built from the captured completion at reply time, since a non-mutable
            // lambda's captures are const and cannot be moved from; it runs for every outcome,
            // whether or not anything was logged.
            MallShapes::errorReply(completion)(r);
        });
}

void RequestManager::requestConfirmOrderWith(const Text& prods, MallErrorReplyCompletion completion) {
    // The products text is the only argument, and the completion gets the error and reply with no
    // records.
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestConfirmOrderWith:completion:"),
                           {prods}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestConfirmOrderAgainWithOrderNo(const Text& orderNo,
                                                         MallErrorReplyCompletion completion) {
    // This has the same shape as requestConfirmOrderWith but is keyed by an order number instead
    // of products.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestConfirmOrderAgainWithOrderNo:completion:"),
                           {orderNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestSaveOrderInvoiceWithOrderNo(
    const Text& orderNo, const Text& useInvoice, const Text& invoiceType, const Text& invoiceTitleType,
    const Text& invoiceTitle, const Text& invoiceDetail,
    MallRecordsErrorReplyCompletion<nlohmann::json> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestSaveOrderInvoiceWithOrderNo");
    // The argument order differs from the parameter order, with useInvoice last; values are
    // matched by position in this list, so keep it when changing the signature.
    MallRequestFrame::send(httpClient(), row,
                           {orderNo, invoiceType, invoiceTitleType, invoiceTitle, invoiceDetail, useInvoice},
                           MallBuiltRecords::recordsErrorReply<nlohmann::json>(row, noMallCheckoutRecords,
                                                                               std::move(completion)));
}

void RequestManager::requestSaveOrderAddrWithaddressNo(
    const Text& addressNo, const Text& orderNo, const Text& realName, const Text& telephone,
    const Text& cellphone, const Text& province, const Text& city, const Text& district, const Text& address,
    const Text& zipcode, MallRecordsErrorReplyCompletion<QKB2CAddrListModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestSaveOrderAddrWithaddressNo");
    // The order's fees at the top of the reply stand over any the address carries.
    auto orderAddress = [](const nlohmann::json& reply) {
        // The address record is built from the reply's orderAddress dictionary, and the reply
        // itself is not a record.
        QKB2CAddrListModel record =
            QKB2CAddrListModel::initWithAttributes(foundation::dictionaryForKey(reply, "orderAddress"));
        // These two assignments overwrite whatever fee values initWithAttributes set from the
        // address dictionary.
        record.deliveryFeeTotal = MallField::forKey(reply, "deliveryFeeTotal");
        record.feeTotal = MallField::forKey(reply, "feeTotal");
        // The builder always returns exactly one record, whatever the reply holds.
        return std::vector<QKB2CAddrListModel>{record};
    };
    MallRequestFrame::send(
        httpClient(), row,
        {addressNo, orderNo, realName, telephone, cellphone, province, city, district, address, zipcode},
        MallBuiltRecords::recordsErrorReply<QKB2CAddrListModel>(row, orderAddress, std::move(completion)));
}

void RequestManager::requestSaveOrderDistributionWithOrderNo(
    const Text& orderNo, const Text& name, const Text& phone, const Text& deliveryId,
    const Text& deliveryDate, const Text& deliveryTime, const Text& deliveryAddress,
    MallRecordsErrorReplyCompletion<QKB2COrderModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestSaveOrderDistributionWithOrderNo");
    // The arguments are built once so the logged url and the sent request use the same list;
    // deliveryDate goes last, after deliveryAddress, unlike in the signature.
    const std::vector<MallArgument> arguments = {
        orderNo, name, phone, deliveryId, deliveryTime, deliveryAddress, deliveryDate};
    // An absent deliveryId is logged as "(null)".
    foundation::logLine(row.label() + "->deliveryId :" + deliveryId.value_or("(null)"));
    // The request is built here only to log its url, and the same arguments are then handed to
    // send.
    foundation::logLine(row.label() + "->urlStr3 :" + MallRequestFrame::request(row, arguments).url);
    MallRequestFrame::send(httpClient(), row, arguments,
                           MallBuiltRecords::recordsErrorReply<QKB2COrderModel>(
                               row, mallPageFindeRecords<QKB2COrderModel>, std::move(completion)));
}

void RequestManager::requestSaveOrderPayWithOrderNo(
    const Text& orderNo, const Text& channelId,
    MallRecordsErrorReplyCompletion<QKB2CPayTypeModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestSaveOrderPayWithOrderNo:channelId:completion:");
    // The pay types come from the reply's pageFinde entries, one record per dictionary.
    MallRequestFrame::send(httpClient(), row, {orderNo, channelId},
                           MallBuiltRecords::recordsErrorReply<QKB2CPayTypeModel>(
                               row, mallPageFindeRecords<QKB2CPayTypeModel>, std::move(completion)));
}

void RequestManager::requestCommitOrderWith(const Text& orderNo, const Text& buyerMessage,
                                            MallRecordsErrorReplyCompletion<nlohmann::json> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestCommitOrderWith:buyerMessage:completion:");
    // Committing builds no records, so the completion's list is always empty and the caller reads
    // the reply.
    MallRequestFrame::send(httpClient(), row, {orderNo, buyerMessage},
                           MallBuiltRecords::recordsErrorReply<nlohmann::json>(row, noMallCheckoutRecords,
                                                                               std::move(completion)));
}

void RequestManager::requestMyCouponsWith(const Text& menuIndex, long pageNo,
                                          MallRecordsErrorReplyCompletion<QKB2CCouponModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestMyCouponsWith:pageNo:completion:");
    // pageNo is sent before menuIndex, the reverse of the parameter order, and a long is accepted
    // as an argument alongside text.
    MallRequestFrame::send(httpClient(), row, {pageNo, menuIndex},
                           MallShapes::recordsErrorReply<QKB2CCouponModel>(row, std::move(completion)));
}

void RequestManager::requestActivateCouponsWithCouponNo(const Text& couponNo,
                                                        MallErrorReplyCompletion completion) {
    // The coupon number is the only argument, and the completion gets the error and reply with no
    // records.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestActivateCouponsWithCouponNo:completion:"),
                           {couponNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestSelectedCouponsWithOrderNo(const Text& orderNo, const Text& couponNo,
                                                       MallErrorReplyCompletion completion) {
    // couponNo is sent before orderNo, the reverse of the parameter order.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestSelectedCouponsWithOrderNo:couponNo:completion:"),
                           {couponNo, orderNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestDelCouponsWithOrderNo(const Text& orderNo, const Text& couponNo,
                                                  MallErrorReplyCompletion completion) {
    // As with selecting a coupon, couponNo goes before orderNo.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestDelCouponsWithOrderNo:couponNo:completion:"),
                           {couponNo, orderNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestB2CCancelActivityWithOrderNo(const Text& orderNo,
                                                         MallErrorReplyCompletion completion) {
    // The order number is the only argument, and no records are built.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestB2CCancelActivityWithOrderNo:completion:"),
                           {orderNo}, MallShapes::errorReply(std::move(completion)));
}

void RequestManager::requestB2CSelectedActivityForOrderWithOrderNo(const Text& orderNo,
                                                                   const Text& activityNo,
                                                                   const Text& districtNo,
                                                                   MallErrorReplyCompletion completion) {
    // Here the arguments keep the parameter order: orderNo, activityNo, districtNo.
    MallRequestFrame::send(
        httpClient(),
        MallRequestTable::row(
            "requestB2CSelectedActivityForOrderWithOrderNo:activityNo:districtNo:completion:"),
        {orderNo, activityNo, districtNo}, MallShapes::errorReply(std::move(completion)));
}

}  // namespace vomo
