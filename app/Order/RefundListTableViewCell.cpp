/*
 * Lays out one 90-point row of the after-sales list: shop name, application time, order number and
 * return number stacked on the left, and a red status label on the right. Every frame is computed
 * once from the main screen's width when the cell is made, so a table of another width does not
 * move them. The cell has no selection highlight. registerPrototype hands the table a factory that
 * makes a fresh cell for each new row it needs.
 */
#include "app/Order/RefundListTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;

RefundListTableViewCell::RefundListTableViewCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    merchantNameLbl = Label::create(Rect{10, 8, width - 20, 20});
    merchantNameLbl->font = platform::ui::Font::systemFontOfSize(15);
    merchantNameLbl->textColor = Color::blackColor();
    contentView().addSubview(merchantNameLbl);
    refundTimeLbl = Label::create(Rect{10, 30, width - 20, 16});
    refundTimeLbl->font = platform::ui::Font::systemFontOfSize(12);
    refundTimeLbl->textColor = Color::darkGrayColor();
    contentView().addSubview(refundTimeLbl);
    // Both number labels stop 120 points short of the right edge, so they end at width - 110,
    // exactly where the status label begins.
    orderNoLbl = Label::create(Rect{10, 48, width - 120, 16});
    orderNoLbl->font = platform::ui::Font::systemFontOfSize(12);
    orderNoLbl->textColor = Color::darkGrayColor();
    contentView().addSubview(orderNoLbl);
    refundNoLbl = Label::create(Rect{10, 66, width - 120, 16});
    refundNoLbl->font = platform::ui::Font::systemFontOfSize(12);
    refundNoLbl->textColor = Color::darkGrayColor();
    contentView().addSubview(refundNoLbl);
    // From y 48 to 68 it sits beside the order number (48 to 64) and the top of the return number
    // (66 to 82).
    refundStatusLbl = Label::create(Rect{width - 110, 48, 100, 20});
    refundStatusLbl->font = platform::ui::Font::systemFontOfSize(14);
    refundStatusLbl->textColor = Color::redColor();
    contentView().addSubview(refundStatusLbl);
}

void RefundListTableViewCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundListTableViewCell>(); });
}

}  // namespace vomo
