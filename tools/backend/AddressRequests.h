#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The member's delivery addresses: list (also as seen from one shop), add, edit, delete, set default.
class AddressRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
