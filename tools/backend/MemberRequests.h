#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The logged-in member's details, which the app also asks for to learn whether it is logged in.
class MemberRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
