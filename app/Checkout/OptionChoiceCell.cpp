/*
 * Lays out the shared choice group row: a title label with two choice buttons under it, in a row
 * 90 high. Subclasses give the buttons their own names and reuse identifiers; the picker fills
 * them.
 */
#include "app/Checkout/OptionChoiceCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Rect;

OptionChoiceCell::OptionChoiceCell(const char* reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 90});
    selectionStyle = SelectionStyle::None;
    mTitleLbl = platform::ui::Label::create(Rect{10, 8, width - 20, 20});
    mTitleLbl->font = platform::ui::Font::systemFontOfSize(15);
    // The left button sits at x 10 and the right at x 120, each 100 wide and 35 high, under the
    // title at y 40.
    choiceButtons = {Button::create(Button::ButtonType::Custom, Rect{10, 40, 100, 35}),
                     Button::create(Button::ButtonType::Custom, Rect{120, 40, 100, 35})};
    contentView().addSubview(mTitleLbl);
    for (const auto& button : choiceButtons) {
        contentView().addSubview(button);
    }
}

}  // namespace vomo
