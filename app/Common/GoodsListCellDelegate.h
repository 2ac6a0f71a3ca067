#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the taps of a goods list row: the tapped place button (tag 3000 + index in the row) or add-to-cart
/// button (tag 7000 + index). The owner finds the row from the button.
class GoodsListCellDelegate {
  public:
    virtual ~GoodsListCellDelegate() = default;
    virtual void goodsListCellBtnClick(platform::ui::Button& sender) = 0;
    /// Optional: a delegate that does not override it hears nothing of the add-to-cart buttons.
    virtual void goodsListCellAddToCartBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
