#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Told that the place row's button (open the map picker) was tapped.
class AddNewAddressCell1Delegate {
  public:
    virtual ~AddNewAddressCell1Delegate() = default;
    virtual void addNewAddressCell1BtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
