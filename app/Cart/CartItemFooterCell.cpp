/*
 * Builds a shop's footer row in the cart: a gray note above a red total on the left, a bordered
 * settle button on the right, and the inherited delete button. The buttons are wired to the
 * delegate only in awakeFromNib. The delegate is held weakly, so the row never keeps the cart
 * alive.
 */
#include "app/Cart/CartItemFooterCell.h"

#include "app/Cart/CartItemFooterCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Font;
using platform::ui::Rect;

// Slid out, the delete button stays in the row, where a screen reader still finds it by its name: that is
// how a shop is cleared.
CartItemFooterCell::CartItemFooterCell() : CartEditableRowCell(kReuseIdentifier, 54, SlidOut::Clipped) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // The labels stop 130 points short of the right edge. That leaves room for the settle button
    // at width − 100, which is 85 wide and so ends 15 points from the edge.
    desc = platform::ui::Label::create(Rect{15, 6, width - 130, 18});
    desc->font = Font::systemFontOfSize(12);
    desc->textColor = Color::grayColor();
    desc->setText("合计(不含配送费)");
    totalPrice = platform::ui::Label::create(Rect{15, 26, width - 130, 22});
    totalPrice->font = Font::systemFontOfSize(16);
    totalPrice->textColor = Color::redColor();
    settleAccountsBtn = Button::create(Button::ButtonType::Custom, Rect{width - 100, 10, 85, 34});
    settleAccountsBtn->setTitle("去结算", Control::Normal);
    settleAccountsBtn->titleLabel().font = Font::systemFontOfSize(15);
    // The delete button is added last so that, once slid in, it lies over the total and the settle
    // button.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             desc, totalPrice, settleAccountsBtn, deleteBtn}) {
        contentView().addSubview(view);
    }
}

CartItemFooterCell::~CartItemFooterCell() {
    // Both buttons' targets capture this row as a raw pointer, so they are removed when the row is
    // destroyed.
    deleteBtn->removeTarget(this);
    settleAccountsBtn->removeTarget(this);
}

void CartItemFooterCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // Targets are added only here, not in the constructor, so a row that never receives
    // awakeFromNib forwards no taps.
    deleteBtn->addTarget(this, "deleteBtnClick:", Control::TouchUpInside, [this](Control& sender) {
        // If the delegate has already been destroyed, the tap is dropped.
        if (auto target = delegate.lock()) {
            // The sender is the button that was tapped, so it is passed on as a Button.
            target->cartItemFooterCellDeleteBtnClick(static_cast<Button&>(sender));
        }
    });
    settleAccountsBtn->addTarget(
        this, "settleAccountsBtnClick:", Control::TouchUpInside, [this](Control& sender) {
            if (auto target = delegate.lock()) {
                target->cartItemFooterCellSettleAccountsBtnClick(static_cast<Button&>(sender));
            }
        });
    // The settle button gets its rounded red border here; the constructor gave it only its title
    // and font.
    settleAccountsBtn->layer().cornerRadius = 4;
    settleAccountsBtn->layer().borderWidth = 0.7;
    settleAccountsBtn->layer().borderColor = Color::redColor();
}

}  // namespace vomo
