#pragma once

#include <string>

#include "app/Checkout/OptionHeadCell.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

/// The head row of the option picker's date section: "服务日期".
class LifeServiceHeadDateCell : public OptionHeadCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceHeadDateCell";

    LifeServiceHeadDateCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::string className() const override { return "LifeServiceHeadDateCell"; }
};

}  // namespace vomo
