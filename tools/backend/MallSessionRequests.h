#pragma once

namespace vomo::tools {

class Database;
class Router;

/// The mall half's session and settings: its version information, the logged-in member as the mall sees
/// him, the sign-on success page that carries a login over to the mall, the mall's settings, and the mall
/// pictures under "ecos_img/".
class MallSessionRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
