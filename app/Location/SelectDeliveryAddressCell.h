#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class LocationModel;

/// The row of one saved delivery address in both address pickers: contact name, phone and address, the
/// default-address mark, and the out-of-range label for addresses the order's shop does not deliver to.
/// Made as the interface file's prototype "SelectDeliveryAddressCell"; the cart count and cart icon are
/// part of the row's layout but nothing shows them.
class SelectDeliveryAddressCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "SelectDeliveryAddressCell";

    explicit SelectDeliveryAddressCell(std::string reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<platform::ui::Button> checkBtn;
    std::shared_ptr<platform::ui::ImageView> checkImg;
    std::shared_ptr<platform::ui::Label> name;
    std::shared_ptr<platform::ui::Label> phone;
    std::shared_ptr<platform::ui::Label> address;
    std::shared_ptr<platform::ui::Label> cartQuantity;
    std::shared_ptr<platform::ui::ImageView> cartIconImgView;
    std::shared_ptr<platform::ui::Label> outOfRangeLbl;

    /// Shows the contact name, phone and address of `address`; each picker adds its own mark.
    void showAddress(const LocationModel& address);

    void awakeFromNib() override;
    std::string className() const override { return "SelectDeliveryAddressCell"; }
};

}  // namespace vomo
