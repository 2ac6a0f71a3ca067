#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Told of the taps on a cart row's buttons, each with the tapped button. A call-back left as it is does
/// nothing. Held weakly by the cell.
class CartItemFooterCellDelegate {
  public:
    virtual ~CartItemFooterCellDelegate() = default;
    /// A tap on the shop footer row's delete button (clear the shop).
    virtual void cartItemFooterCellDeleteBtnClick(platform::ui::Button& /*sender*/) {}
    /// A tap on its settle button "去结算" (check out the shop).
    virtual void cartItemFooterCellSettleAccountsBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
