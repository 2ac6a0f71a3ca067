// The mall half of RequestManager: each method sends its row of the mall request table through the mall
// request frame and reports through its completion shape.

#include <nlohmann/json.hpp>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallSessionCookie.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "app/Mall/QKB2CRemoteServerSettingModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"

namespace vomo {

void RequestManager::requestCheckVersionCompletion(MallReplyErrorCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestCheckVersionCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestQKB2CCheckUserLoginCompletion(MallReplyErrorCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestQKB2CCheckUserLoginCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestO2OWebLoginToB2cCompletion(MallReplyErrorCompletion completion) {
    const std::string header = MallSessionCookie::headerValue(MallSessionCookie::savedCookies());
    platform::foundation::logLine("RequestManager->cookiestr: " + header);
    httpClient().setHeader("Cookie", header);
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestO2OWebLoginToB2cCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestImagePathCompletion(
    MallRecordsErrorCompletion<QKB2CRemoteServerSettingModel> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestImagePathCompletion:");
    MallRequestFrame::send(
        httpClient(), row, {},
        MallShapes::recordsError<QKB2CRemoteServerSettingModel>(row, std::move(completion)));
}

void RequestManager::requestGoodsDetailWithProductNo(
    const Text& prodNo, MallRecordsErrorReplyCompletion<std::shared_ptr<QKB2CGoodsDetailModel>> completion) {
    using Outcome = MallReply::Outcome;
    using Details = MallRecords<std::shared_ptr<QKB2CGoodsDetailModel>>;
    // No records come of this reply: a passed test hands the reply on alone, and a failed one an empty
    // list without the reply.
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestGoodsDetailWithProductNo:completion:"),
                           {prodNo}, [completion = std::move(completion)](const MallReply& r) {
                               if (!completion) {
                                   return;
                               }
                               const nlohmann::json& nil = platform::foundation::absentValue();
                               switch (r.outcome) {
                                   case Outcome::Passed:
                                       completion(std::nullopt, MallError{}, *r.reply);
                                       return;
                                   case Outcome::Failed:
                                   case Outcome::Transport:
                                       completion(Details(std::in_place), r.error, nil);
                                       return;
                                   case Outcome::NoText:
                                   case Outcome::ParseFailure:
                                       completion(std::nullopt, r.error, nil);
                                       return;
                               }
                           });
}

}  // namespace vomo
