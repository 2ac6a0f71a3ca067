/*
 * Fills the driver's table of mall senders with the payment, order, logistics, after-sales and
 * feedback requests, each keyed by the exact `RequestManager` method name it calls. Each entry
 * reads its positional arguments with `argText` or `argNumber` and sends the request with a
 * completion that writes what arrived into the shared `MallPrintout`, then marks it done. Two
 * helpers build those completions for every entry except the logistics one, whose completion takes
 * its arguments in a different order.
 */
#include "tools/vomo/MallOrderCommands.h"

#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CLogisticsDetailModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Network/RequestManager.h"

namespace vomo::tools {

namespace {

using OrderArgs = std::vector<MallArgument>;

// Builds a completion that prints the record list, then the error, then the reply under `third`;
// the wait-to-pay detail names that line "orderData", the others keep "reply".
template <typename Record>
MallRecordsErrorReplyCompletion<Record> printedOrderRecords(std::shared_ptr<MallPrintout> out,
                                                            const char* third = "reply") {
    return [out, third](const MallRecords<Record>& records, const MallError& error,
                        const nlohmann::json& reply) {
        out->records("records", records);
        out->error(error);
        out->reply(third, reply);
        // `done` is set only after every line is pushed, so whatever waits on it reads the
        // complete printout.
        out->done = true;
    };
}

// The completion for requests that hand back only an error and the raw reply: two lines, "error …"
// then "reply …".
MallErrorReplyCompletion printedOrderErrorReply(std::shared_ptr<MallPrintout> out) {
    return [out](const MallError& error, const nlohmann::json& reply) {
        out->error(error);
        out->reply("reply", reply);
        out->done = true;
    };
}

}  // namespace

// Assigning by name replaces any entry already under that key. `a.at(i)` throws
// `std::out_of_range` when the command gave fewer arguments than the entry reads.
void MallOrderCommands::add(std::map<std::string, MallSend>& t) {
    t["requestWaitToPayOrderDetailWithOrderNo"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestWaitToPayOrderDetailWithOrderNo(
            argText(a.at(0)), printedOrderRecords<std::shared_ptr<QKB2CGoodsModel>>(out, "orderData"));
    };
    t["requestMelaB2CAlipayWith"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestMelaB2CAlipayWith(argText(a.at(0)), printedOrderErrorReply(out));
    };
    t["requestMelaB2CWXPayWith"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestMelaB2CWXPayWith(argText(a.at(0)), printedOrderErrorReply(out));
    };
    t["requestQKB2CUnionPayWith"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestQKB2CUnionPayWith(argText(a.at(0)), printedOrderErrorReply(out));
    };
    t["requestPersonalOrderListWithPageNo"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        // The page number comes first; a page left out or given as text becomes 0 through
        // `argNumber`.
        m.requestPersonalOrderListWithPageNo(argNumber(a.at(0)), argText(a.at(1)),
                                             printedOrderRecords<QKB2COrderModel>(out));
    };
    t["requestB2COrderDetailWithOrderNo"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestB2COrderDetailWithOrderNo(argText(a.at(0)), printedOrderErrorReply(out));
    };
    t["requestCancelOrderWith"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestCancelOrderWith(argText(a.at(0)), argText(a.at(1)),
                                 printedOrderRecords<nlohmann::json>(out));
    };
    t["requestDeleteOrderWith"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestDeleteOrderWith(argText(a.at(0)), printedOrderRecords<nlohmann::json>(out));
    };
    t["requestQKB2CConfirmReceiptWithOrderNo"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestQKB2CConfirmReceiptWithOrderNo(argText(a.at(0)), printedOrderErrorReply(out));
    };
    t["requestLookLogisticsDetailWithPageNo"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        // This completion's parameters come as records, part, error, and are printed in that
        // order, unlike the helpers, which print the error before the reply.
        m.requestLookLogisticsDetailWithPageNo(argNumber(a.at(0)),
                                               [out](const MallRecords<QKB2CLogisticsDetailModel>& records,
                                                     const nlohmann::json& part, const MallError& error) {
                                                   out->records("records", records);
                                                   out->reply("part", part);
                                                   out->error(error);
                                                   out->done = true;
                                               });
    };
    t["requestAftersalesWithOrderNo"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        // Seven text arguments, passed positionally in the order of the row's query keys; any left
        // out is sent as nil.
        m.requestAftersalesWithOrderNo(argText(a.at(0)), argText(a.at(1)), argText(a.at(2)), argText(a.at(3)),
                                       argText(a.at(4)), argText(a.at(5)), argText(a.at(6)),
                                       printedOrderErrorReply(out));
    };
    // The row's fields after the fixed `userId`: feedbackContent, deviceType, deviceVersion.
    t["requestFeedbackWithUserID"] = [](RequestManager& m, const OrderArgs& a, auto out) {
        m.requestFeedbackWithUserID(std::nullopt, argText(a.at(0)), argText(a.at(1)), argText(a.at(2)),
                                    printedOrderErrorReply(out));
    };
}

}  // namespace vomo::tools
