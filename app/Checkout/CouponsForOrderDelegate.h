#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace vomo {

class CouponModel;

/// Told what the order coupon picker did to the pending order's coupon on the back end.
class CouponsForOrderDelegate {
  public:
    virtual ~CouponsForOrderDelegate() = default;
    /// The coupon the shopper tapped, as the back end applied it.
    virtual void passCouponModel(const std::shared_ptr<CouponModel>& coupon) = 0;
    /// The picker closed without handing a coupon back after it had withdrawn the coupon in use and not
    /// applied it again: the order has no coupon now. `reply` is the withdrawal's reply, with the order's
    /// amounts without a coupon.
    virtual void couponInUseWithdrawn(const nlohmann::json& /*reply*/) {}
};

}  // namespace vomo
