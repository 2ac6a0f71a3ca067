#pragma once

namespace vomo::tools {

class Database;
class Router;

/// Orders: the confirmation of one shop's checked cart goods (a draft order), its delivery type and
/// coupon, the commit, the member's orders and their detail, cancel, receipt and service confirmation,
/// the payment data of the three payment services, and after-sales applications and records.
class OrderRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
