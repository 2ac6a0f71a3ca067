/*
 * Checks and slices URL strings without a full parser. isValid looks at characters only, while
 * scheme, host and path cut the text around the first ':' and "://". checkForSending checks
 * characters, then scheme, then host, and returns the first failure as a URL-domain error. An
 * address counts as absolute only when its first ':' begins "://" and the text before it is a
 * valid scheme.
 */
#include "platform/net/UrlSyntax.h"

#include <cctype>
#include <cstring>

#include "platform/foundation/Text.h"
#include "platform/net/UrlError.h"

namespace platform::net {
namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// isalnum may accept letters above ASCII in some locales, hence the < 0x80 test. The '\0' test is
// needed because strchr also finds the string's terminator.
bool isAllowed(char c) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
        return true;
    }
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

/// The authority part ("user@host:port") of an absolute address, empty when there is none.
std::string_view authority(std::string_view url) {
    std::size_t marker = url.find("://");
    if (marker == std::string_view::npos || marker != url.find(':') || UrlSyntax::scheme(url).empty()) {
        return {};
    }
    std::string_view rest = url.substr(marker + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace

bool UrlSyntax::isValid(std::string_view url) {
    bool sawFragment = false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (c == '%') {
            // "a%41" passes, while a trailing "%4" and "%zz" fail. The two digits are skipped, so
            // an encoded character never counts as a fragment '#'.
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) {
                return false;
            }
            i += 2;
            continue;
        }
        if (c == '#') {
            if (sawFragment) {
                return false;
            }
            sawFragment = true;
        }
        if (!isAllowed(c)) {
            return false;
        }
    }
    return true;
}

std::string UrlSyntax::scheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool ok =
            std::isalpha(static_cast<unsigned char>(c)) != 0 ||
            (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.'));
        if (!ok) {
            return {};
        }
    }
    return foundation::asciiLowercase(url.substr(0, colon));
}

std::string UrlSyntax::host(std::string_view url) {
    std::string_view hostPort = authority(url);
    std::size_t at = hostPort.rfind('@');
    if (at != std::string_view::npos) {
        hostPort = hostPort.substr(at + 1);
    }
    if (!hostPort.empty() && hostPort.front() == '[') {
        std::size_t close = hostPort.find(']');
        return foundation::asciiLowercase(
            hostPort.substr(0, close == std::string_view::npos ? hostPort.size() : close + 1));
    }
    return foundation::asciiLowercase(hostPort.substr(0, hostPort.find(':')));
}

std::string UrlSyntax::path(std::string_view url) {
    std::size_t marker = url.find("://");
    if (marker == std::string_view::npos || marker != url.find(':') || scheme(url).empty()) {
        return "/";
    }
    std::string_view rest = url.substr(marker + 3);
    std::size_t slash = rest.find_first_of("/?#");
    if (slash == std::string_view::npos || rest[slash] != '/') {
        return "/";
    }
    rest = rest.substr(slash);
    return std::string(rest.substr(0, rest.find_first_of("?#")));
}

std::optional<foundation::Error> UrlSyntax::checkForSending(std::string_view url) {
    if (url.empty() || !isValid(url)) {
        return makeUrlError(kUrlErrorBadURL);
    }
    std::string s = scheme(url);
    if (s.empty()) {
        return makeUrlError(kUrlErrorBadURL);
    }
    if (s != "http" && s != "https") {
        return makeUrlError(kUrlErrorUnsupportedURL);
    }
    if (host(url).empty()) {
        return makeUrlError(kUrlErrorBadURL);
    }
    return std::nullopt;
}

}  // namespace platform::net
