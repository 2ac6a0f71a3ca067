/*
 * Names the first two choice buttons of OptionChoiceCell onlinePayBtn and payWhenGetBtn, and
 * registers the cell with a table.
 */
#include "app/Checkout/PayTypeCell.h"

#include "platform/ui/TableView.h"

namespace vomo {

PayTypeCell::PayTypeCell()
    : OptionChoiceCell(kReuseIdentifier), onlinePayBtn(choiceButtons[0]), payWhenGetBtn(choiceButtons[1]) {}

void PayTypeCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<PayTypeCell>(); });
}

}  // namespace vomo
