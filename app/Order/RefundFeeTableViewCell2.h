#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The refund form's count of goods lines and the order amount with its caption.
/// The screen fills the labels; the cell has no behaviour of its own.
class RefundFeeTableViewCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "RefundFeeTableViewCell2";
    static constexpr double kHeight = 44;

    RefundFeeTableViewCell2();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> goodsNumLbl;
    std::shared_ptr<platform::ui::Label> amountTitleLbl;
    std::shared_ptr<platform::ui::Label> amountLbl;

    std::string className() const override { return "RefundFeeTableViewCell2"; }
};

}  // namespace vomo
