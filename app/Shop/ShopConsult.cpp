/*
 * Opens a shop's online chat or phone call for a page. onlineAdvice checks the chat setting id and
 * the login. It then logs the shopper into the chat service from the user defaults and presents
 * the chat in a navigation controller of its own. Last, it has recordChat post the record through
 * a request manager kept on the consult. The two phone methods pair through the alert tag:
 * showPhoneAlert sets it and phoneAlertClicked checks it.
 */
#include "app/Shop/ShopConsult.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/BaseViewController.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

ShopConsult::ShopConsult(std::string logName) : logName_(std::move(logName)) {}

ShopConsult::~ShopConsult() = default;

void ShopConsult::onlineAdvice(BaseViewController& page, const std::optional<std::string>& outletId,
                               const std::optional<std::string>& xnSettingId, const std::string& chatTitle) {
    // value_or makes an absent id and an empty one alike; both return before the login check, so a
    // shop without chat never opens the login page.
    if (xnSettingId.value_or("").empty()) {
        return;
    }
    auto& defaults = foundation::UserDefaults::standard();
    if (!defaults.boolForKey("UserHasLogin")) {
        page.modalToLogin(&page);
        return;
    }
    auto& chat = platform::services::ChatService::shared();
    chat.loginWithUserId(defaults.stringForKey("UserId").value_or(""),
                         defaults.stringForKey("UserName").value_or(""), "0");
    platform::services::ChatGoodsInfo goodsInfo;
    goodsInfo.appGoodsInfoType = "0";
    goodsInfo.clientGoodsInfoType = "0";
    auto chatScreen = chat.chatViewController(*xnSettingId, chatTitle, goodsInfo, "", false);
    page.presentViewController(std::make_shared<ui::NavigationController>(chatScreen), true);
    recordChat(page, outletId, xnSettingId);
}

void ShopConsult::recordChat(BaseViewController& page, const std::optional<std::string>& outletId,
                             const std::optional<std::string>& xnSettingId) {
    // Made on the first chat and kept, so later chats through this consult reuse the same client.
    if (!chatRecordManager_) {
        chatRecordManager_ = RequestManager::manager();
    }
    // shared_from_this needs the page to be owned by a shared_ptr; the weak pointer keeps the
    // pending record from holding the page alive.
    std::weak_ptr<ui::Responder> weakPage = page.shared_from_this();
    chatRecordManager_->addRecordXnKeFuMessageByShopId(
        outletId, xnSettingId,
        [weakPage, logName = logName_](const nlohmann::json& reply,
                                       const std::optional<foundation::Error>& error) {
            // Null both when the page is gone and when it is not a BaseViewController; either way
            // the reply is dropped.
            auto held = std::dynamic_pointer_cast<BaseViewController>(weakPage.lock());
            if (!held) {
                return;
            }
            if (auto* navigation = held->navigationController()) {
                VomoLoadingView::sharedInstance().hideLoadingHudForView(*navigation->view());
            }
            if (error) {
                VomoLoadingView::sharedInstance().showHudTo(*held->view(), error->localizedDescription());
                return;
            }
            const auto message = foundation::textForKey(reply, "msg");
            VomoLoadingView::sharedInstance().showHudTo(*held->view(), message);
            // The msg text is shown whatever the code. Only a reply object with code 0 is also
            // logged, so a reply with code 1 shows its msg without a log line.
            if (reply.is_object() && foundation::integerForKey(reply, "code") == 0) {
                foundation::logLine(logName + " " + message);
            }
        });
}

void ShopConsult::showPhoneAlert(const std::string& telephone,
                                 std::weak_ptr<ui::AlertViewDelegate> delegate) {
    auto alert = ui::AlertView::create(telephone, std::nullopt, std::move(delegate), "呼叫", {"取消"});
    alert->setTag(kPhoneAlertTag);
    alert->show();
}

void ShopConsult::phoneAlertClicked(ui::AlertView& alertView, long buttonIndex,
                                    const std::string& telephone) {
    // Index 0 is "呼叫"; the tag check ignores other alerts reaching the same delegate.
    if (alertView.tag() == kPhoneAlertTag && buttonIndex == 0) {
        ui::Application::sharedApplication().openURL("tel://" + telephone);
    }
}

}  // namespace vomo
