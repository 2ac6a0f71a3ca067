#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's requests beside the goods detail: a commodity's comments and their numbers, a product's
/// stock, the goods recommended with it, and the member's favourites.
class MallGoodsExtrasRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
