/*
 * Builds the delivery type row of the option picker and registers a factory for it, so the table
 * makes one on dequeue by its reuse identifier.
 */
#include "app/Checkout/DeliveryTypeCell.h"

#include "platform/ui/TableView.h"

namespace vomo {

// The two names share the base's left and right buttons, which the base constructor has already
// made when these members are set.
DeliveryTypeCell::DeliveryTypeCell()
    : OptionChoiceCell(kReuseIdentifier),
      logisticsBtn(choiceButtons[0]),
      buildingPickupBtn(choiceButtons[1]) {}

void DeliveryTypeCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<DeliveryTypeCell>(); });
}

}  // namespace vomo
