#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class AlertView;
class AlertViewDelegate;
}  // namespace platform::ui

namespace vomo {

class BaseViewController;
class RequestManager;

/// What a shop's page does when the shopper asks to consult the shop: the online chat and the phone call.
/// The shop home and the shop information page both answer their consult buttons through it.
///
/// The chat record goes through a client of the consult's own, made on first use: the chat covers the page
/// at once, and a page that cancels its requests when it disappears would otherwise cancel the record too.
/// The record's completion holds the page weakly, so an answer after the page went shows nothing; one after
/// the consult itself went is never called.
class ShopConsult {
  public:
    /// The phone alert's tag.
    static constexpr long kPhoneAlertTag = 1001;

    /// `logName` starts the log line of a recorded chat ("SellerHome addRecordXnMess").
    explicit ShopConsult(std::string logName);
    ~ShopConsult();
    ShopConsult(const ShopConsult&) = delete;
    ShopConsult& operator=(const ShopConsult&) = delete;

    /// The online consult from `page`: nothing without a chat setting id (absent or empty); the login page
    /// while the shopper is logged out; else the shopper is logged into the chat, the chat titled
    /// `chatTitle` is presented over `page` in a navigation stack of its own, and the chat is recorded with
    /// the back end for `outletId`, its answer ("msg", or the error's description) a short text on `page`.
    void onlineAdvice(BaseViewController& page, const std::optional<std::string>& outletId,
                      const std::optional<std::string>& xnSettingId, const std::string& chatTitle);

    /// The phone consult's alert (tag 1001): titled by the telephone, without message, "呼叫" at index 0 and
    /// "取消"; its taps go to `delegate`, held weakly.
    static void showPhoneAlert(const std::string& telephone,
                               std::weak_ptr<platform::ui::AlertViewDelegate> delegate);
    /// Dials `telephone` when `buttonIndex` is "呼叫" of the phone alert; any other alert or button does
    /// nothing.
    static void phoneAlertClicked(platform::ui::AlertView& alertView, long buttonIndex,
                                  const std::string& telephone);

  private:
    void recordChat(BaseViewController& page, const std::optional<std::string>& outletId,
                    const std::optional<std::string>& xnSettingId);

    std::string logName_;
    std::shared_ptr<RequestManager> chatRecordManager_;
};

}  // namespace vomo
