/*
 * Converts cookie lists to and from a JSON object holding a version number and an array of
 * entries. Archiving writes every field, with null expiry for session cookies. Unarchiving rejects
 * unparsable or other-version documents, then rebuilds entries one by one, defaulting mistyped
 * fields and skipping unusable entries.
 */
#include "platform/net/CookieArchive.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform::net {
namespace {

// Unarchive refuses any other version, so changing the entry layout means raising this.
constexpr int kArchiveVersion = 1;

// A missing or non-string field reads as empty, which later drops an entry lacking a name or
// domain.
std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flagOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::string CookieArchive::archive(const std::vector<Cookie>& cookies) {
    nlohmann::json list = nlohmann::json::array();
    for (const Cookie& cookie : cookies) {
        nlohmann::json entry = {
            {"name", cookie.name}, {"value", cookie.value},   {"domain", cookie.domain},
            {"path", cookie.path}, {"secure", cookie.secure}, {"httpOnly", cookie.httpOnly},
        };
        // Null marks a session cookie; unarchive leaves expiresDate unset for it.
        entry["expiresDate"] = cookie.expiresDate ? nlohmann::json(*cookie.expiresDate) : nlohmann::json();
        list.push_back(std::move(entry));
    }
    // Cookie bytes come from servers and need not be UTF-8: replace what JSON cannot hold instead of
    // failing the whole archive.
    return nlohmann::json{{"version", kArchiveVersion}, {"cookies", std::move(list)}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<Cookie>> CookieArchive::unarchive(std::string_view bytes) {
    // Non-throwing parse: malformed bytes give a discarded value instead of an exception.
    nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    auto version = document.find("version");
    auto list = document.find("cookies");
    if (version == document.end() || !version->is_number_integer() ||
        version->get<int>() != kArchiveVersion || list == document.end() || !list->is_array()) {
        return std::nullopt;
    }
    std::vector<Cookie> cookies;
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        Cookie cookie;
        cookie.name = textOf(entry, "name");
        cookie.value = textOf(entry, "value");
        cookie.domain = textOf(entry, "domain");
        cookie.path = textOf(entry, "path");
        // An empty or missing path falls back to the root, as in Cookie's default.
        if (cookie.path.empty()) {
            cookie.path = "/";
        }
        auto expires = entry.find("expiresDate");
        // Only finite numbers are kept; anything else leaves a session cookie.
        if (expires != entry.end() && expires->is_number() && std::isfinite(expires->get<double>())) {
            cookie.expiresDate = expires->get<double>();
        }
        cookie.secure = flagOf(entry, "secure");
        cookie.httpOnly = flagOf(entry, "httpOnly");
        // Checked after all fields are read, so one bad entry is skipped without failing the rest.
        if (cookie.name.empty() || cookie.domain.empty()) {
            continue;
        }
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

}  // namespace platform::net
