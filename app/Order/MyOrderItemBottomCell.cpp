/*
 * Builds the 30-point order-list row. The order number sits on the left in grey, and the amount
 * sits on the right in red, right-aligned. The table makes the row through the registered
 * prototype, and the list screen fills it with showOrder on each dequeue.
 */
#include "app/Order/MyOrderItemBottomCell.h"

#include "app/Models/MoneyText.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

MyOrderItemBottomCell::MyOrderItemBottomCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 30});
    // Each label is half the screen width wide. On a 375-point screen the number starts at x 10,
    // and the amount starts at 187.5 and ends 10 points short of the right edge.
    orderNoLbl = platform::ui::Label::create(Rect{10, 5, width / 2, 20});
    orderNoLbl->font = platform::ui::Font::systemFontOfSize(13);
    orderNoLbl->textColor = Color::darkGrayColor();
    amountLbl = platform::ui::Label::create(Rect{width / 2, 5, width / 2 - 10, 20});
    amountLbl->font = platform::ui::Font::systemFontOfSize(13);
    amountLbl->textColor = Color::redColor();
    amountLbl->textAlignment = platform::ui::TextAlignment::Right;
    contentView().addSubview(orderNoLbl);
    contentView().addSubview(amountLbl);
}

void MyOrderItemBottomCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<MyOrderItemBottomCell>(); });
}

void MyOrderItemBottomCell::showOrder(const std::optional<std::string>& orderNo,
                                      const std::optional<std::string>& feeTotal) {
    orderNoLbl->setText(orderNo.value_or(""));
    // The fee comes as text and is turned into a number before formatting, so the label shows the
    // formatted value, not the server's string.
    amountLbl->setText(MoneyText::listAmount(platform::foundation::doubleValue(feeTotal.value_or(""))));
}

}  // namespace vomo
