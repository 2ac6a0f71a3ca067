#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vomo::tools {

class Database;
class Router;

/// What the home page asks for at a location: its floors (or the code saying the location is not
/// served), the recommendation list and the search of nearby goods.
class HomeRequests {
  public:
    static void install(Router& router, Database& db);
    /// A floor item's relative "webUrl" names a page of this server (`host`, else 127.0.0.1): the app needs
    /// its whole address.
    static void completeWebUrl(nlohmann::json& item, const std::string& host);
};

}  // namespace vomo::tools
