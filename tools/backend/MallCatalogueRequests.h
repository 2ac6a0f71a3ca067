#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's home page, recommendations, categories, a category's goods and the keyword searches.
class MallCatalogueRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
