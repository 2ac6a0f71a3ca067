#pragma once

#include <memory>
#include <string>

#include "app/App/TabPlaceholderVC.h"
#include "app/Location/SwitchAddressVCDelegate.h"

namespace platform::ui {
class Button;
}

namespace vomo {

/// The home tab's root until the home page exists: besides the tab's title it offers the one thing a
/// shopper needs first, the delivery location. Its address button shows the cached location and opens the
/// current-location picker; a location handed back with a city becomes the cached one.
class HomePlaceholderVC : public TabPlaceholderVC, public SwitchAddressVCDelegate {
  public:
    HomePlaceholderVC();
    ~HomePlaceholderVC() override;

    std::shared_ptr<platform::ui::Button> addressBtn;

    /// Presents "First"/"SwitchAddressNav" with the cached location and this screen as its delegate.
    void addressBtnClick();
    void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) override;

  protected:
    void viewDidLoad() override;

  private:
    void showAddress(const std::shared_ptr<LocationModel>& model);
};

}  // namespace vomo
