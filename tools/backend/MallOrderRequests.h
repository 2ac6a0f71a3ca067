#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's orders after the commit, kept per member: reading an order for payment and submitting it
/// to a pay channel (which answers the channel's payment data and pays nothing), the order list by state,
/// the detail, cancel, delete and receipt through one table of allowed steps, the courier's trail,
/// after-sales applications per order line, and feedback about the app.
class MallOrderRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
