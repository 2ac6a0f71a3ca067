/*
 * Builds the 90-point pay-type row: a title label over two 100 × 35 buttons, left blank for the
 * picker to fill and draw. registerPrototype lets a table make the row for its reuse identifier.
 */
#include "app/Cart/PayTypeCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Rect;

PayTypeCell::PayTypeCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 90});
    selectionStyle = SelectionStyle::None;
    mTitleLbl = platform::ui::Label::create(Rect{10, 8, width - 20, 20});
    mTitleLbl->font = platform::ui::Font::systemFontOfSize(15);
    // The buttons stand side by side at x 10 and 120, 10 points apart, below the 20-point title,
    // and end at y 75 within the 90-point row.
    onlinePayBtn = Button::create(Button::ButtonType::Custom, Rect{10, 40, 100, 35});
    payWhenGetBtn = Button::create(Button::ButtonType::Custom, Rect{120, 40, 100, 35});
    contentView().addSubview(mTitleLbl);
    contentView().addSubview(onlinePayBtn);
    contentView().addSubview(payWhenGetBtn);
}

void PayTypeCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<PayTypeCell>(); });
}

}  // namespace vomo
