/*
 * Lays out the payment and delivery summary row. The constructor places a title, two titled value
 * lines and two shop lines, all in 14-point labels sized from the main screen's width less the
 * room kept for the disclosure mark. `registerPrototype` lets a table make fresh cells for the
 * reuse identifier.
 */
#include "app/Common/PaymentAndDistributionTempCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

/// The width the table gives the disclosure mark.
constexpr double kAccessoryWidth = 33;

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
    // The three lines fit the 62-point row the screens give it; the shop's lines (self pick-up) follow in
    // the taller row. The disclosure mark keeps its place on the right.
    const double room = width - kAccessoryWidth;
    // On a 375-point screen `room` is 342, so the title spans x 10 to 337 and each value label
    // spans x 85 to 337.
    paymentTypeSeviceLab = rowLabel(Rect{10, 4, room - 15, 18}, "支付方式和配送方式");
    paymentTypeLab = rowLabel(Rect{10, 23, 70, 18}, "支付方式:");
    paymentTypeLbl = rowLabel(Rect{85, 23, room - 90, 18});
    // The delivery title is not kept as a member, so its text stays fixed; the two shop titles
    // start empty for the screen to fill.
    auto distributionTitle = rowLabel(Rect{10, 42, 70, 18}, "配送方式:");
    distributionTypeLbl = rowLabel(Rect{85, 42, room - 90, 18});
    merchantNameTitleLbl = rowLabel(Rect{10, 66, 70, 20});
    merchantNameLbl = rowLabel(Rect{85, 66, room - 90, 20});
    merchantAddressTitleLbl = rowLabel(Rect{10, 90, 70, 20});
    merchantAddressLbl = rowLabel(Rect{85, 90, room - 90, 20});
    // Only the value labels are greyed; the titles keep the default colour.
    for (const auto& label : {paymentTypeLbl, distributionTypeLbl, merchantNameLbl, merchantAddressLbl}) {
        label->textColor = Color::darkGrayColor();
    }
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
