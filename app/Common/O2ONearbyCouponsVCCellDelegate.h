#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Told of the two button taps of a coupon row (the nearby coupons list and the coupon centre).
class O2ONearbyCouponsVCCellDelegate {
  public:
    virtual ~O2ONearbyCouponsVCCellDelegate() = default;
    /// The main button (claim, go use) was tapped.
    virtual void O2ONearbyCouponsVCCellBtnClick(platform::ui::Button& sender) = 0;
    /// The detail button was tapped; its container view finds the row.
    virtual void O2ONearbyCouponsVCCellSeeDetailBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
