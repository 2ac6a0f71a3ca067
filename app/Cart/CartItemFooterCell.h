#pragma once

#include <memory>
#include <string>

#include "app/Cart/CartEditableRowCell.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

class CartItemFooterCellDelegate;

/// The footer row of one shop in the cart: the total of its checked goods, a note, the settle button
/// "去结算" and the delete button that clears the shop. It forwards the taps of its two buttons to its
/// delegate; the cart fills it.
class CartItemFooterCell : public CartEditableRowCell {
  public:
    static constexpr const char* kReuseIdentifier = "CartItemFooterCell";

    CartItemFooterCell();
    ~CartItemFooterCell() override;

    std::shared_ptr<platform::ui::Label> totalPrice;
    std::shared_ptr<platform::ui::Label> desc;
    std::shared_ptr<platform::ui::Button> settleAccountsBtn;
    std::weak_ptr<CartItemFooterCellDelegate> delegate;

    /// Connects the delete and settle buttons to the delegate and rounds the settle button.
    void awakeFromNib() override;

    std::string className() const override { return "CartItemFooterCell"; }
};

}  // namespace vomo
