/*
 * Builds a caption and value row of the commit result page from the shared CaptionValueLabels
 * layout and keeps both labels for the page to fill.
 */
#include "app/Checkout/CommitOrderStateCell2.h"

#include "app/Checkout/CaptionValueLabels.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Rect;

CommitOrderStateCell2::CommitOrderStateCell2() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    // A top of 12 centres the 20-point labels in the 44-point row. The caption is 80 wide, so
    // values start at x 95.
    auto labels = CaptionValueLabels::addTo(contentView(), 12, 80, width);
    titleLbl = labels.caption;
    descLbl = labels.value;
}

void CommitOrderStateCell2::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<CommitOrderStateCell2>(); });
}

}  // namespace vomo
