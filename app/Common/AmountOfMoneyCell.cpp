/*
 * Builds the amounts cell in code: seven fixed rows, each a gray title on the left and a
 * right-aligned value label whose pointer is stored in the matching public outlet, so screens set
 * only the values. The cell is as wide as the main screen and 190 points high. Tables create it
 * through the prototype that registerPrototype registers.
 */
#include "app/Common/AmountOfMoneyCell.h"

#include <utility>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

AmountOfMoneyCell::AmountOfMoneyCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 190});
    selectionStyle = SelectionStyle::None;
    // Each line: its title on the left, its value (the outlet) on the right.
    const std::vector<std::pair<const char*, std::shared_ptr<platform::ui::Label>*>> lines = {
        {"商品金额", &goodsTotalPriceLbl},
        {"优惠", &discountPriceLbl},
        {"配送费", &distributionPriceLbl},
        {"实付金额", &totalPayLbl},
        {"预约时间", &serviceAppointmentTimeLbl},
        {"订单编号", &orderNoLbl},
        {"下单时间", &orderTimeLbl},
    };
    // Rows step 25 points from 8, so the seventh row starts at 158 and ends at 178, inside the
    // 190-point cell.
    double top = 8;
    for (const auto& [title, outlet] : lines) {
        auto titleLabel = platform::ui::Label::create(Rect{10, top, 80, 20});
        titleLabel->font = platform::ui::Font::systemFontOfSize(13);
        titleLabel->textColor = Color::darkGrayColor();
        titleLabel->setText(title);
        auto value = platform::ui::Label::create(Rect{95, top, width - 105, 20});
        value->font = platform::ui::Font::systemFontOfSize(13);
        value->textAlignment = platform::ui::TextAlignment::Right;
        contentView().addSubview(titleLabel);
        contentView().addSubview(value);
        *outlet = std::move(value);
        top += 25;
    }
    // This is done after the loop because the outlet is filled only there.
    totalPayLbl->textColor = Color::redColor();
}

void AmountOfMoneyCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<AmountOfMoneyCell>(); });
}

}  // namespace vomo
