#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The delivery-type row of the option picker: the group title and two buttons, which the picker fills,
/// tags and draws.
class DeliveryTypeCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "DeliveryTypeCell";

    DeliveryTypeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Button> logisticsBtn;
    std::shared_ptr<platform::ui::Button> buildingPickupBtn;
    std::shared_ptr<platform::ui::Label> mTitleLbl;

    std::string className() const override { return "DeliveryTypeCell"; }
};

}  // namespace vomo
