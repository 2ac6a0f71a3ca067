#pragma once

namespace vomo::tools {

class Database;
class Router;

/// What the home page asks for at a location: its floors (or the code saying the location is not
/// served), the recommendation list and the search of nearby goods.
class HomeRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
