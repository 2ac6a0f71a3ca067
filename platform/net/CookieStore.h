#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Cookie.h"

namespace platform::net {

enum class CookieAcceptPolicy {
    Always,
    Never,
    /// Accept cookies only from the main document's domain; replies that name no main document (every
    /// plain HTTP request) are accepted.
    OnlyFromMainDocumentDomain,
};

/// The process's one cookie jar, shared by every HTTP client and by the web view: cookies set by any reply
/// go here and every later request to a matching address sends them. Thread-safe: HTTP workers store
/// cookies from their threads while the main loop reads and edits the jar.
class CookieStore {
  public:
    static CookieStore& shared();

    CookieStore() = default;
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    /// Every cookie that has not expired, in the order they were first set.
    std::vector<Cookie> cookies() const;
    /// The cookies a request to `url` sends: domain, path and secure flag match, not expired; longer paths
    /// first, then oldest first.
    std::vector<Cookie> cookiesForUrl(const std::string& url) const;
    /// Stores `cookie`, replacing the one of the same name, domain and path. An expired cookie removes
    /// it instead. Ignores a cookie without a name or domain. Not subject to the accept policy.
    void setCookie(const Cookie& cookie);
    /// Removes the cookie of the same name, domain and path; nothing when there is none.
    void deleteCookie(const Cookie& cookie);
    void deleteAllCookies();

    void setCookieAcceptPolicy(CookieAcceptPolicy policy);
    CookieAcceptPolicy cookieAcceptPolicy() const;

    /// Stores the cookies of a reply's Set-Cookie values received from `url`, as the accept policy allows.
    /// `mainDocumentUrl` is the page a web view is showing, when the reply belongs to one.
    void setCookiesFromResponse(const std::string& url, const std::vector<std::string>& setCookieValues,
                                const std::string& mainDocumentUrl = {});
    /// "name=value; name2=value2" for a request to `url`; empty when no cookie matches.
    std::string cookieHeaderForUrl(const std::string& url) const;

    /// Reads one Set-Cookie value received from `url`. Nothing when it has no name, or names a domain
    /// that `url`'s host does not belong to.
    static std::optional<Cookie> parseSetCookie(const std::string& value, const std::string& url, double now);
    /// One Cookie header from a value set by hand and the store's value: the hand-set cookies first, then
    /// stored cookies of other names.
    static std::string mergeCookieHeaders(const std::string& manual, const std::string& stored);

  private:
    void purgeExpired(double now) const;

    mutable std::mutex mutex_;
    mutable std::vector<Cookie> cookies_;
    CookieAcceptPolicy policy_ = CookieAcceptPolicy::OnlyFromMainDocumentDomain;
};

}  // namespace platform::net
