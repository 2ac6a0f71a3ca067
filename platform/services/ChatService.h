#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::services {

/// The goods card a chat opens with. Types "0" show no card.
struct ChatGoodsInfo {
    std::string goodsId;
    std::string appGoodsInfoType = "0";
    std::string clientGoodsInfoType = "0";
    std::string itemParam;
};

/// The chat screen the library hands out. There is no chat service here, so it is a plain screen that
/// shows its page title and keeps what it was opened with for tests and the driver.
class ChatViewController : public ui::ViewController {
  public:
    std::string settingId;
    std::string pageTitle;
    std::string erpParam;
    ChatGoodsInfo goodsInfo;
    /// True: the caller pushes it onto its own stack; false: it is presented in a navigation stack of its
    /// own.
    bool pushOrPresent = false;

  protected:
    void viewDidLoad() override;
};

/// The customer-service chat library: initialised once with the site and key, the shopper logged in and
/// out, chat screens made for a shop's setting id. The stand-in records every call. One per process.
class ChatService {
  public:
    struct Login {
        std::string userId;
        std::string userName;
        std::string userLevel;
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

    std::shared_ptr<ChatViewController> chatViewController(const std::string& settingId,
                                                           const std::string& pageTitle,
                                                           const ChatGoodsInfo& goodsInfo,
                                                           const std::string& erpParam, bool pushOrPresent);
    /// Every chat screen made, in order (held weakly: a closed chat is gone).
    const std::vector<std::weak_ptr<ChatViewController>>& chats() const { return chats_; }

    void reset();

  private:
    bool linkCards_ = true;
    std::string siteId_;
    std::string sdkKey_;
    std::optional<Login> login_;
    std::vector<std::weak_ptr<ChatViewController>> chats_;
};

}  // namespace platform::services
