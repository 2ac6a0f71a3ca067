/*
 * Builds the 80-point reason row: a 14-point reason line above a grey 13-point remark label. Both
 * span the main screen's width less 10 points on each side, and the row has no selection
 * highlight. registerPrototype gives a table view a factory for it.
 */
#include "app/Order/RefundReasonTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;

RefundReasonTableViewCell::RefundReasonTableViewCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    reasonLbl = Label::create(Rect{10, 10, width - 20, 20});
    reasonLbl->font = platform::ui::Font::systemFontOfSize(14);
    reasonLbl->textColor = Color::blackColor();
    contentView().addSubview(reasonLbl);
    // The remark label runs from y 36 to 72, leaving 8 points below it in the 80-point row.
    remarksLbl = Label::create(Rect{10, 36, width - 20, 36});
    remarksLbl->font = platform::ui::Font::systemFontOfSize(13);
    remarksLbl->textColor = Color::darkGrayColor();
    contentView().addSubview(remarksLbl);
}

void RefundReasonTableViewCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundReasonTableViewCell>(); });
}

}  // namespace vomo
