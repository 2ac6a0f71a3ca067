#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Told when the save-as-default toggle of the address entry form is tapped.
class CartDeliveryAddressCell2Delegate {
  public:
    virtual ~CartDeliveryAddressCell2Delegate() = default;
    virtual void cartDeliveryAddressCell2BtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
