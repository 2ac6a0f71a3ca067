// The mall half of RequestManager: each method sends its row of the mall request table through the mall
// request frame and reports through its completion shape.

#include <nlohmann/json.hpp>

#include "app/Mall/MallRequestFrame.h"
#include "app/Mall/MallRequestTable.h"
#include "app/Mall/MallSessionCookie.h"
#include "app/Mall/MallShapes.h"
#include "app/Mall/QKB2CClassifyModel.h"
#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "app/Mall/QKB2CRemoteServerSettingModel.h"
#include "app/Mall/QKB2CSearchGoodsModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"

namespace vomo {

// Sends the check-version row with no parameters. MallShapes::replyError turns what the frame
// reports into the (reply, error) call of the completion.
void RequestManager::requestCheckVersionCompletion(MallReplyErrorCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestCheckVersionCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

// Same pattern as the version check, for the row that checks the user's login.
void RequestManager::requestQKB2CCheckUserLoginCompletion(MallReplyErrorCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestQKB2CCheckUserLoginCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestO2OWebLoginToB2cCompletion(MallReplyErrorCompletion completion) {
    // Builds the Cookie header text from the saved mall session cookies.
    const std::string header = MallSessionCookie::headerValue(MallSessionCookie::savedCookies());
    // The log line holds the whole header, including the cookie values.
    platform::foundation::logLine("RequestManager->cookiestr: " + header);
    // Set on the client before send is called, so this request goes out with the header.
    httpClient().setHeader("Cookie", header);
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestO2OWebLoginToB2cCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestImagePathCompletion(
    MallRecordsErrorCompletion<QKB2CRemoteServerSettingModel> completion) {
    // The row is held as a reference because both the frame and the records shape need it.
    // recordsError uses it to read QKB2CRemoteServerSettingModel records from the reply.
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
                               // With no completion there is nothing to report, so the reply is
                               // dropped before any outcome is looked at.
                               if (!completion) {
                                   return;
                               }
                               // This absent value is passed as the reply on every outcome other
                               // than Passed.
                               const nlohmann::json& nil = platform::foundation::absentValue();
                               switch (r.outcome) {
                                   case Outcome::Passed:
                                       // On a pass there are no records and the error is empty;
                                       // the parsed reply itself is what the caller gets.
                                       completion(std::nullopt, MallError{}, *r.reply);
                                       return;
                                   // A failed test and a transport failure both give an engaged
                                   // but empty list. A caller can tell this apart from the nullopt
                                   // given for an empty or unparsable reply below.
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

// Home page data: no parameters, with the plain (reply, error) shape.
void RequestManager::requestQKB2CHomePageDataCompletion(MallReplyErrorCompletion completion) {
    MallRequestFrame::send(httpClient(), MallRequestTable::row("requestQKB2CHomePageDataCompletion:"), {},
                           MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestGuessYouLikeByPageNo(long pageNo, long pageSize,
                                                 MallReplyErrorCompletion completion) {
    // pageNo and pageSize are sent as the row's parameters in that order.
    MallRequestFrame::send(httpClient(),
                           MallRequestTable::row("requestGuessYouLikeByPageNo:pageSize:completion:"),
                           {pageNo, pageSize}, MallShapes::replyError(std::move(completion)));
}

void RequestManager::requestClassifyDataCompletion(
    MallRecordsErrorCompletion<QKB2CClassifyModel> completion) {
    // Like the image path request, the row serves both the send and the parsing of
    // QKB2CClassifyModel records.
    const MallRequestRow& row = MallRequestTable::row("requestClassifyDataCompletion:");
    MallRequestFrame::send(httpClient(), row, {},
                           MallShapes::recordsError<QKB2CClassifyModel>(row, std::move(completion)));
}

void RequestManager::requestGoodsCategoryWithClassifyNo(
    const Text& classifyNo, long pageNo,
    MallReplyRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion) {
    const MallRequestRow& row =
        MallRequestTable::row("requestGoodsCategoryWithClassifyNo:pageNo:completion:");
    // Unlike the keyword search, this shape also hands the caller the reply, next to the parsed
    // goods records.
    MallRequestFrame::send(
        httpClient(), row, {classifyNo, pageNo},
        MallShapes::replyRecordsError<std::shared_ptr<QKB2CSearchGoodsModel>>(row, std::move(completion)));
}

void RequestManager::requestSearchGoodsWithKeyword(
    const Text& keyword, long pageNo,
    MallRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion) {
    const MallRequestRow& row = MallRequestTable::row("requestSearchGoodsWithKeyword:pageNo:completion:");
    // The keyword comes first and the page number second, matching the row's parameter order.
    MallRequestFrame::send(
        httpClient(), row, {keyword, pageNo},
        MallShapes::recordsError<std::shared_ptr<QKB2CSearchGoodsModel>>(row, std::move(completion)));
}

void RequestManager::requestSearchCommoByOrderCompletionWithQueryWord(
    const Text& queryWord, const Text& prodSortField, long pageNo,
    MallRecordsErrorCompletion<std::shared_ptr<QKB2CSearchGoodsModel>> completion) {
    using Outcome = MallReply::Outcome;
    using Items = std::vector<std::shared_ptr<QKB2CSearchGoodsModel>>;
    const MallRequestRow& row = MallRequestTable::row(
        "requestSearchCommoByOrderCompletionWithQueryWord:prodSortField:pageNo:completion:");
    // Unlike the plain keyword search, a transport failure here gives no list at all.
    MallRequestFrame::send(httpClient(), row, {queryWord, prodSortField, pageNo},
                           [row, completion = std::move(completion)](const MallReply& r) {
                               // Starts with no list, so empty text, parse failures and transport
                               // failures all report nullopt.
                               MallRecords<std::shared_ptr<QKB2CSearchGoodsModel>> list;
                               if (r.outcome == Outcome::Passed) {
                                   // Only a passed reply is parsed, using the row to find the
                                   // goods records.
                                   list = MallShapes::records<std::shared_ptr<QKB2CSearchGoodsModel>>(
                                       row, *r.reply);
                               } else if (r.outcome == Outcome::Failed) {
                                   // A failed test gives an engaged empty list rather than none.
                                   list = Items{};
                               }
                               // The completion is called on every outcome, with whatever error
                               // the frame set.
                               if (completion) {
                                   completion(list, r.error);
                               }
                           });
}

}  // namespace vomo
