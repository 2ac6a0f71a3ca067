#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Told when the check button of the order's coupon row is tapped.
class SelectCouponCellDelegate {
  public:
    virtual ~SelectCouponCellDelegate() = default;
    virtual void selectCouponCellBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
