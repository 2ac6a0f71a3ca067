/*
 * Builds the order row of the online payment page as a screen-wide, 57-point, non-selectable cell
 * with two caption and value pairs, order number above amount to pay, keeping only the value
 * labels for the page to fill.
 */
#include "app/Checkout/SelectPayTypeTableCell.h"

#include "app/Checkout/CaptionValueLabels.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Rect;

SelectPayTypeTableCell::SelectPayTypeTableCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // 57 matches SelectPayTypeTableVC::kRowHeight, the height the page gives every row.
    setFrame(Rect{0, 0, width, 57});
    selectionStyle = SelectionStyle::None;
    auto number = CaptionValueLabels::addTo(contentView(), 8, 70, width);
    number.caption->setText("订单编号:");
    orderNoLbl = number.value;
    auto price = CaptionValueLabels::addTo(contentView(), 30, 70, width);
    price.caption->setText("应付金额:");
    priceLbl = price.value;
}

void SelectPayTypeTableCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<SelectPayTypeTableCell>(); });
}

}  // namespace vomo
