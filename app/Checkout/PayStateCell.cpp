/*
 * Builds the payment result row as a screen-wide, 44-point, non-selectable cell and keeps its
 * caption and value labels so the page can set their text on every reuse; registerPrototype lets a
 * table make it on dequeue.
 */
#include "app/Checkout/PayStateCell.h"

#include "app/Checkout/CaptionValueLabels.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Rect;

// Width comes from the main screen, not from the table, when the cell is made.
PayStateCell::PayStateCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    auto labels = CaptionValueLabels::addTo(contentView(), 12, 80, width);
    mTitleLbl = labels.caption;
    mDetailLbl = labels.value;
}

void PayStateCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<PayStateCell>(); });
}

}  // namespace vomo
