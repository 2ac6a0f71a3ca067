/*
 * A fee cell of three caption/amount lines for the refund amount, discount and delivery fee, whose
 * amount labels are members the data source fills; registerPrototype makes it dequeueable by
 * kReuseIdentifier.
 */
#include "app/Order/RefundFeeTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;

namespace {
constexpr double kRefundFeeCaptionWidth = 70;
}

RefundFeeTableViewCell::RefundFeeTableViewCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    // Each amount after its caption, in the words the refund form and the order's amounts use.
    struct Line {
        const char* caption;
        std::shared_ptr<Label>* amount;
        double fontSize;
        Color colour;
    };
    const Line lines[] = {{"退款金额:", &refundAmountLbl, 14, Color::redColor()},
                          {"优惠:", &discountLbl, 13, Color::darkGrayColor()},
                          {"配送费:", &deliveryFeeLbl, 13, Color::darkGrayColor()}};
    // Lines start at y 8, 34 and 60, each 20 high; the refund amount alone is 14-point red, the
    // other two 13-point dark gray.
    double top = 8;
    for (const auto& line : lines) {
        auto caption = Label::create(Rect{10, top, kRefundFeeCaptionWidth, 20});
        caption->font = platform::ui::Font::systemFontOfSize(line.fontSize);
        caption->textColor = Color::darkGrayColor();
        caption->setText(line.caption);
        contentView().addSubview(caption);
        // The amount begins right after the 70-point caption at x 80 and keeps a 10-point right
        // margin, e.g. 285 wide on a 375-point screen.
        auto amount =
            Label::create(Rect{10 + kRefundFeeCaptionWidth, top, width - 20 - kRefundFeeCaptionWidth, 20});
        amount->font = platform::ui::Font::systemFontOfSize(line.fontSize);
        amount->textColor = line.colour;
        contentView().addSubview(amount);
        *line.amount = std::move(amount);
        top += 26;
    }
}

void RefundFeeTableViewCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundFeeTableViewCell>(); });
}

}  // namespace vomo
