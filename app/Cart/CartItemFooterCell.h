#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

class CartItemFooterCellDelegate;

/// The footer row of one shop in the cart: the total of its checked goods, a note, the settle button
/// "去结算" and the delete button that clears the shop. It forwards the taps of its two buttons to its
/// delegate; the cart fills it.
class CartItemFooterCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CartItemFooterCell";
    static constexpr double kDeleteBtnWidth = 54;

    CartItemFooterCell();
    ~CartItemFooterCell() override;

    std::shared_ptr<platform::ui::Label> totalPrice;
    std::shared_ptr<platform::ui::Label> desc;
    std::shared_ptr<platform::ui::Button> settleAccountsBtn;
    std::shared_ptr<platform::ui::Button> deleteBtn;
    std::weak_ptr<CartItemFooterCellDelegate> delegate;

    /// The delete button's trailing offset: 0 slides it in over the row's right edge, -54 out of sight
    /// (clipped, not hidden).
    double deleteBtnTrailingConstraint() const { return deleteBtnTrailing_; }
    void setDeleteBtnTrailingConstraint(double offset);

    /// Connects the delete and settle buttons to the delegate and rounds the settle button.
    void awakeFromNib() override;

    std::string className() const override { return "CartItemFooterCell"; }

  private:
    double deleteBtnTrailing_ = -kDeleteBtnWidth;
};

}  // namespace vomo
