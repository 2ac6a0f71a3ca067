#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The amounts block of the order detail and the order confirmation: amount to pay, goods total, discount,
/// delivery fee, appointed service time, order number and order time. The screens fill the labels.
class AmountOfMoneyCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "AmountOfMoneyCell";

    AmountOfMoneyCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> totalPayLbl;
    std::shared_ptr<platform::ui::Label> goodsTotalPriceLbl;
    std::shared_ptr<platform::ui::Label> discountPriceLbl;
    std::shared_ptr<platform::ui::Label> distributionPriceLbl;
    std::shared_ptr<platform::ui::Label> serviceAppointmentTimeLbl;
    std::shared_ptr<platform::ui::Label> orderNoLbl;
    std::shared_ptr<platform::ui::Label> orderTimeLbl;

    std::string className() const override { return "AmountOfMoneyCell"; }
};

}  // namespace vomo
