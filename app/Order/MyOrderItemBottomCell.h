#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The order-number-and-amount row of the order list.
class MyOrderItemBottomCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MyOrderItemBottomCell";

    MyOrderItemBottomCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> orderNoLbl;
    std::shared_ptr<platform::ui::Label> amountLbl;

    /// The order's number, and its amount to pay as the cart lists amounts (`MoneyText::listAmount`,
    /// "¥12.50元"; a missing amount reads 0.00).
    void showOrder(const std::optional<std::string>& orderNo, const std::optional<std::string>& feeTotal);

    std::string className() const override { return "MyOrderItemBottomCell"; }
};

}  // namespace vomo
