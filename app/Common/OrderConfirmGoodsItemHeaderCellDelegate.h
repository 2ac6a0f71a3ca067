#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Told when the action button of an order's shop header row is tapped (the order list tells the orders apart
/// by the button's tag).
class OrderConfirmGoodsItemHeaderCellDelegate {
  public:
    virtual ~OrderConfirmGoodsItemHeaderCellDelegate() = default;
    virtual void orderConfirmGoodsItemHeaderCellBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
