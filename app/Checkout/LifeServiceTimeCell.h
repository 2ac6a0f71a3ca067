#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// One time slot of the option picker's slot section: a button the picker fills and draws.
class LifeServiceTimeCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceTimeCell";

    LifeServiceTimeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Button> timeBtn;

    std::string className() const override { return "LifeServiceTimeCell"; }
};

}  // namespace vomo
