#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The head row of the option picker's date section.
class LifeServiceHeadDateCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceHeadDateCell";

    LifeServiceHeadDateCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::string className() const override { return "LifeServiceHeadDateCell"; }
};

}  // namespace vomo
