/*
 * Builds each back-end base address from an environment variable or a compiled-in default, and
 * appends "/" when it is missing. Page and picture addresses are derived from those bases. The
 * sign-on base is checked to be https, or plain http to a loopback host. The variables are read on
 * every call, so a change applies from the next call.
 */
#include "app/Network/AppConfig.h"

#include <arpa/inet.h>

#include <cstdlib>

#include "platform/net/UrlSyntax.h"

namespace vomo {

namespace {

/// This machine: 127.0.0.0/8, "localhost" or the IPv6 loopback.
bool isLoopback(const std::string& host) {
    // Only the bracketed IPv6 form matches here; an unbracketed "::1" goes to the IPv4 parse below
    // and fails.
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    in_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::string baseFromEnvironment(const char* variable, const char* compiledIn) {
    const char* value = std::getenv(variable);
    // A variable that is unset or set to an empty value falls back to the compiled-in default.
    std::string base = (value != nullptr && *value != '\0') ? value : compiledIn;
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    return base;
}

}  // namespace

std::string AppConfig::baseUrl() {
    return baseFromEnvironment("VOMO_BASE_URL", "http://o2o.vomo.example/");
}

std::string AppConfig::imageBaseUrl() {
    return baseFromEnvironment("VOMO_IMAGE_BASE_URL", "http://img.vomo.example/");
}

std::string AppConfig::ssoBaseUrl() {
    return baseFromEnvironment("VOMO_SSO_BASE_URL", "https://sso.vomo.example/");
}

std::optional<std::string> AppConfig::signOnAddressProblem() {
    const std::string base = ssoBaseUrl();
    const std::string scheme = platform::net::UrlSyntax::scheme(base);
    const std::string host = platform::net::UrlSyntax::host(base);
    if (!host.empty() && (scheme == "https" || (scheme == "http" && isLoopback(host)))) {
        return std::nullopt;
    }
    return "the sign-on address VOMO_SSO_BASE_URL=" + base +
           " is refused: it must be an https address (plain http only to this machine: 127.0.0.1, localhost "
           "or [::1])";
}

std::string AppConfig::mallBaseUrl() {
    return baseFromEnvironment("VOMO_MALL_BASE_URL", "http://mall.vomo.example/");
}

std::string AppConfig::mallImageBaseUrl() {
    return baseFromEnvironment("VOMO_MALL_IMAGE_BASE_URL", "http://img.vomo.example/ecos_img/");
}

std::string AppConfig::versionBaseUrl() {
    return baseFromEnvironment("VOMO_VERSION_BASE_URL", "http://version.vomo.example/");
}

std::string AppConfig::versionCheckUrl() {
    return versionBaseUrl() + "QK_AppVersion/system/appUpgradedVersion/checkVersion.do?";
}

std::string AppConfig::localWebBaseUrl() {
    return baseFromEnvironment("VOMO_LOCAL_WEB_BASE_URL", "http://m.vomo.example/");
}

std::string AppConfig::webOrderListUrl() {
    return localWebBaseUrl() + "wap/myordernew.html";
}

std::string AppConfig::imageUrl(std::string_view path) {
    if (path.find("http://") != std::string_view::npos || path.find("https://") != std::string_view::npos) {
        return std::string(path);
    }
    return imageBaseUrl() + std::string(path);
}

std::string AppConfig::mallImageUrl(std::string_view path) {
    if (path.find("http://") != std::string_view::npos || path.find("https://") != std::string_view::npos) {
        return std::string(path);
    }
    return mallImageBaseUrl() + std::string(path);
}

}  // namespace vomo
