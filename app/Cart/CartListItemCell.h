#pragma once

#include <memory>
#include <string>

#include "app/Cart/CartEditableRowCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class CartListItemCellDelegate;
class VomoCustomStepper;

/// The row of one goods in the cart: check mark, picture, name (plain, or after a promotion badge),
/// promotion or purchase-limit text, state markers, unit price, quantity stepper and the delete button
/// that slides in in edit mode. It forwards the taps of its check and delete buttons to its delegate; the
/// stepper reports to its own delegate. The cart fills it.
class CartListItemCell : public CartEditableRowCell {
  public:
    static constexpr const char* kReuseIdentifier = "CartListItemCell";

    CartListItemCell();
    ~CartListItemCell() override;

    std::shared_ptr<platform::ui::ImageView> checkImg;
    std::shared_ptr<platform::ui::Button> checkBtn;
    std::shared_ptr<platform::ui::ImageView> goodsImg;
    std::shared_ptr<platform::ui::Label> goodsTitle;
    std::shared_ptr<platform::ui::View> seckillView;
    std::shared_ptr<platform::ui::Button> stateBtn;
    std::shared_ptr<platform::ui::Label> goodsStateTitle;
    std::shared_ptr<platform::ui::ImageView> seckillImg;
    std::shared_ptr<platform::ui::Label> overrunLab;
    std::shared_ptr<platform::ui::Button> invalidOrOverrunBtn;
    std::shared_ptr<platform::ui::Button> robbedBtn;
    std::shared_ptr<platform::ui::Label> price;
    std::shared_ptr<platform::ui::View> stepperCntrView;
    /// Made by the cell, 130 × 35, compact type 1.
    std::shared_ptr<VomoCustomStepper> stepper;
    std::shared_ptr<platform::ui::ImageView> stateImgV;
    std::weak_ptr<CartListItemCellDelegate> delegate;

    /// Connects the check and delete buttons to the delegate.
    void awakeFromNib() override;

    std::string className() const override { return "CartListItemCell"; }

  protected:
    /// The stepper stays whole left of the slid-in delete button, and the price ends before the stepper.
    void deleteBtnDidSlide() override;
};

}  // namespace vomo
