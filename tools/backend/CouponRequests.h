#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vomo::tools {

class Database;
class Router;

/// Coupons: the member's coupons by state, activation by code, claiming a nearby coupon, the coupons of
/// shops near a point and the shops that accept one, and the data of the recommend-a-friend page.
class CouponRequests {
  public:
    static void install(Router& router, Database& db);

    /// A coupon as the coupon lists carry it, from a row of `kColumns`: one shop's ("limitSingleShopId"),
    /// several named shops' ("difference" 2) or every shop's ("difference" 1).
    static nlohmann::json record(const nlohmann::json& row);
    static constexpr const char* kColumns =
        "SELECT c.couponNo, c.schemeNo, c.distributeNo, c.couponName, c.couponsType, c.faceValue, "
        "c.useCondition, c.outletId, c.catNo, c.startsAt, c.endsAt, c.leftCount, s.outletName, k.catName, "
        "(SELECT COUNT(*) FROM coupon_shops x WHERE x.couponNo = c.couponNo) AS shopCount FROM coupons c "
        "LEFT JOIN shops s ON s.outletId = c.outletId LEFT JOIN categories k ON k.catNo = c.catNo ";
    /// The member's coupons of a state: 0 not used and still valid, 1 used, 2 not used and expired (read
    /// from the back end's clock).
    static constexpr const char* kMemberCouponState =
        "CASE WHEN m.state = '1' THEN 1 WHEN c.endsAt <= clock_now() THEN 2 ELSE 0 END";
};

}  // namespace vomo::tools
