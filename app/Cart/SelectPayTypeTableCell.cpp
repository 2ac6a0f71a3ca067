/*
 * Builds the 57-point head of the payment page: two fixed captions with the order number and the
 * amount beside them, which the page fills through orderNoLbl and priceLbl. registerPrototype lets
 * a table make it for its reuse identifier.
 */
#include "app/Cart/SelectPayTypeTableCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

SelectPayTypeTableCell::SelectPayTypeTableCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 57});
    selectionStyle = SelectionStyle::None;
    // The captions are kept only by the content view because their text is fixed.
    auto numberTitle = platform::ui::Label::create(Rect{15, 8, 70, 20});
    numberTitle->font = platform::ui::Font::systemFontOfSize(14);
    numberTitle->textColor = Color::darkGrayColor();
    numberTitle->setText("订单编号:");
    // Values start at 85, right after the 70-wide captions at 15, and keep 15 points free at the
    // right.
    orderNoLbl = platform::ui::Label::create(Rect{85, 8, width - 100, 20});
    orderNoLbl->font = platform::ui::Font::systemFontOfSize(14);
    auto priceTitle = platform::ui::Label::create(Rect{15, 30, 70, 20});
    priceTitle->font = platform::ui::Font::systemFontOfSize(14);
    priceTitle->textColor = Color::darkGrayColor();
    priceTitle->setText("应付金额:");
    priceLbl = platform::ui::Label::create(Rect{85, 30, width - 100, 20});
    priceLbl->font = platform::ui::Font::systemFontOfSize(14);
    for (const auto& label : {numberTitle, orderNoLbl, priceTitle, priceLbl}) {
        contentView().addSubview(label);
    }
}

void SelectPayTypeTableCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<SelectPayTypeTableCell>(); });
}

}  // namespace vomo
