#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The member's shopping cart, kept in the database: add goods, the whole cart grouped by shop, which
/// goods of a shop are checked for ordering, quantities and deletion.
class CartRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
