#include "platform/net/CookieStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/SteadyClock.h"
#include "platform/foundation/Text.h"
#include "platform/net/UrlSyntax.h"

namespace platform::net {
namespace {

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
    std::string domain = foundation::asciiLowercase(cookieDomain);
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
        std::string_view pair = foundation::trimAsciiWhitespace(rest.substr(0, semicolon));
        if (!pair.empty()) {
            names.emplace_back(foundation::trimAsciiWhitespace(pair.substr(0, pair.find('='))));
        }
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    }
    return names;
}

/// The key a cookie is found by: name, domain without case and path (lengths first, so no two differ).
std::string identityOf(const Cookie& cookie) {
    std::string domain = foundation::asciiLowercase(cookie.domain);
    return std::to_string(cookie.name.size()) + ":" + cookie.name + std::to_string(domain.size()) + ":" +
           domain + cookie.path;
}

/// What a cookie takes in a Cookie header: its name, "=", its value and the "; " before the next.
std::size_t headerBytesOf(const Cookie& cookie) {
    return cookie.name.size() + 1 + cookie.value.size() + 2;
}

/// The site a cookie counts against for the per-site limit.
std::string siteOfCookie(const Cookie& cookie) {
    std::string domain = foundation::asciiLowercase(cookie.domain);
    if (!domain.empty() && domain.front() == '.') {
        domain.erase(0, 1);
    }
    return siteOf(domain);
}

}  // namespace

/// The cookies with their bookkeeping. Every operation costs a logarithm of the jar's size, so filling
/// it from an archive is linear in the archive (up to that logarithm).
///
/// Which cookie goes past a limit: the least recently sent. A cookie never sent ranks below every cookie
/// that was, and among those the newest goes first, so a flood drops its own tail rather than what came
/// before it (the session cookie of a login reply it came with, or one not yet sent with a request).
struct CookieStore::Jar {
    struct Slot {
        Cookie cookie;
        std::string identity;
        std::string site;
        std::size_t bytes = 0;
        std::size_t headerBytes = 0;
        std::uint64_t sent = 0;  // the clock's tick when last sent; 0 never
    };
    /// (last sending, newest first among equals): ordered from the first to go.
    using Use = std::pair<std::uint64_t, std::uint64_t>;
    struct Site {
        std::set<Use> use;
        std::size_t bytes = 0;
        std::size_t headerBytes = 0;
    };

    std::map<std::uint64_t, Slot> slots;  // by id; ids only grow, so this is the order of first setting
    std::unordered_map<std::string, std::uint64_t> ids;  // identity -> id
    std::unordered_map<std::string, Site> sites;
    // The sites by their cookie count and by their bytes, for the jar's limits: the largest gives way.
    std::set<std::pair<std::size_t, std::string>> sitesByCount;
    std::set<std::pair<std::size_t, std::string>> sitesByBytes;
    std::size_t bytes = 0;
    std::uint64_t nextId = 1;
    std::uint64_t clock = 0;

    static Use useOf(std::uint64_t id, const Slot& slot) { return {slot.sent, UINT64_MAX - id}; }
    static std::uint64_t idOf(const Use& use) { return UINT64_MAX - use.second; }

    void attach(std::uint64_t id, const Slot& slot) {
        Site& site = sites[slot.site];
        unindex(slot.site, site);
        site.use.insert(useOf(id, slot));
        site.bytes += slot.bytes;
        site.headerBytes += slot.headerBytes;
        index(slot.site, site);
        bytes += slot.bytes;
    }

    void detach(std::uint64_t id, const Slot& slot) {
        auto found = sites.find(slot.site);
        if (found == sites.end()) {
            return;
        }
        Site& site = found->second;
        unindex(slot.site, site);
        site.use.erase(useOf(id, slot));
        site.bytes -= slot.bytes;
        site.headerBytes -= slot.headerBytes;
        bytes -= slot.bytes;
        if (site.use.empty()) {
            sites.erase(found);
        } else {
            index(slot.site, site);
        }
    }

    void index(const std::string& name, const Site& site) {
        sitesByCount.insert({site.use.size(), name});
        sitesByBytes.insert({site.bytes, name});
    }

    void unindex(const std::string& name, const Site& site) {
        sitesByCount.erase({site.use.size(), name});
        sitesByBytes.erase({site.bytes, name});
    }

    void markSent(std::uint64_t id, Slot& slot) {
        detach(id, slot);
        slot.sent = ++clock;
        attach(id, slot);
    }

    void erase(std::map<std::uint64_t, Slot>::iterator it) {
        detach(it->first, it->second);
        ids.erase(it->second.identity);
        slots.erase(it);
    }

    void remove(const Cookie& cookie) {
        auto found = ids.find(identityOf(cookie));
        if (found != ids.end()) {
            erase(slots.find(found->second));
        }
    }

    void put(const Cookie& cookie, double now) {
        if (cookie.name.empty() || cookie.domain.empty()) {
            return;
        }
        if (cookie.isExpired(now)) {
            remove(cookie);
            return;
        }
        const std::size_t size = sizeOf(cookie);
        if (size > kMaxCookieBytes) {
            return;
        }
        std::string identity = identityOf(cookie);
        auto found = ids.find(identity);
        std::uint64_t id = 0;
        if (found != ids.end()) {
            // The same cookie with a new value: it keeps its place.
            id = found->second;
            Slot& slot = slots.at(id);
            detach(id, slot);
            slot.cookie = cookie;
            slot.bytes = size;
            slot.headerBytes = headerBytesOf(cookie);
            attach(id, slot);
        } else {
            id = nextId++;
            ids.emplace(identity, id);
            auto& slot = slots
                             .emplace(id, Slot{cookie, std::move(identity), siteOfCookie(cookie), size,
                                               headerBytesOf(cookie), 0})
                             .first->second;
            attach(id, slot);
        }
        evictBeyondLimits(id);
    }

    /// The first cookie of `site` to go; the one just set only when it is the site's last.
    std::uint64_t victimOf(const std::string& site, std::uint64_t keep) {
        const auto& use = sites.at(site).use;
        auto it = use.begin();
        if (idOf(*it) == keep && std::next(it) != use.end()) {
            ++it;
        }
        return idOf(*it);
    }

    /// The cookie `keep`, just set, goes only when it alone breaks a limit. A site past its limits gives
    /// way within itself; past the jar's limits, the site holding the most gives way, so that one site's
    /// flood never takes another site's cookies.
    void evictBeyondLimits(std::uint64_t keep) {
        const std::string site = slots.at(keep).site;
        while (sites.count(site) != 0 && (sites.at(site).use.size() > kMaxCookiesPerSite ||
                                          sites.at(site).headerBytes > kMaxSiteHeaderBytes)) {
            erase(slots.find(victimOf(site, keep)));
        }
        while (!slots.empty() && (slots.size() > kMaxCookies || bytes > kMaxJarBytes)) {
            const auto& bySize = slots.size() > kMaxCookies ? sitesByCount : sitesByBytes;
            // Of sites equally large, another than the one just added to.
            auto largest = bySize.rbegin();
            if (largest->second == site && std::next(largest) != bySize.rend() &&
                std::next(largest)->first == largest->first) {
                ++largest;
            }
            erase(slots.find(victimOf(largest->second, keep)));
        }
    }

    void purgeExpired(double now) {
        for (auto it = slots.begin(); it != slots.end();) {
            auto next = std::next(it);
            if (it->second.cookie.isExpired(now)) {
                erase(it);
            }
            it = next;
        }
    }

    /// The ids of the cookies a request to `url` sends, in sending order.
    std::vector<std::uint64_t> matching(const std::string& url, double now) {
        purgeExpired(now);
        if (slots.empty()) {
            return {};  // a signed-out shopper's requests: no address to take apart
        }
        const std::string host = UrlSyntax::host(url);
        const std::string path = UrlSyntax::path(url);
        const bool secure = UrlSyntax::scheme(url) == "https";
        std::vector<std::uint64_t> found;
        for (const auto& [id, slot] : slots) {
            const Cookie& cookie = slot.cookie;
            if (domainMatches(cookie.domain, host) && pathMatches(cookie.path, path) &&
                (!cookie.secure || secure)) {
                found.push_back(id);
            }
        }
        std::stable_sort(found.begin(), found.end(), [&](std::uint64_t a, std::uint64_t b) {
            return slots.at(a).cookie.path.size() > slots.at(b).cookie.path.size();
        });
        return found;
    }
};

CookieStore& CookieStore::shared() {
    static CookieStore store;
    return store;
}

CookieStore::CookieStore() : jar_(std::make_unique<Jar>()) {}

CookieStore::~CookieStore() = default;

std::size_t CookieStore::sizeOf(const Cookie& cookie) {
    return cookie.name.size() + cookie.value.size() + cookie.domain.size() + cookie.path.size();
}

std::vector<Cookie> CookieStore::cookies() const {
    std::lock_guard lock(mutex_);
    jar_->purgeExpired(foundation::SteadyClock().secondsSince1970());
    std::vector<Cookie> all;
    all.reserve(jar_->slots.size());
    for (const auto& [id, slot] : jar_->slots) {
        all.push_back(slot.cookie);
    }
    return all;
}

std::vector<Cookie> CookieStore::cookiesForUrl(const std::string& url) const {
    std::lock_guard lock(mutex_);
    std::vector<Cookie> found;
    for (std::uint64_t id : jar_->matching(url, foundation::SteadyClock().secondsSince1970())) {
        Jar::Slot& slot = jar_->slots.at(id);
        jar_->markSent(id, slot);
        found.push_back(slot.cookie);
    }
    return found;
}

void CookieStore::setCookie(const Cookie& cookie) {
    std::lock_guard lock(mutex_);
    jar_->put(cookie, foundation::SteadyClock().secondsSince1970());
}

void CookieStore::deleteCookie(const Cookie& cookie) {
    std::lock_guard lock(mutex_);
    jar_->remove(cookie);
}

void CookieStore::deleteAllCookies() {
    std::lock_guard lock(mutex_);
    jar_ = std::make_unique<Jar>();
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
    double now = foundation::SteadyClock().secondsSince1970();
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
    std::lock_guard lock(mutex_);
    std::string header;
    for (std::uint64_t id : jar_->matching(url, foundation::SteadyClock().secondsSince1970())) {
        Jar::Slot& slot = jar_->slots.at(id);
        const std::size_t added =
            (header.empty() ? 0 : 2) + slot.cookie.name.size() + 1 + slot.cookie.value.size();
        if (header.size() + added > kMaxCookieHeaderBytes) {
            continue;
        }
        if (!header.empty()) {
            header += "; ";
        }
        header += slot.cookie.name + "=" + slot.cookie.value;
        jar_->markSent(id, slot);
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
    std::string_view pair = foundation::trimAsciiWhitespace(rest.substr(0, semicolon));
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    Cookie cookie;
    cookie.name = std::string(foundation::trimAsciiWhitespace(pair.substr(0, equals)));
    cookie.value = std::string(foundation::trimAsciiWhitespace(pair.substr(equals + 1)));
    if (cookie.name.empty()) {
        return std::nullopt;
    }
    cookie.domain = host;
    cookie.path = defaultPath(UrlSyntax::path(url));

    std::optional<double> maxAgeExpiry;
    while (!rest.empty()) {
        semicolon = rest.find(';');
        std::string_view attribute = foundation::trimAsciiWhitespace(rest.substr(0, semicolon));
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        equals = attribute.find('=');
        std::string key =
            foundation::asciiLowercase(foundation::trimAsciiWhitespace(attribute.substr(0, equals)));
        std::string argument =
            equals == std::string_view::npos
                ? ""
                : std::string(foundation::trimAsciiWhitespace(attribute.substr(equals + 1)));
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
            std::string domain = foundation::asciiLowercase(argument);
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
    std::string merged(foundation::trimAsciiWhitespace(manual));
    while (!merged.empty() && merged.back() == ';') {
        merged.pop_back();
    }
    std::string_view rest = stored;
    while (!rest.empty()) {
        std::size_t semicolon = rest.find(';');
        std::string_view pair = foundation::trimAsciiWhitespace(rest.substr(0, semicolon));
        rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
        if (pair.empty() ||
            taken.count(std::string(foundation::trimAsciiWhitespace(pair.substr(0, pair.find('=')))))) {
            continue;
        }
        if (merged.size() + (merged.empty() ? 0 : 2) + pair.size() > kMaxCookieHeaderBytes) {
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
