#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's address book: the province, city and district lists of the regions, the member's mall
/// addresses (list, add, revise, set default, delete), the consignee of an order and the pick-up points.
class MallAddressRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
