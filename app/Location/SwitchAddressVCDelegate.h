#pragma once

#include <memory>

namespace vomo {

class LocationModel;

/// Told which place the shopper chose as the current delivery location; the picker dismisses itself right
/// after.
class SwitchAddressVCDelegate {
  public:
    virtual ~SwitchAddressVCDelegate() = default;
    virtual void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) = 0;
};

}  // namespace vomo
