#pragma once

#include <memory>

namespace vomo {

class LocationModel;

/// Told which saved address the shopper chose for an order; the picker pops itself right after.
class SelectSavedAddressVCDelegate {
  public:
    virtual ~SelectSavedAddressVCDelegate() = default;
    virtual void passSelectSavedAddressVCModel(const std::shared_ptr<LocationModel>& model) = 0;
};

}  // namespace vomo
