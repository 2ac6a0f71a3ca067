#pragma once

#include <memory>
#include <string>

#include "app/Checkout/OptionChoiceCell.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The pay type group of the option picker.
class PayTypeCell : public OptionChoiceCell {
  public:
    static constexpr const char* kReuseIdentifier = "PayTypeCell";

    PayTypeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Button> onlinePayBtn;
    std::shared_ptr<platform::ui::Button> payWhenGetBtn;

    std::string className() const override { return "PayTypeCell"; }
};

}  // namespace vomo
