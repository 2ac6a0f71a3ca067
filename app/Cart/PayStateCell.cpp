/*
 * Builds a 44-point unselectable row of a gray title label and a detail label beside it, both set
 * by the filling code; registerPrototype lets a table make it for its reuse identifier.
 */
#include "app/Cart/PayStateCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

PayStateCell::PayStateCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    mTitleLbl = platform::ui::Label::create(Rect{15, 12, 80, 20});
    mTitleLbl->font = platform::ui::Font::systemFontOfSize(14);
    mTitleLbl->textColor = Color::darkGrayColor();
    // The detail begins at 95, just after the 80-wide title at 15, and leaves 15 points at the
    // right edge.
    mDetailLbl = platform::ui::Label::create(Rect{95, 12, width - 110, 20});
    mDetailLbl->font = platform::ui::Font::systemFontOfSize(14);
    contentView().addSubview(mTitleLbl);
    contentView().addSubview(mDetailLbl);
}

void PayStateCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<PayStateCell>(); });
}

}  // namespace vomo
