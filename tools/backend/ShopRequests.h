#pragma once

namespace vomo::tools {

class Database;
class Router;

/// Shops and their goods: the shops of a city around a point, a shop's home with its floors and
/// promotions, its category tree, its goods search and the goods detail, and whether a shop is open.
class ShopRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
