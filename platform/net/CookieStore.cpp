#include "platform/net/CookieStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/net/UrlSyntax.h"

namespace platform::net {
namespace {

double wallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool isIpAddress(const std::string& host) {
    if (!host.empty() && host.front() == '[') {
        return true;
    }
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
}

/// The site a host belongs to, for telling first-party from third-party cookies: its last two labels
/// ("www.shop.example.com" -> "example.com"), or the whole host for an IP address.
std::string siteOf(const std::string& host) {
    if (isIpAddress(host)) {
        return host;
    }
    std::size_t last = host.rfind('.');
    if (last == std::string::npos || last == 0) {
        return host;
    }
    std::size_t previous = host.rfind('.', last - 1);
    return previous == std::string::npos ? host : host.substr(previous + 1);
}

/// Whether `host` belongs to the cookie domain: equal to it, or (for a ".domain" cookie) ending in it.
bool domainMatches(const std::string& cookieDomain, const std::string& host) {
    std::string domain = lower(cookieDomain);
    if (domain.empty()) {
        return false;
    }
    if (domain.front() != '.') {
        return host == domain;
    }
    std::string bare = domain.substr(1);
    if (host == bare) {
        return true;
    }
    return !isIpAddress(host) && host.size() > domain.size() &&
           host.compare(host.size() - domain.size(), domain.size(), domain) == 0;
}

bool pathMatches(const std::string& cookiePath, const std::string& requestPath) {
    if (requestPath == cookiePath) {
        return true;
    }
    if (requestPath.rfind(cookiePath, 0) != 0) {
        return false;
    }
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string defaultPath(const std::string& requestPath) {
    std::size_t slash = requestPath.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return requestPath.substr(0, slash);
}

std::vector<std::string> cookieNames(const std::string& header) {
    std::vector<std::string> names;
    std::string_view rest = header;
    while (!rest.empty()) {
        std::size_t semicolon = rest.find(';');
        std::string_view pair = trim(rest.substr(0, semicolon));
        if (!pair.empty()) {
            names.emplace_back(trim(pair.substr(0, pair.find('='))));
        }
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    }
    return names;
}

}  // namespace

CookieStore& CookieStore::shared() {
    static CookieStore store;
    return store;
}

void CookieStore::purgeExpired(double now) const {
    cookies_.erase(
        std::remove_if(cookies_.begin(), cookies_.end(), [now](const Cookie& c) { return c.isExpired(now); }),
        cookies_.end());
}

std::vector<Cookie> CookieStore::cookies() const {
    std::lock_guard lock(mutex_);
    purgeExpired(wallNow());
    return cookies_;
}

std::vector<Cookie> CookieStore::cookiesForUrl(const std::string& url) const {
    std::string host = UrlSyntax::host(url);
    std::string path = UrlSyntax::path(url);
    bool secure = UrlSyntax::scheme(url) == "https";
    std::vector<Cookie> matching;
    {
        std::lock_guard lock(mutex_);
        purgeExpired(wallNow());
        for (const Cookie& cookie : cookies_) {
            if (domainMatches(cookie.domain, host) && pathMatches(cookie.path, path) &&
                (!cookie.secure || secure)) {
                matching.push_back(cookie);
            }
        }
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Cookie& a, const Cookie& b) { return a.path.size() > b.path.size(); });
    return matching;
}

void CookieStore::setCookie(const Cookie& cookie) {
    if (cookie.name.empty() || cookie.domain.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                                 [&](const Cookie& c) { return c.sameIdentity(cookie); });
    if (cookie.isExpired(wallNow())) {
        if (existing != cookies_.end()) {
            cookies_.erase(existing);
        }
        return;
    }
    if (existing != cookies_.end()) {
        *existing = cookie;
    } else {
        cookies_.push_back(cookie);
    }
}

void CookieStore::deleteCookie(const Cookie& cookie) {
    std::lock_guard lock(mutex_);
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const Cookie& c) { return c.sameIdentity(cookie); }),
                   cookies_.end());
}

void CookieStore::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    cookies_.clear();
}

void CookieStore::setCookieAcceptPolicy(CookieAcceptPolicy policy) {
    std::lock_guard lock(mutex_);
    policy_ = policy;
}

CookieAcceptPolicy CookieStore::cookieAcceptPolicy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

void CookieStore::setCookiesFromResponse(const std::string& url,
                                         const std::vector<std::string>& setCookieValues,
                                         const std::string& mainDocumentUrl) {
    CookieAcceptPolicy policy = cookieAcceptPolicy();
    if (policy == CookieAcceptPolicy::Never) {
        return;
    }
    double now = wallNow();
    for (const std::string& value : setCookieValues) {
        std::optional<Cookie> cookie = parseSetCookie(value, url, now);
        if (!cookie) {
            continue;
        }
        if (policy == CookieAcceptPolicy::OnlyFromMainDocumentDomain && !mainDocumentUrl.empty()) {
            if (siteOf(UrlSyntax::host(url)) != siteOf(UrlSyntax::host(mainDocumentUrl))) {
                continue;
            }
        }
        setCookie(*cookie);
    }
}

std::string CookieStore::cookieHeaderForUrl(const std::string& url) const {
    std::string header;
    for (const Cookie& cookie : cookiesForUrl(url)) {
        if (!header.empty()) {
            header += "; ";
        }
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

std::optional<Cookie> CookieStore::parseSetCookie(const std::string& value, const std::string& url,
                                                  double now) {
    std::string host = UrlSyntax::host(url);
    if (host.empty()) {
        return std::nullopt;
    }
    std::string_view rest = value;
    std::size_t semicolon = rest.find(';');
    std::string_view pair = trim(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    Cookie cookie;
    cookie.name = std::string(trim(pair.substr(0, equals)));
    cookie.value = std::string(trim(pair.substr(equals + 1)));
    if (cookie.name.empty()) {
        return std::nullopt;
    }
    cookie.domain = host;
    cookie.path = defaultPath(UrlSyntax::path(url));

    std::optional<double> maxAgeExpiry;
    while (!rest.empty()) {
        semicolon = rest.find(';');
        std::string_view attribute = trim(rest.substr(0, semicolon));
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        equals = attribute.find('=');
        std::string key = lower(trim(attribute.substr(0, equals)));
        std::string argument =
            equals == std::string_view::npos ? "" : std::string(trim(attribute.substr(equals + 1)));
        if (key == "expires") {
            time_t when = curl_getdate(argument.c_str(), nullptr);
            if (when != -1) {
                cookie.expiresDate = static_cast<double>(when);
            }
        } else if (key == "max-age") {
            char* end = nullptr;
            long long seconds = std::strtoll(argument.c_str(), &end, 10);
            if (!argument.empty() && end != nullptr && *end == '\0') {
                maxAgeExpiry = seconds <= 0 ? 0.0 : now + static_cast<double>(seconds);
            }
        } else if (key == "domain" && !argument.empty()) {
            std::string domain = lower(argument);
            if (domain.front() == '.') {
                domain.erase(0, 1);
            }
            if (domain.empty() || !domainMatches("." + domain, host)) {
                return std::nullopt;  // a reply may not set cookies for another site
            }
            cookie.domain = isIpAddress(host) ? host : "." + domain;
        } else if (key == "path") {
            cookie.path =
                !argument.empty() && argument.front() == '/' ? argument : defaultPath(UrlSyntax::path(url));
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "httponly") {
            cookie.httpOnly = true;
        }
    }
    if (maxAgeExpiry) {
        cookie.expiresDate = maxAgeExpiry;
    }
    return cookie;
}

std::string CookieStore::mergeCookieHeaders(const std::string& manual, const std::string& stored) {
    std::vector<std::string> manualNames = cookieNames(manual);
    std::set<std::string> taken(manualNames.begin(), manualNames.end());
    std::string merged(trim(manual));
    while (!merged.empty() && merged.back() == ';') {
        merged.pop_back();
    }
    std::string_view rest = stored;
    while (!rest.empty()) {
        std::size_t semicolon = rest.find(';');
        std::string_view pair = trim(rest.substr(0, semicolon));
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        if (pair.empty() || taken.count(std::string(trim(pair.substr(0, pair.find('=')))))) {
            continue;
        }
        if (!merged.empty()) {
            merged += "; ";
        }
        merged += pair;
    }
    return merged;
}

}  // namespace platform::net
