#pragma once

namespace vomo::tools {

class Database;
class Router;

/// Browsing near a location beyond the home page: a promotion's shops and goods, a channel's shops and
/// floors, the flash sale, limited-purchase goods nearby and in one shop, and a product-category
/// collection.
class PromotionRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
