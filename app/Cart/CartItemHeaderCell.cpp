/*
 * Builds the 44-point header row of one shop in the cart and passes taps on its check and edit
 * buttons to a weakly held delegate. The constructor lays every view out from the main screen's
 * width and adds them to the content view. awakeFromNib attaches the tap handlers and the
 * destructor detaches them, so the handlers, which capture the cell, never outlive it.
 */
#include "app/Cart/CartItemHeaderCell.h"

#include "app/Cart/CartItemHeaderCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Control;
using platform::ui::Rect;

CartItemHeaderCell::CartItemHeaderCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    layoutMargins = {};
    separatorInset = {};
    checkImg = platform::ui::ImageView::create(Rect{12, 12, 20, 20});
    checkImg->setImage(platform::ui::Image::imageNamed("选择2"));
    // The 44 × 44 check button is transparent and is added after the 20-point check image at
    // 12,12, so it lies over the image and gives it a larger tap area.
    checkBtn = Button::create(Button::ButtonType::Custom, Rect{0, 0, 44, 44});
    checkBtn->accessibilityLabel = "全选本店";
    merchantImgV = platform::ui::ImageView::create(Rect{44, 12, 20, 20});
    merchantImgV->setImage(platform::ui::Image::imageNamed("店铺"));
    title = platform::ui::Label::create(Rect{70, 12, width - 140, 20});
    title->font = platform::ui::Font::systemFontOfSize(15);
    editBtn = Button::create(Button::ButtonType::Custom, Rect{width - 60, 7, 50, 30});
    editBtn->setTitle("编辑", Control::Normal);
    editBtn->setTitleColor(platform::ui::Color::darkGrayColor(), Control::Normal);
    editBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             checkImg, checkBtn, merchantImgV, title, editBtn}) {
        contentView().addSubview(view);
    }
}

CartItemHeaderCell::~CartItemHeaderCell() {
    editBtn->removeTarget(this);
    checkBtn->removeTarget(this);
}

void CartItemHeaderCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // The delegate is locked on each tap, so a tap after the delegate is gone does nothing.
    editBtn->addTarget(this, "editBtnClick:", Control::TouchUpInside, [this](Control& sender) {
        if (auto target = delegate.lock()) {
            target->cartItemHeaderCellEditBtnClick(static_cast<Button&>(sender));
        }
    });
    checkBtn->addTarget(this, "checkBtnClick:", Control::TouchUpInside, [this](Control& sender) {
        if (auto target = delegate.lock()) {
            target->cartItemHeaderCellCheckBtnClick(static_cast<Button&>(sender));
        }
    });
}

}  // namespace vomo
