#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Told of the taps on a cart row's buttons, each with the tapped button. A call-back left as it is does
/// nothing. Held weakly by the cell.
class CartListItemCellDelegate {
  public:
    virtual ~CartListItemCellDelegate() = default;
    /// A tap on a goods row's delete button.
    virtual void cartListItemCellDeleteBtnClick(platform::ui::Button& /*sender*/) {}
    /// A tap on its check button.
    virtual void cartListItemCellCheckBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
