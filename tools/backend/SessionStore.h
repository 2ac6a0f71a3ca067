#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// Login sessions, kept in the database so that a signed-in shopper stays signed in when the back end
/// restarts. A session is named by a random token carried in the cookie `kCookieName` and ends, on the back
/// end's clock, when its cookie does: `kLifetimeSeconds` after the login.
class SessionStore {
  public:
    static constexpr const char* kCookieName = "VOMOSESSION";
    static constexpr int kLifetimeSeconds = 30 * 24 * 3600;

    explicit SessionStore(Database& db) : db_(db) {}

    /// Starts a session for `memberId` and returns its token (empty when it could not be stored).
    std::string create(std::int64_t memberId);
    /// The member of a session that has not ended.
    std::optional<std::int64_t> member(const std::string& token);
    void remove(const std::string& token);
    /// Ends every session of `memberId` but `keptToken`; false when it could not.
    bool removeOthers(std::int64_t memberId, const std::string& keptToken);
    /// Counts a wrong old password given to the change-password form in the session: how many it has
    /// been given so far.
    std::int64_t passwordMissed(const std::string& token);

  private:
    Database& db_;
};

}  // namespace vomo::tools
