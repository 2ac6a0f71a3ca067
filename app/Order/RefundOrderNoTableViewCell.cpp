/*
 * Builds the 44-point order number row: one black 14-point label inset 10 points on each side of
 * the main screen's width, with no selection highlight. registerPrototype gives a table view a
 * factory for it.
 */
#include "app/Order/RefundOrderNoTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;

RefundOrderNoTableViewCell::RefundOrderNoTableViewCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    // At y 12 and 20 points tall, the label leaves 12 points above and below it in the 44-point
    // row.
    orderNoLbl = Label::create(Rect{10, 12, width - 20, 20});
    orderNoLbl->font = platform::ui::Font::systemFontOfSize(14);
    orderNoLbl->textColor = Color::blackColor();
    contentView().addSubview(orderNoLbl);
}

void RefundOrderNoTableViewCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundOrderNoTableViewCell>(); });
}

}  // namespace vomo
