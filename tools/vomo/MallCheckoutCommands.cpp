/*
 * Adds the cart, checkout, coupon and promotion entries to the mall command table. Each entry
 * reads the row's arguments by index and reorders them where the RequestManager method wants
 * another order. It then attaches one of three completions, which fill the MallPrintout and set
 * `done` for the mall command to wait on.
 */
#include "tools/vomo/MallCheckoutCommands.h"

#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CCouponModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Mall/QKB2CPayTypeModel.h"
#include "app/Network/RequestManager.h"

namespace vomo::tools {

namespace {

using CheckoutArgs = std::vector<MallArgument>;
using MallCheckoutCartLine = std::shared_ptr<QKB2CGoodsModel>;

// Cart replies come split three ways. Each group prints under its own label, then the error and
// the whole cart reply follow, and `done` goes last.
MallCartCompletion<MallCheckoutCartLine> printedCart(std::shared_ptr<MallPrintout> out) {
    return [out](const MallRecords<MallCheckoutCartLine>& all,
                 const MallRecords<MallCheckoutCartLine>& nonSeafood,
                 const MallRecords<MallCheckoutCartLine>& seafood, const MallError& error,
                 const nlohmann::json& cart) {
        out->records("all", all);
        out->records("nonSeafood", nonSeafood);
        out->records("seafood", seafood);
        out->error(error);
        out->reply("cart", cart);
        out->done = true;
    };
}

// This has the same shape as the address book's completion: records, error, reply, then `done`.
template <typename Record>
MallRecordsErrorReplyCompletion<Record> printedCheckoutRecords(std::shared_ptr<MallPrintout> out) {
    return [out](const MallRecords<Record>& records, const MallError& error, const nlohmann::json& reply) {
        out->records("records", records);
        out->error(error);
        out->reply("reply", reply);
        out->done = true;
    };
}

// For calls whose completion carries only an error and a reply.
MallErrorReplyCompletion printedCheckoutErrorReply(std::shared_ptr<MallPrintout> out) {
    return [out](const MallError& error, const nlohmann::json& reply) {
        out->error(error);
        out->reply("reply", reply);
        out->done = true;
    };
}

}  // namespace

void MallCheckoutCommands::add(std::map<std::string, MallSend>& t) {
    // The arguments come in the order of the rows' keys; where a method takes them in another order, the
    // call puts them back.
    t["requestShoppingCartByFoodType"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // The cart by food type takes one value and prints the split cart; the status change and
        // the deletion below print the same cart.
        m.requestShoppingCartByFoodType(argText(a.at(0)), printedCart(out));
    };
    t["requestShoppingCartGoodsStatusWith"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        m.requestShoppingCartGoodsStatusWith(argText(a.at(0)), argText(a.at(1)), argText(a.at(2)),
                                             printedCart(out));
    };
    t["requestAddToShoppingCartWith"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // Adding to the cart prints the cart lines it gets back as records, rather than the split
        // cart.
        m.requestAddToShoppingCartWith(argText(a.at(0)), argText(a.at(1)), argText(a.at(2)),
                                       printedCheckoutRecords<MallCheckoutCartLine>(out));
    };
    t["requestDeleteShoppingCartGoodsWithCheckedProds"] = [](RequestManager& m, const CheckoutArgs& a,
                                                             auto out) {
        m.requestDeleteShoppingCartGoodsWithCheckedProds(argText(a.at(0)), argText(a.at(1)),
                                                         printedCart(out));
    };
    t["requestBuyGoodsImmediatelyWithProductNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // Buy now and both order confirmations report only the error and the reply.
        m.requestBuyGoodsImmediatelyWithProductNo(argText(a.at(0)), argText(a.at(1)),
                                                  printedCheckoutErrorReply(out));
    };
    t["requestConfirmOrderWith"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        m.requestConfirmOrderWith(argText(a.at(0)), printedCheckoutErrorReply(out));
    };
    t["requestConfirmOrderAgainWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        m.requestConfirmOrderAgainWithOrderNo(argText(a.at(0)), printedCheckoutErrorReply(out));
    };
    // Row: orderNo, invoiceType, invoiceTitleType, invoiceTitle, detail, useInvoice.
    t["requestSaveOrderInvoiceWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // The method takes the order number, then useInvoice (row value 5), then row values 1 to
        // 4.
        m.requestSaveOrderInvoiceWithOrderNo(argText(a.at(0)), argText(a.at(5)), argText(a.at(1)),
                                             argText(a.at(2)), argText(a.at(3)), argText(a.at(4)),
                                             printedCheckoutRecords<nlohmann::json>(out));
    };
    t["requestSaveOrderAddrWithaddressNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // Ten row values pass in row order, and the reply's records are addresses.
        m.requestSaveOrderAddrWithaddressNo(
            argText(a.at(0)), argText(a.at(1)), argText(a.at(2)), argText(a.at(3)), argText(a.at(4)),
            argText(a.at(5)), argText(a.at(6)), argText(a.at(7)), argText(a.at(8)), argText(a.at(9)),
            printedCheckoutRecords<QKB2CAddrListModel>(out));
    };
    // Row: orderNo, realName, cellphone, deliveryId, deliveryTime, deliveryAddress, deliveryData.
    t["requestSaveOrderDistributionWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // The method takes deliveryData (row value 6) fifth, before deliveryTime and
        // deliveryAddress, which shift to sixth and seventh.
        m.requestSaveOrderDistributionWithOrderNo(
            argText(a.at(0)), argText(a.at(1)), argText(a.at(2)), argText(a.at(3)), argText(a.at(6)),
            argText(a.at(4)), argText(a.at(5)), printedCheckoutRecords<QKB2COrderModel>(out));
    };
    t["requestSaveOrderPayWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // The pay type and commit calls take the order and one more value, in row order.
        m.requestSaveOrderPayWithOrderNo(argText(a.at(0)), argText(a.at(1)),
                                         printedCheckoutRecords<QKB2CPayTypeModel>(out));
    };
    t["requestCommitOrderWith"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        m.requestCommitOrderWith(argText(a.at(0)), argText(a.at(1)),
                                 printedCheckoutRecords<nlohmann::json>(out));
    };
    // Row: pageNo, menuIndex.
    t["requestMyCouponsWith"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // menuIndex goes first as text, and pageNo second as a whole number through argNumber.
        m.requestMyCouponsWith(argText(a.at(1)), argNumber(a.at(0)),
                               printedCheckoutRecords<QKB2CCouponModel>(out));
    };
    t["requestActivateCouponsWithCouponNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        m.requestActivateCouponsWithCouponNo(argText(a.at(0)), printedCheckoutErrorReply(out));
    };
    // Row: couponsNo, orderNo; the methods take the order first.
    t["requestSelectedCouponsWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        m.requestSelectedCouponsWithOrderNo(argText(a.at(1)), argText(a.at(0)),
                                            printedCheckoutErrorReply(out));
    };
    t["requestDelCouponsWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // Removing a coupon swaps its two values the same way as selecting one above.
        m.requestDelCouponsWithOrderNo(argText(a.at(1)), argText(a.at(0)), printedCheckoutErrorReply(out));
    };
    t["requestB2CCancelActivityWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a, auto out) {
        // Cancelling a promotion takes the order alone; choosing one takes three values in row
        // order.
        m.requestB2CCancelActivityWithOrderNo(argText(a.at(0)), printedCheckoutErrorReply(out));
    };
    t["requestB2CSelectedActivityForOrderWithOrderNo"] = [](RequestManager& m, const CheckoutArgs& a,
                                                            auto out) {
        m.requestB2CSelectedActivityForOrderWithOrderNo(argText(a.at(0)), argText(a.at(1)), argText(a.at(2)),
                                                        printedCheckoutErrorReply(out));
    };
}

}  // namespace vomo::tools
