#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's checkout, kept per member: an order draft from buy now or from the cart's ticked lines,
/// its invoice, address, delivery, pay channel, coupon and promotion, and the commit that leaves it waiting
/// for payment; and the member's mall coupons with activation by code.
class MallCheckoutRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
