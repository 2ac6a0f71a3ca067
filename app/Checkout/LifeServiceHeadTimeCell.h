#pragma once

#include <string>

#include "app/Checkout/OptionHeadCell.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

/// The head row of the option picker's time-slot section: "服务时间".
class LifeServiceHeadTimeCell : public OptionHeadCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceHeadTimeCell";

    LifeServiceHeadTimeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::string className() const override { return "LifeServiceHeadTimeCell"; }
};

}  // namespace vomo
