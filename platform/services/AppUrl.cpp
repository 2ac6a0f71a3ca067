#include "platform/services/AppUrl.h"

#include "platform/foundation/Text.h"

namespace platform::services {
namespace {

/// A malformed escape is kept as it stands rather than dropped.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For example, "a%20b+c" becomes "a b c": %XX becomes a byte, and '+' becomes a space. A
        // '%' that is not followed by two hex digits is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = foundation::hexDigitValue(text[i + 1]);
            int lo = foundation::hexDigitValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

}  // namespace

std::optional<AppUrl> AppUrl::parse(std::string_view text) {
    auto sep = text.find("://");
    // An empty scheme, as in "://x", also counts as having no scheme.
    if (sep == std::string_view::npos || sep == 0) {
        return std::nullopt;
    }
    AppUrl url;
    url.scheme = std::string(text.substr(0, sep));
    std::string_view rest = text.substr(sep + 3);
    std::string_view query;
    // The query is cut off first, so a '/' inside it never splits the host from the path.
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    auto slash = rest.find('/');
    url.host = std::string(rest.substr(0, slash));
    if (slash != std::string_view::npos) {
        url.path = std::string(rest.substr(slash));
    }
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Empty items from "&&" or a trailing '&' are skipped. An item with no '=' keeps its key
        // and gets an empty value.
        if (item.empty()) {
            continue;
        }
        auto eq = item.find('=');
        std::string key = unescape(item.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : unescape(item.substr(eq + 1));
        url.query.emplace_back(std::move(key), std::move(value));
    }
    return url;
}

std::string AppUrl::toString() const {
    // The path is written as it is stored, without escaping; only query parts are escaped.
    std::string out = scheme + "://" + host + path;
    char sep = '?';
    for (const auto& [key, value] : query) {
        out += sep;
        out += foundation::percentEscapeStrict(key) + "=" + foundation::percentEscapeStrict(value);
        sep = '&';
    }
    return out;
}

// Keys compare exactly and case-sensitively, and the first match wins over later duplicates.
std::optional<std::string> AppUrl::value(std::string_view key) const {
    for (const auto& [k, v] : query) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace platform::services
