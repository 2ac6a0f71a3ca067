#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Told which of a saved-address card's buttons was tapped (tag 1000 default, 1001 edit, 1002 delete).
class AddressManagerCellDelegate {
  public:
    virtual ~AddressManagerCellDelegate() = default;
    virtual void addressManagerCellBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
