#pragma once

namespace vomo::tools {

class Database;
class Router;

/// Coupons: the member's coupons by state, activation by code, claiming a nearby coupon, the coupons of
/// shops near a point and the shops that accept one, and the data of the recommend-a-friend page.
class CouponRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
