#pragma once

namespace vomo {

/// Told after the address form saved an address (the argument is always true).
class AddNewAddressVCDelegate {
  public:
    virtual ~AddNewAddressVCDelegate() = default;
    virtual void addNewAddressSuccess(bool success) = 0;
};

}  // namespace vomo
