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

    /// A coupon as the coupon lists carry it, from a row of `kColumns`.
    static nlohmann::json record(const nlohmann::json& row);
    static constexpr const char* kColumns =
        "SELECT c.couponNo, c.schemeNo, c.distributeNo, c.couponName, c.couponsType, c.faceValue, "
        "c.useCondition, c.outletId, c.startDate, c.endDate, s.outletName FROM coupons c "
        "LEFT JOIN shops s ON s.outletId = c.outletId ";
};

}  // namespace vomo::tools
