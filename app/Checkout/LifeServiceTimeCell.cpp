/*
 * Builds a time-slot row of the option picker, a single full-width button, and registers a factory
 * that makes it on dequeue.
 */
#include "app/Checkout/LifeServiceTimeCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Rect;

LifeServiceTimeCell::LifeServiceTimeCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 50});
    selectionStyle = SelectionStyle::None;
    // The button spans the row less 10 on each side and is 35 high in the 50-high row; its title
    // and look are left to the picker.
    timeBtn = Button::create(Button::ButtonType::Custom, Rect{10, 8, width - 20, 35});
    contentView().addSubview(timeBtn);
}

void LifeServiceTimeCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<LifeServiceTimeCell>(); });
}

}  // namespace vomo
