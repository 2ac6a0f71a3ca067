#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/Common/BaseViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class ActivateCouponVCDelegate;
class CustomTextField;

/// Binds a coupon to the shopper by its activation code ("激活优惠券"). The button wakes once the code
/// has 18 characters; the code goes out exactly as typed. After a successful activation, dismissing the
/// back end's message tells the delegate (the coupon centre) and closes the page; otherwise the page stays
/// with the code as typed, to be corrected.
///
/// Its requests are cancelled once it has disappeared.
class ActivateCouponVC : public BaseViewController, public platform::ui::AlertViewDelegate {
  public:
    /// Codes are at least this many UTF-16 units long.
    static constexpr std::size_t kCodeLength = 18;
    static constexpr long kReplyAlertTag = 9999;

    std::shared_ptr<CustomTextField> couponNoTF;
    std::shared_ptr<platform::ui::Button> activateBtn;
    /// The code sent by the last tap of the button.
    std::string couponNo;
    /// "code" of the last activation reply as text (a number written out; empty when it had none).
    std::string code;
    std::weak_ptr<ActivateCouponVCDelegate> delegate;

    void activateBtnClick();
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

  private:
    void textFieldEditChanged(const platform::foundation::Notification& notification);
    void requestActivateCoupon();
    void handleReply(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error);

    std::weak_ptr<platform::ui::View> hudView_;
    platform::foundation::NotificationCenter::Token editObserver_;
};

}  // namespace vomo
