/*
 * Lays out a head row 40 high that shows a fixed section title; the subclasses pass the title and
 * their reuse identifier.
 */
#include "app/Checkout/OptionHeadCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Rect;

OptionHeadCell::OptionHeadCell(const char* reuseIdentifier, const std::string& title)
    : TableViewCell(Style::Default, reuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 40});
    selectionStyle = SelectionStyle::None;
    auto label = platform::ui::Label::create(Rect{10, 10, width - 20, 20});
    label->font = platform::ui::Font::systemFontOfSize(15);
    // The title is set once here and the row offers no way to change it.
    label->setText(title);
    contentView().addSubview(label);
}

}  // namespace vomo
