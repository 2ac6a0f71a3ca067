#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's shop pages: a shop's home, its category tree and its goods search; the regions with
/// their provinces and a province's shops.
class MallShopRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
