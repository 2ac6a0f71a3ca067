#pragma once

namespace vomo {

/// Told by the activation page about a coupon it bound to the shopper.
class ActivateCouponVCDelegate {
  public:
    virtual ~ActivateCouponVCDelegate() = default;
    /// `activated` is true after a successful activation.
    virtual void activateCouponStatus(bool /*activated*/) {}
};

}  // namespace vomo
