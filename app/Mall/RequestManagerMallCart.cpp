// The member's mall cart of RequestManager: view, change a quantity, add and delete. Rows in MallCartRows.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "app/Mall/MallReplyDictionary.h"
#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

namespace foundation = platform::foundation;
using MallCartLine = std::shared_ptr<QKB2CGoodsModel>;
using MallCartLines = MallRecords<MallCartLine>;

// Joins each line's description into one parenthesised, comma-separated text: lines A and B give
// "(A, B)", no lines give "()". Every line is dereferenced, so none may be null.
std::string mallCartLinesText(const std::vector<MallCartLine>& lines) {
    std::string text = "(";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : ", ") + lines[i]->description();
    }
    return text + ")";
}

/// Splits a passed cart reply: all the goods (the other goods, then the fresh seafood), the other goods,
/// the fresh seafood, and the cart dictionary. Each line is one record, standing in two lists.
std::tuple<MallCartLines, MallCartLines, MallCartLines, nlohmann::json> splitMallCart(
    const nlohmann::json& reply) {
    nlohmann::json cart = MallReplyDictionary::withCode(reply, "cart");
    std::vector<MallCartLine> all;
    std::vector<MallCartLine> nonSeafood;
    std::vector<MallCartLine> seafood;
    // Non-seafood items are built first, so in all every non-seafood line comes before every
    // seafood line; two non-seafood and one seafood item give all = [n0, n1, s0].
    for (const nlohmann::json& item : foundation::arrayForKey(cart, "nonSeafoodItems")) {
        nonSeafood.push_back(QKB2CGoodsModel::initWithAttributes(item));
        // The same shared pointer goes into both lists, so a change to a model through one list
        // shows in the other.
        all.push_back(nonSeafood.back());
    }
    for (const nlohmann::json& item : foundation::arrayForKey(cart, "freshSeafoodItems")) {
        seafood.push_back(QKB2CGoodsModel::initWithAttributes(item));
        all.push_back(seafood.back());
    }
    return {std::move(all), std::move(nonSeafood), std::move(seafood), std::move(cart)};
}

}  // namespace

// The cart shape gets splitMallCart as the way to turn a reply into lines and the cart dictionary,
// and the one food type is the only argument sent.
void RequestManager::requestShoppingCartByFoodType(
    const Text& foodType, MallCartCompletion<std::shared_ptr<QKB2CGoodsModel>> completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestShoppingCartByFoodType:completion:"),
                           {foodType}, MallShapes::cart<MallCartLine>(std::move(completion), splitMallCart));
}

// The reply is split the same way as the plain cart view, so a quantity change hands back the same
// shape of cart; the three values are sent in parameter order.
void RequestManager::requestShoppingCartGoodsStatusWith(
    const Text& checkProds, const Text& addOrReductProdNO, const Text& productCount,
    MallCartCompletion<std::shared_ptr<QKB2CGoodsModel>> completion) {
    MallRequestFrame::send(
        httpClient(),
        MallRequestTable::row(
            "requestShoppingCartGoodsStatusWith:addOrReductProdNO:productCount:completion:"),
        {checkProds, addOrReductProdNO, productCount},
        MallShapes::cart<MallCartLine>(std::move(completion), splitMallCart));
}

void RequestManager::requestAddToShoppingCartWith(
    const Text& prodNo, const Text& productCount, const Text& sellType,
    MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsModel>> completion) {
    using Outcome = MallReply::Outcome;
    // The lambda captures row by copy, so it holds its own MallRequestRow and does not depend on
    // the table entry outliving this call.
    const MallRequestRow& row =
        MallRequestTable::row("requestAddToShoppingCartWith:productCount:sellType:completion:");
    // A passed reply hands on its order data (with the reply's code) in place of the reply.
    MallRequestFrame::send(httpClient(), row, {prodNo, productCount, sellType},
                           [row, completion = std::move(completion)](const MallReply& r) {
                               // lines starts with no list and third as a null json, which is what
                               // any outcome other than Passed, Failed or Transport passes on.
                               MallCartLines lines;
                               nlohmann::json third;
                               if (r.outcome == Outcome::Passed) {
                                   third = MallReplyDictionary::withCode(*r.reply, "orderData");
                                   lines = MallShapes::records<MallCartLine>(row, *r.reply);
                               } else if (r.outcome == Outcome::Failed || r.outcome == Outcome::Transport) {
                                   lines = std::vector<MallCartLine>{};
                                   if (r.outcome == Outcome::Failed) {
                                       third = *r.reply;
                                   }
                               }
                               // An empty completion is skipped, but the request is still sent.
                               if (completion) {
                                   completion(lines, r.error, third);
                               }
                           });
}

void RequestManager::requestDeleteShoppingCartGoodsWithCheckedProds(
    const Text& checkedProds, const Text& deleteProds,
    MallCartCompletion<std::shared_ptr<QKB2CGoodsModel>> completion) {
    // An absent deleteProds is logged as "(null)" instead of being left out.
    platform::foundation::logLine("deleteProds :" + deleteProds.value_or("(null)"));
    const MallRequestRow& row =
        MallRequestTable::row("requestDeleteShoppingCartGoodsWithCheckedProds:deleteProds:completion:");
    // The other goods are logged as the records of this request, with or without a completion.
    auto toCompletion = MallShapes::cart<MallCartLine>(std::move(completion), splitMallCart);
    MallRequestFrame::send(
        httpClient(), row, {checkedProds, deleteProds},
        [row, toCompletion = std::move(toCompletion)](const MallReply& r) {
            // The reply is split a second time here only when logging is wanted, so the extra
            // parse costs nothing otherwise; element 1 of the tuple is the non-seafood list.
            if (r.outcome == MallReply::Outcome::Passed && foundation::logWanted()) {
                foundation::logLine(row.label() + "->" + row.listName + " :" +
                                    mallCartLinesText(*std::get<1>(splitMallCart(*r.reply))));
            }
            // Every outcome reaches the cart shape, whether or not a log line was written.
            toCompletion(r);
        });
}

}  // namespace vomo
