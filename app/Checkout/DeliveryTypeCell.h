#pragma once

#include <memory>
#include <string>

#include "app/Checkout/OptionChoiceCell.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The delivery type group of the option picker.
class DeliveryTypeCell : public OptionChoiceCell {
  public:
    static constexpr const char* kReuseIdentifier = "DeliveryTypeCell";

    DeliveryTypeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Button> logisticsBtn;
    std::shared_ptr<platform::ui::Button> buildingPickupBtn;

    std::string className() const override { return "DeliveryTypeCell"; }
};

}  // namespace vomo
