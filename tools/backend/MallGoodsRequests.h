#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's goods: the goods detail of a commodity, asked for by one of its products' numbers.
class MallGoodsRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
