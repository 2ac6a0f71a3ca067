#pragma once

namespace vomo {

/// Told when the address list deleted an address (the argument is always true). Some screens adopt the
/// role without caring for the news; for them the call does nothing.
class AddressManagerVCDelegate {
  public:
    virtual ~AddressManagerVCDelegate() = default;
    virtual void addressManagerVCDeleteAddr(bool /*deleted*/) {}
};

}  // namespace vomo
