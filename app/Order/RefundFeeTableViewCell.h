#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The amounts of an after-sales case, each after its caption: refunded, coupon and delivery fee.
/// The screen fills the labels; the cell has no behaviour of its own.
class RefundFeeTableViewCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "RefundFeeTableViewCell";
    static constexpr double kHeight = 90;

    RefundFeeTableViewCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> refundAmountLbl;
    std::shared_ptr<platform::ui::Label> discountLbl;
    std::shared_ptr<platform::ui::Label> deliveryFeeLbl;

    std::string className() const override { return "RefundFeeTableViewCell"; }
};

}  // namespace vomo
