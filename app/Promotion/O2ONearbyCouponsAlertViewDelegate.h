#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Told when the close button of the coupon detail card is tapped; the card never hides itself.
class O2ONearbyCouponsAlertViewDelegate {
  public:
    virtual ~O2ONearbyCouponsAlertViewDelegate() = default;
    virtual void O2ONearbyCouponsAlertViewBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
