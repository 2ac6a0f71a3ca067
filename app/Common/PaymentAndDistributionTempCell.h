#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The payment and delivery summary row of the order confirmation: the chosen pay type, the delivery type
/// (or the service date and time), and for self pick-up the shop's name and address with their titles. The
/// screen fills every label; the cell has no behaviour.
class PaymentAndDistributionTempCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PaymentAndDistributionTempCell";

    PaymentAndDistributionTempCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> paymentTypeLbl;
    std::shared_ptr<platform::ui::Label> distributionTypeLbl;
    std::shared_ptr<platform::ui::Label> merchantNameLbl;
    std::shared_ptr<platform::ui::Label> merchantAddressLbl;
    std::shared_ptr<platform::ui::Label> merchantNameTitleLbl;
    std::shared_ptr<platform::ui::Label> merchantAddressTitleLbl;
    /// The row's title; "支付方式和服务时间" for a life-service shop.
    std::shared_ptr<platform::ui::Label> paymentTypeSeviceLab;
    std::shared_ptr<platform::ui::Label> paymentTypeLab;

    std::string className() const override { return "PaymentAndDistributionTempCell"; }
};

}  // namespace vomo
