#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The head row of the option picker's time-slot section.
class LifeServiceHeadTimeCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceHeadTimeCell";

    LifeServiceHeadTimeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::string className() const override { return "LifeServiceHeadTimeCell"; }
};

}  // namespace vomo
