/*
 * Keeps login sessions as rows of the sessions table, keyed by a random token. A session lasts
 * kLifetimeSeconds from createdAt, measured by the database's clock_now(). `create` purges expired
 * rows before inserting, `member` resolves a token only while it is unexpired, and the remaining
 * methods end sessions or count wrong passwords per session.
 */
#include "tools/backend/SessionStore.h"

#include <nlohmann/json.hpp>
#include <random>

#include "tools/backend/Database.h"

namespace vomo::tools {

namespace {

// 32 hex characters, each from its own random_device draw.
std::string randomToken() {
    static const char* const digits = "0123456789abcdef";
    std::random_device device;
    std::string token;
    for (int i = 0; i < 32; ++i)
        token.push_back(digits[device() % 16]);
    return token;
}

}  // namespace

std::string SessionStore::create(std::int64_t memberId) {
    const auto token = randomToken();
    // Ended sessions are no use to anyone: each login clears them away.
    if (db_.run("DELETE FROM sessions WHERE createdAt <= clock_now() - ?",
                {std::int64_t{kLifetimeSeconds}}) ||
        db_.run("INSERT INTO sessions (token, memberId, createdAt) VALUES (?, ?, clock_now())",
                {token, memberId}))
        return {};
    return token;
}

std::optional<std::int64_t> SessionStore::member(const std::string& token) {
    if (token.empty())
        return std::nullopt;
    auto row = db_.queryOne("SELECT memberId FROM sessions WHERE token = ? AND createdAt > clock_now() - ?",
                            {token, std::int64_t{kLifetimeSeconds}});
    // An unknown or expired token, or a non-integer memberId, gives nullopt.
    if (!row.is_object() || !row["memberId"].is_number_integer())
        return std::nullopt;
    return row["memberId"].get<std::int64_t>();
}

void SessionStore::remove(const std::string& token) {
    if (!token.empty())
        db_.run("DELETE FROM sessions WHERE token = ?", {token});
}

bool SessionStore::removeOthers(std::int64_t memberId, const std::string& keptToken) {
    // True when the delete ran without error, even if it matched no rows.
    return !db_.run("DELETE FROM sessions WHERE memberId = ? AND token <> ?", {memberId, keptToken});
}

// Increments first, then reads the count back. A token with no row gives 0.
std::int64_t SessionStore::passwordMissed(const std::string& token) {
    db_.run("UPDATE sessions SET passwordMisses = passwordMisses + 1 WHERE token = ?", {token});
    const auto row = db_.queryOne("SELECT passwordMisses FROM sessions WHERE token = ?", {token});
    return row.is_object() ? row["passwordMisses"].get<std::int64_t>() : 0;
}

}  // namespace vomo::tools
