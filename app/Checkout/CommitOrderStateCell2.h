#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// A title and value row of the commit result page (order number, time, amount, payment type).
class CommitOrderStateCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CommitOrderStateCell2";

    CommitOrderStateCell2();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<platform::ui::Label> descLbl;

    std::string className() const override { return "CommitOrderStateCell2"; }
};

}  // namespace vomo
