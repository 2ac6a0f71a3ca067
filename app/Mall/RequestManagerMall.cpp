// The mall half of RequestManager: each method sends its row of the mall request table through the mall
// request frame and reports through its completion shape.

#include <nlohmann/json.hpp>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallSessionCookie.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CRemoteServerSettingModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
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

}  // namespace vomo
