// The mall requests of its shops: a shop's home, category tree and goods search, and the shops by region
// and province.

#include <nlohmann/json.hpp>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CSearchGoodsModel.h"
#include "app/Network/RequestManager.h"

namespace vomo {

// Sends the shop-home request through the table row looked up by its selector key, with the shop
// id as the only parameter; MallShapes::replyError adapts the completion so it receives the reply
// and the error.
void RequestManager::requestShopHomeWithShopId(const Text& shopId, MallReplyErrorCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestShopHomeWithShopId:completion:"),
                           {shopId}, MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestShopHomeClassifyWithShopId(const Text& shopId,
                                                       MallReplyErrorCompletion completion) {
    // Same frame as the shop home, with its own table row and the shop id as the only parameter.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestShopHomeClassifyWithShopId:completion:"), {shopId},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestShopHomeSearchCommoByOrderCompletionWithShopId(
    const Text& shopId, const Text& keyword, const Text& catNo, const Text& sortKey, long pageNo,
    long pageSize, MallRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion) {
    using Outcome = MallReply::Outcome;
    using Items = std::vector<std::shared_ptr<QKB2CSearchGoodsModel>>;
    // The row is looked up once here because the reply handler needs it again to decode the
    // records.
    const MallRequestRow& row =
        MallRequestTable::row("requestShopHomeSearchCommoByOrderCompletionWithShopId");
    // A transport failure gives no list at all, a failed test an empty one.
    MallRequestFrame::send(httpClient(), row, {shopId, keyword, catNo, sortKey, pageNo, pageSize},
                           [row, completion = std::move(completion)](const MallReply& r) {
                               // Only the Passed and Failed outcomes assign the list; any other
                               // outcome leaves it default-constructed.
                               MallRecords<std::shared_ptr<QKB2CSearchGoodsModel>> list;
                               if (r.outcome == Outcome::Passed) {
                                   list = MallShapes::records<std::shared_ptr<QKB2CSearchGoodsModel>>(
                                       row, *r.reply);
                               } else if (r.outcome == Outcome::Failed) {
                                   list = Items{};
                               }
                               // An empty completion is allowed; the decoded list is then simply
                               // dropped.
                               if (completion) {
                                   completion(list, r.error);
                               }
                           });
}

void RequestManager::requestB2CGEOAreaCompletion(MallReplyErrorCompletion completion) {
    // This request takes no parameters, so the parameter list is empty.
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestB2CGEOAreaCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestB2CShopListWithProvinceCode(const Text& provinceCode, const Text& provinceName,
                                                        long pageNo, long pageSize,
                                                        MallReplyErrorCompletion completion) {
    // The parameters are passed by position in this order: province code, province name, page
    // number, page size.
    MallRequestFrame::send(
        httpClient(),
        MallRequestTable::row("requestB2CShopListWithProvinceCode:provinceName:pageNo:pageSize:completion:"),
        {provinceCode, provinceName, pageNo, pageSize}, MallShapes::replyError(std::move(completion)));
}

}  // namespace vomo
