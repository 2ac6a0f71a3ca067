#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class CartItemHeaderCellDelegate;

/// The header row of one shop in the cart: the shop's name and icon, the check mark of the whole shop and
/// the edit button. It only forwards the taps of its two buttons to its delegate; the cart fills it.
class CartItemHeaderCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CartItemHeaderCell";

    CartItemHeaderCell();
    ~CartItemHeaderCell() override;

    std::shared_ptr<platform::ui::Label> title;
    std::shared_ptr<platform::ui::ImageView> merchantImgV;
    std::shared_ptr<platform::ui::ImageView> checkImg;
    std::shared_ptr<platform::ui::Button> checkBtn;
    std::shared_ptr<platform::ui::Button> editBtn;
    std::weak_ptr<CartItemHeaderCellDelegate> delegate;

    /// Connects the edit and check buttons to the delegate.
    void awakeFromNib() override;

    std::string className() const override { return "CartItemHeaderCell"; }
};

}  // namespace vomo
