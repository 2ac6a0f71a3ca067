#include "app/Order/RefundFeeTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;

RefundFeeTableViewCell::RefundFeeTableViewCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    refundAmountLbl = Label::create(Rect{10, 8, width - 20, 20});
    refundAmountLbl->font = platform::ui::Font::systemFontOfSize(14);
    refundAmountLbl->textColor = Color::redColor();
    contentView().addSubview(refundAmountLbl);
    discountLbl = Label::create(Rect{10, 34, width - 20, 20});
    discountLbl->font = platform::ui::Font::systemFontOfSize(13);
    discountLbl->textColor = Color::darkGrayColor();
    contentView().addSubview(discountLbl);
    deliveryFeeLbl = Label::create(Rect{10, 60, width - 20, 20});
    deliveryFeeLbl->font = platform::ui::Font::systemFontOfSize(13);
    deliveryFeeLbl->textColor = Color::darkGrayColor();
    contentView().addSubview(deliveryFeeLbl);
}

void RefundFeeTableViewCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundFeeTableViewCell>(); });
}

}  // namespace vomo
