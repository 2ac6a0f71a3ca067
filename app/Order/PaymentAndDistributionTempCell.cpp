/*
 * A 130-point cell with a section title and four caption/value rows, built in code;
 * registerPrototype lets a table dequeue it by kReuseIdentifier.
 */
#include "app/Order/PaymentAndDistributionTempCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

// Every label in the cell uses the 14-point system font; the text defaults to empty for labels
// filled later.
std::shared_ptr<platform::ui::Label> rowLabel(const Rect& frame, const std::string& text = {}) {
    auto label = platform::ui::Label::create(frame);
    label->font = platform::ui::Font::systemFontOfSize(14);
    label->setText(text);
    return label;
}

}  // namespace

PaymentAndDistributionTempCell::PaymentAndDistributionTempCell()
    : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 130});
    accessoryType = AccessoryType::DisclosureIndicator;
    // Rows sit at y 8, 34, 58, 82 and 106. Captions are 70 wide at x 10. Values start at x 85 and
    // stop 30 points short of the right edge, e.g. 260 wide on a 375-point screen.
    paymentTypeSeviceLab = rowLabel(Rect{10, 8, width - 40, 20}, "支付方式和配送方式");
    paymentTypeLab = rowLabel(Rect{10, 34, 70, 20}, "支付方式:");
    paymentTypeLbl = rowLabel(Rect{85, 34, width - 115, 20});
    auto distributionTitle = rowLabel(Rect{10, 58, 70, 20}, "配送方式:");
    distributionTypeLbl = rowLabel(Rect{85, 58, width - 115, 20});
    merchantNameTitleLbl = rowLabel(Rect{10, 82, 70, 20});
    merchantNameLbl = rowLabel(Rect{85, 82, width - 115, 20});
    merchantAddressTitleLbl = rowLabel(Rect{10, 106, 70, 20});
    merchantAddressLbl = rowLabel(Rect{85, 106, width - 115, 20});
    // Only the value labels turn dark gray; captions keep the label's default colour.
    for (const auto& label : {paymentTypeLbl, distributionTypeLbl, merchantNameLbl, merchantAddressLbl}) {
        label->textColor = Color::darkGrayColor();
    }
    // distributionTitle is held only by the content view; the other labels are also kept as
    // members for later filling.
    for (const auto& label :
         {paymentTypeSeviceLab, paymentTypeLab, paymentTypeLbl, distributionTitle, distributionTypeLbl,
          merchantNameTitleLbl, merchantNameLbl, merchantAddressTitleLbl, merchantAddressLbl}) {
        contentView().addSubview(label);
    }
}

void PaymentAndDistributionTempCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier, [](const std::string&) {
        return std::make_shared<PaymentAndDistributionTempCell>();
    });
}

}  // namespace vomo
