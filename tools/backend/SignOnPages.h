#pragma once

namespace vomo::tools {

class Database;
class Router;
class SessionStore;

/// The single-sign-on web pages the app shows in its web view: login (whose success starts a session,
/// sets its cookie and redirects to the "appSuccess" address with the member's mobile), registration,
/// password reset, change of password and logout. Logout is also asked for by the app's request layer,
/// which gets a JSONP reply instead of the redirect.
class SignOnPages {
  public:
    static void install(Router& router, Database& db, SessionStore& sessions);
};

}  // namespace vomo::tools
