#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The served cities and the region lists (provinces, cities of a province, districts of a city).
class RegionRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
