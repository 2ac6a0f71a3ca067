#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The order number row of the after-sales detail and of the refund form.
/// The screen fills the labels; the cell has no behaviour of its own.
class RefundOrderNoTableViewCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "RefundOrderNoTableViewCell";
    static constexpr double kHeight = 44;

    RefundOrderNoTableViewCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> orderNoLbl;

    std::string className() const override { return "RefundOrderNoTableViewCell"; }
};

}  // namespace vomo
