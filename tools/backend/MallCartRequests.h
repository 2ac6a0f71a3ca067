#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's cart, kept per member: view, change a quantity and the ticks, add, delete. The lines
/// come split into fresh seafood (by the commodity's fresh mark) and the rest.
class MallCartRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
