/*
 * Keeps one process-wide record of the library's setup, login, chat screens and sent messages.
 * Chat screens open on `conversation` and write each send back through `recordSentMessage`, so the
 * login at open time decides what a screen shows.
 */
#include "platform/services/ChatService.h"

namespace platform::services {

ChatService& ChatService::shared() {
    static ChatService service;
    return service;
}

// Rejects without touching the stored site and key, so a failed call leaves an earlier setup in
// place.
int ChatService::initSDKWithSiteId(const std::string& siteId, const std::string& sdkKey) {
    if (siteId.empty() || sdkKey.empty()) {
        return 1;
    }
    siteId_ = siteId;
    sdkKey_ = sdkKey;
    return 0;
}

int ChatService::loginWithUserId(const std::string& userId, const std::string& userName,
                                 const std::string& userLevel) {
    // Logging in needs a site id stored by a successful init; a second login replaces the first
    // entirely.
    if (siteId_.empty() || userId.empty()) {
        return 1;
    }
    login_ = Login{userId, userName, userLevel};
    return 0;
}

std::shared_ptr<ChatViewController> ChatService::chatViewController(const std::string& settingId,
                                                                    const std::string& pageTitle,
                                                                    const ChatGoodsInfo& goodsInfo,
                                                                    const std::string& erpParam,
                                                                    bool pushOrPresent) {
    // The conversation is read before the screen exists, so it holds what was sent under the login
    // current at this call; a later login change does not alter it.
    auto chat = std::make_shared<ChatViewController>(conversation(settingId));
    chat->settingId = settingId;
    chat->pageTitle = pageTitle;
    chat->goodsInfo = goodsInfo;
    chat->erpParam = erpParam;
    chat->pushOrPresent = pushOrPresent;
    chats_.push_back(chat);
    return chat;
}

void ChatService::recordSentMessage(const std::string& settingId, const std::string& text) {
    sent_.push_back(SentMessage{settingId, text, login_});
}

std::vector<std::string> ChatService::conversation(const std::string& settingId) const {
    // One login's conversation is nobody else's: the user id tells them apart, and logged out is a state
    // of its own.
    auto userOf = [](const std::optional<Login>& login) {
        return login ? std::optional<std::string>(login->userId) : std::nullopt;
    };
    const auto user = userOf(login_);
    std::vector<std::string> texts;
    for (const auto& message : sent_) {
        // Only the user id is compared. A message sent as "u1" still shows after logging in again
        // as "u1" under another name; while logged out, only messages sent while logged out match.
        if (message.settingId == settingId && userOf(message.login) == user)
            texts.push_back(message.text);
    }
    return texts;
}

// Every field takes a fresh instance's value, so link cards are on again and the screen and
// message records are emptied.
void ChatService::reset() {
    *this = ChatService();
}

}  // namespace platform::services
