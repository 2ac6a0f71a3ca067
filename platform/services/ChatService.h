#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ChatGoodsInfo.h"
#include "platform/services/ChatViewController.h"

namespace platform::services {

/// The customer-service chat library: initialised once with the site and key, the shopper logged in and
/// out, chat screens made for a shop's setting id. There is no chat service behind it: the stand-in
/// records every call, and every message a chat screen sends, with the login it was sent under. That
/// record is the conversations of the app's run: a chat screen opens on what was sent before to the same
/// setting id under the same login (a user id, or none while logged out), and shows nobody else's. One per
/// process.
class ChatService {
  public:
    struct Login {
        std::string userId;
        std::string userName;
        std::string userLevel;
    };
    /// A message a chat screen sent: to which shop's setting, what, and the library's login at the time
    /// (none while the shopper is logged out of the library).
    struct SentMessage {
        std::string settingId;
        std::string text;
        std::optional<Login> login;
    };

    static ChatService& shared();

    void setLinkCardsEnabled(bool enabled) { linkCards_ = enabled; }
    bool linkCardsEnabled() const { return linkCards_; }
    /// 0 when accepted; 1 for an empty site id or key.
    int initSDKWithSiteId(const std::string& siteId, const std::string& sdkKey);
    const std::string& siteId() const { return siteId_; }
    /// 0 when logged in; 1 before the library was initialised or with an empty user id.
    int loginWithUserId(const std::string& userId, const std::string& userName, const std::string& userLevel);
    void logout() { login_.reset(); }
    const std::optional<Login>& currentLogin() const { return login_; }

    /// A new chat screen, holding the conversation so far with `settingId` under the present login; the
    /// caller shows and owns it.
    std::shared_ptr<ChatViewController> chatViewController(const std::string& settingId,
                                                           const std::string& pageTitle,
                                                           const ChatGoodsInfo& goodsInfo,
                                                           const std::string& erpParam, bool pushOrPresent);
    /// Every chat screen made, in order (held weakly: a closed chat is gone).
    const std::vector<std::weak_ptr<ChatViewController>>& chats() const { return chats_; }

    /// Records what a chat screen for `settingId` sent, under the present login.
    void recordSentMessage(const std::string& settingId, const std::string& text);
    /// Every message sent, oldest first.
    const std::vector<SentMessage>& sentMessages() const { return sent_; }
    /// The texts sent to `settingId` under the present login, oldest first.
    std::vector<std::string> conversation(const std::string& settingId) const;

    void reset();

  private:
    bool linkCards_ = true;
    std::string siteId_;
    std::string sdkKey_;
    std::optional<Login> login_;
    std::vector<std::weak_ptr<ChatViewController>> chats_;
    std::vector<SentMessage> sent_;
};

}  // namespace platform::services
