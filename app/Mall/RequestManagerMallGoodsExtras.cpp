// The mall requests a goods detail screen sends beside the detail itself: the commodity's comments and
// their numbers, a product's stock, the goods recommended with it, and the member's favourites.

#include <nlohmann/json.hpp>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CCollectionModel.h"
#include "app/Mall/QKB2CCommentModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CRecommendGoodsModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Values.h"

namespace vomo {

void RequestManager::requestGoodsCommentsWithPageNo(
    long pageNo, const Text& prodNo, const Text& state,
    MallRecordsErrorReplyCompletion<QKB2CCommentModel> completion) {
    using Outcome = MallReply::Outcome;
    const MallRequestRow& row =
        MallRequestTable::row("requestGoodsCommentsWithPageNo:prodNo:state:completion:");
    // Unlike the other lists, a failed test and a transport failure give no list at all.
    MallRequestFrame::send(httpClient(), row, {prodNo, state, pageNo},
                           [row, completion = std::move(completion)](const MallReply& r) {
                               // list starts as no list at all, and only a Passed reply fills it.
                               MallRecords<QKB2CCommentModel> list;
                               if (r.outcome == Outcome::Passed) {
                                   list = MallShapes::records<QKB2CCommentModel>(row, *r.reply);
                               }
                               if (completion) {
                                   // The reply is passed when one exists and absentValue
                                   // otherwise, so the completion always gets a json to read, even
                                   // on a transport failure.
                                   completion(list, r.error,
                                              r.reply ? *r.reply : platform::foundation::absentValue());
                               }
                           });
}

void RequestManager::requestGoodsCommentsCountWithProNo(
    const Text& prodNo, MallRecordsErrorReplyCompletion<QKB2CCommentModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestGoodsCommentsCountWithProNo:completion:");
    // The count uses the same comment records shape as the list, with the product number as its
    // only argument.
    MallRequestFrame::send(httpClient(), row, {prodNo},
                           MallShapes::recordsErrorReply<QKB2CCommentModel>(row, std::move(completion)));
}

void RequestManager::requestStoreWithProductNo(
    const Text& productNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsModel>> completion) {
    using Outcome = MallReply::Outcome;
    using Lines = std::vector<std::shared_ptr<QKB2CGoodsModel>>;
    // No records come of this reply: the screen reads the stock from it.
    MallRequestFrame::send(
        httpClient(), MallRequestTable::row("requestStoreWithProductNo:completion:"), {productNo},
        [completion = std::move(completion)](const MallReply& r) {
            // With no completion there is nothing to report, so the reply is dropped without being
            // read.
            if (!completion) {
                return;
            }
            // Passed, Failed and Transport give an empty list; any other outcome gives no list at
            // all.
            const bool listed = r.outcome == Outcome::Passed || r.outcome == Outcome::Failed ||
                                r.outcome == Outcome::Transport;
            // The reply is handed on when present, and absentValue stands in when there is none.
            completion(listed ? MallRecords<std::shared_ptr<QKB2CGoodsModel>>(Lines{}) : std::nullopt,
                       r.error, r.reply ? *r.reply : platform::foundation::absentValue());
        });
}

void RequestManager::requestRecommendGoodsWithProductNo(
    const Text& productNo,
    MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CRecommendGoodsModel>> completion) {
    using Outcome = MallReply::Outcome;
    using Goods = std::shared_ptr<QKB2CRecommendGoodsModel>;
    const MallRequestRow& row = MallRequestTable::row("requestRecommendGoodsWithProductNo:completion:");
    // A passed test hands the records on without the reply; every other outcome is the shape's own.
    MallRequestFrame::send(httpClient(), row, {productNo},
                           [row, completion = std::move(completion)](const MallReply& r) {
                               // nil is what Passed and Transport get as the third value; only
                               // Failed reads the reply.
                               const nlohmann::json& nil = platform::foundation::absentValue();
                               MallRecords<Goods> list;
                               if (r.outcome == Outcome::Passed) {
                                   list = MallShapes::records<Goods>(row, *r.reply);
                               } else if (r.outcome == Outcome::Failed || r.outcome == Outcome::Transport) {
                                   // Failed and Transport give an empty list, while other outcomes
                                   // leave list as no list.
                                   list = std::vector<Goods>{};
                               }
                               if (completion) {
                                   completion(list, r.error, r.outcome == Outcome::Failed ? *r.reply : nil);
                               }
                           });
}

void RequestManager::requestMyCollectionWithpageNo(
    long pageNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CCollectionModel>> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestMyCollectionWithpageNo:completion:");
    // The favourites page is the only argument, and the reply goes through the generic records
    // shape for collection models.
    MallRequestFrame::send(
        httpClient(), row, {pageNo},
        MallShapes::recordsErrorReply<std::shared_ptr<QKB2CCollectionModel>>(row, std::move(completion)));
}

void RequestManager::requestAddToCollectionWithProdNo(
    const Text& prodNo, const Text& commodityId,
    MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CCollectionModel>> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestAddToCollectionWithProdNo:commodityID:completion:");
    // Adding a favourite uses the same collection records shape as the list, sending prodNo then
    // commodityId.
    MallRequestFrame::send(
        httpClient(), row, {prodNo, commodityId},
        MallShapes::recordsErrorReply<std::shared_ptr<QKB2CCollectionModel>>(row, std::move(completion)));
}

void RequestManager::requestCancelCollectionWithCollectionID(
    const Text& collectionId,
    MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CCollectionModel>> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestCancelCollectionWithCollectionID:completion:");
    // Cancelling a favourite uses the same collection records shape, with the collection id as its
    // only argument.
    MallRequestFrame::send(
        httpClient(), row, {collectionId},
        MallShapes::recordsErrorReply<std::shared_ptr<QKB2CCollectionModel>>(row, std::move(completion)));
}

}  // namespace vomo
