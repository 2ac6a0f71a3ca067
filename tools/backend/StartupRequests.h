#pragma once

namespace vomo::tools {

class Database;
class Router;

/// What the app asks for around start-up: the launch advertisement, the version service's check and the
/// pictures of the image CDN (made in code), and the chain's information pages (help, about us).
class StartupRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
