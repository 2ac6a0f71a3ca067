/*
 * Builds the refund form's 44-point cell from three 14-point labels and registers a factory so a
 * table view can make it by its reuse identifier. Frames come from the main screen's width when
 * the cell is made. The count sits at the left, and the caption and the red amount are pinned to
 * the right edge.
 */
#include "app/Order/RefundFeeTableViewCell2.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;

RefundFeeTableViewCell2::RefundFeeTableViewCell2() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    goodsNumLbl = Label::create(Rect{10, 12, 120, 20});
    goodsNumLbl->font = platform::ui::Font::systemFontOfSize(14);
    goodsNumLbl->textColor = Color::blackColor();
    contentView().addSubview(goodsNumLbl);
    // On a 375-wide screen the caption spans x 185 to 255 and the amount 255 to 365, so the two
    // touch and a 10-point right margin remains.
    amountTitleLbl = Label::create(Rect{width - 190, 12, 70, 20});
    amountTitleLbl->font = platform::ui::Font::systemFontOfSize(14);
    amountTitleLbl->textColor = Color::blackColor();
    contentView().addSubview(amountTitleLbl);
    amountLbl = Label::create(Rect{width - 120, 12, 110, 20});
    amountLbl->font = platform::ui::Font::systemFontOfSize(14);
    amountLbl->textColor = Color::redColor();
    contentView().addSubview(amountLbl);
}

void RefundFeeTableViewCell2::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundFeeTableViewCell2>(); });
}

}  // namespace vomo
