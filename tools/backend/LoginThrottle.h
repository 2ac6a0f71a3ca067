#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// How many wrong passwords a member's mobile takes before its passwords are no longer checked. Two
/// ceilings over the last `kWindowSeconds` of the back end's clock:
/// - `kFailuresPerAddress` from one client address hold that address alone, so that a guesser elsewhere
///   cannot lock the owner out;
/// - `kFailuresPerMember` from every address together hold each address the member has not signed in
///   from before, so that guessing from many addresses is bounded too while the owner, on an address it
///   signed in from, still gets in.
/// A held try is neither checked nor counted: a hold ends with the window of the failures that made it.
/// Failures are kept for the window alone, of a mobile of eleven digits only (the pages refuse any other
/// before they count).
class LoginThrottle {
  public:
    static constexpr int kFailuresPerAddress = 5;
    static constexpr int kFailuresPerMember = 20;
    static constexpr int kWindowSeconds = 15 * 60;

    explicit LoginThrottle(Database& db) : db_(db) {}

    /// Why a password for `mobile` (of the member `memberId`, if any) from `clientAddress` is not checked
    /// now, as the page says it; nothing when it may be.
    std::optional<std::string> refusal(const std::string& mobile, std::optional<std::int64_t> memberId,
                                       const std::string& clientAddress);
    /// Counts a wrong password for `mobile` from `clientAddress`; the failures past the window go.
    void failed(const std::string& mobile, const std::string& clientAddress);
    /// A right password: the address's count starts again and the address is one the member signed in
    /// from.
    void signedIn(std::int64_t memberId, const std::string& mobile, const std::string& clientAddress);
    /// Forgets every failure of `mobile`, whose password has just been reset; false when it could not.
    bool forget(const std::string& mobile);

  private:
    Database& db_;
};

}  // namespace vomo::tools
