#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Told of the taps on a cart row's buttons, each with the tapped button. A call-back left as it is does
/// nothing. Held weakly by the cell.
class CartItemHeaderCellDelegate {
  public:
    virtual ~CartItemHeaderCellDelegate() = default;
    /// A tap on the shop header row's edit button (the shop's edit mode).
    virtual void cartItemHeaderCellEditBtnClick(platform::ui::Button& /*sender*/) {}
    /// A tap on its check button (the whole shop's check).
    virtual void cartItemHeaderCellCheckBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
