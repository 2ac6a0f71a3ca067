/*
 * Looks up values in a parsed request: query and form values by name, first match first, and
 * cookies parsed out of the raw Cookie header on each call.
 */
#include "tools/backend/BackendRequest.h"

namespace vomo::tools {

namespace {

std::optional<std::string> find(const std::vector<std::pair<std::string, std::string>>& pairs,
                                std::string_view name) {
    for (const auto& [key, value] : pairs) {
        // Names are matched exactly and case-sensitively; for a repeated name the first pair wins.
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> BackendRequest::param(std::string_view name) const {
    // When both carry the name, the query value wins.
    if (auto value = find(query, name))
        return value;
    return find(form, name);
}

std::optional<std::string> BackendRequest::formValue(std::string_view name) const {
    return find(form, name);
}

std::string BackendRequest::cookie(std::string_view name) const {
    std::string_view rest = cookieHeader;
    while (!rest.empty()) {
        const auto semi = rest.find(';');
        // Pieces are split on ';' and trimmed of spaces only. For "a=1; b=2" and name "b", the
        // piece is "b=2" and the answer is "2".
        const auto piece = trim(rest.substr(0, semi));
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        const auto eq = piece.find('=');
        // The first '=' splits name from value, so a value may itself hold '='; a piece without
        // '=' is skipped.
        if (eq != std::string_view::npos && piece.substr(0, eq) == name)
            return std::string(piece.substr(eq + 1));
    }
    return {};
}

}  // namespace vomo::tools
