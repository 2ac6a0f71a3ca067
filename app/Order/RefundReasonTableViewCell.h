#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The reason and the remark of an after-sales case.
/// The screen fills the labels; the cell has no behaviour of its own.
class RefundReasonTableViewCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "RefundReasonTableViewCell";
    static constexpr double kHeight = 80;

    RefundReasonTableViewCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> reasonLbl;
    std::shared_ptr<platform::ui::Label> remarksLbl;

    std::string className() const override { return "RefundReasonTableViewCell"; }
};

}  // namespace vomo
