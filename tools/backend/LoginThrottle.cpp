/*
 * Decides from the login_failures and sign_in_addresses tables whether a password try is checked
 * at all, records each wrong one, and clears an address's count on a right one. `refusal` is asked
 * before the password is checked; `failed` or `signedIn` follows, by the outcome. Every count
 * looks back `kWindowSeconds` from clock_now(), so older rows no longer weigh, and `failed`
 * deletes them.
 */
#include "tools/backend/LoginThrottle.h"

#include <nlohmann/json.hpp>

#include "tools/backend/Database.h"

namespace vomo::tools {

std::optional<std::string> LoginThrottle::refusal(const std::string& mobile,
                                                  std::optional<std::int64_t> memberId,
                                                  const std::string& clientAddress) {
    const auto window = std::int64_t{kWindowSeconds};
    // Counts the failures that match `filter` within the window. The window is always the last
    // argument, bound to the trailing `?`, and no row counts as zero.
    const auto count = [&](const std::string& filter, const std::vector<SqlValue>& args) {
        const auto row = db_.queryOne(
            "SELECT COUNT(*) AS n FROM login_failures WHERE " + filter + " AND failedAt > clock_now() - ?",
            args);
        return row.is_object() ? row["n"].get<std::int64_t>() : 0;
    };
    if (count("mobile = ? AND clientAddress = ?", {mobile, clientAddress, window}) >= kFailuresPerAddress)
        return "密码错误次数过多，请" + std::to_string(kWindowSeconds / 60) + "分钟后再试";
    // Below the member ceiling the try is checked. At or past it (say 20 from several addresses,
    // only 2 of them from this one), only an address the member has signed in from goes on.
    if (count("mobile = ?", {mobile, window}) < kFailuresPerMember)
        return std::nullopt;
    // A mobile of no member has no address it signed in from: held everywhere, as a member's would be
    // elsewhere, so that the hold tells no guesser whether the mobile is a member's.
    if (memberId &&
        db_.queryOne("SELECT 1 AS known FROM sign_in_addresses WHERE memberId = ? AND clientAddress = ?",
                     {*memberId, clientAddress})
            .is_object())
        return std::nullopt;
    return "该账号密码错误次数过多，请" + std::to_string(kWindowSeconds / 60) + "分钟后再试";
}

void LoginThrottle::failed(const std::string& mobile, const std::string& clientAddress) {
    // Old rows go first, so the table keeps only failures that still count.
    db_.run("DELETE FROM login_failures WHERE failedAt <= clock_now() - ?", {std::int64_t{kWindowSeconds}});
    db_.run("INSERT INTO login_failures (mobile, clientAddress, failedAt) VALUES (?, ?, clock_now())",
            {mobile, clientAddress});
}

void LoginThrottle::signedIn(std::int64_t memberId, const std::string& mobile,
                             const std::string& clientAddress) {
    // Only this address's failures go; those from other addresses still count toward the member
    // ceiling.
    db_.run("DELETE FROM login_failures WHERE mobile = ? AND clientAddress = ?", {mobile, clientAddress});
    db_.run(
        "INSERT INTO sign_in_addresses (memberId, clientAddress, lastAt) VALUES (?, ?, clock_now()) "
        "ON CONFLICT (memberId, clientAddress) DO UPDATE SET lastAt = excluded.lastAt",
        {memberId, clientAddress});
}

bool LoginThrottle::forget(const std::string& mobile) {
    // db_.run yields true when it failed, hence the negation.
    return !db_.run("DELETE FROM login_failures WHERE mobile = ?", {mobile});
}

}  // namespace vomo::tools
