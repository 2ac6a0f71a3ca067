#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// Login sessions, kept in the database so that a signed-in shopper stays signed in when the back end
/// restarts. A session is named by a random token carried in the cookie `kCookieName`.
class SessionStore {
  public:
    static constexpr const char* kCookieName = "VOMOSESSION";

    explicit SessionStore(Database& db) : db_(db) {}

    /// Starts a session for `memberId` and returns its token (empty when it could not be stored).
    std::string create(std::int64_t memberId);
    std::optional<std::int64_t> member(const std::string& token);
    void remove(const std::string& token);

  private:
    Database& db_;
};

}  // namespace vomo::tools
