#pragma once

namespace vomo {

/// The login session's cookies kept across launches: the shared cookie store's cookies archived in the user
/// defaults under "UserSessionCookies". The application delegate's cookie operations and the account
/// screens (sign-in, sign-out) share them here, below both.
class SessionCookies {
  public:
    SessionCookies() = delete;

    /// Archives every cookie of the shared store.
    static void save();
    /// Puts the archived cookies back into the shared store; nothing archived, nothing happens.
    static void load();
    /// Deletes the archived cookies (only those) from the shared store; the archive stays.
    static void remove();
};

}  // namespace vomo
