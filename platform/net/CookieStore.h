#pragma once

#include <cstddef>
#include <memory>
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
///
/// The jar is bounded as browsers bound theirs, whoever fills it (a reply, the archive read at launch, or
/// code): a cookie larger than `kMaxCookieBytes` is refused; a site keeps at most `kMaxCookiesPerSite`
/// cookies and `kMaxSiteHeaderBytes`, so that all of them always go out in one Cookie header; past
/// `kMaxCookies` or `kMaxJarBytes` in all, the site holding the most gives way, so a flood from one site
/// never takes another site's cookies. Within a site the least recently used cookie goes: a cookie counts as
/// used when it goes out with a request; one never sent ranks below those that were, and among those the
/// newest goes first (a flood drops its own tail, not the session cookie that came before it).
class CookieStore {
  public:
    /// The most bytes of one cookie, counting its name, value, domain and path: the 4096 bytes that
    /// RFC 6265 (section 6.1) asks every user agent to take and that browsers take at most.
    static constexpr std::size_t kMaxCookieBytes = 4096;
    /// The most cookies of one site (its last two domain labels, or its address): Chrome's and Firefox's
    /// per-domain limit.
    static constexpr std::size_t kMaxCookiesPerSite = 180;
    /// The most cookies in the jar, and the most bytes (cookies counted as for `kMaxCookieBytes`).
    /// Browsers keep 3000 or more, in a database they read as needed; ours is archived whole into the
    /// user defaults and read at every launch, where every cookie and every byte adds to the time
    /// (bench_CookieJarLaunchBench). A thousand cookies and 128 KiB keep that read to a few milliseconds
    /// and still hold five sites at their full 180 each (the chain's hosts are all one site), or sixteen
    /// full Cookie headers' worth of bytes.
    static constexpr std::size_t kMaxCookies = 1000;
    static constexpr std::size_t kMaxJarBytes = 128 * 1024;
    /// The longest Cookie header value sent: servers commonly refuse a header line over 8 KB (Apache's
    /// LimitRequestFieldSize of 8190 bytes; nginx and cpp-httplib, which the sample back end runs on,
    /// take 8192), and the line also holds "Cookie: " and its line end. Cookies that would pass it stay
    /// in the jar but are left out of that request.
    static constexpr std::size_t kMaxCookieHeaderBytes = 8190 - 8 - 2;
    /// The most bytes one site's cookies take in a Cookie header (each its name, "=", value and the "; "
    /// before the next): every cookie of a site fits the header of any request to it.
    static constexpr std::size_t kMaxSiteHeaderBytes = kMaxCookieHeaderBytes + 2;

    static CookieStore& shared();

    CookieStore();
    ~CookieStore();
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    /// Every cookie that has not expired, in the order they were first set.
    std::vector<Cookie> cookies() const;
    /// The cookies a request to `url` sends: domain, path and secure flag match, not expired; longer paths
    /// first, then oldest first.
    std::vector<Cookie> cookiesForUrl(const std::string& url) const;
    /// Stores `cookie`, replacing the one of the same name, domain and path. An expired cookie removes
    /// it instead. Ignores a cookie without a name or domain, or larger than `kMaxCookieBytes` (the one
    /// it would have replaced stays). Not subject to the accept policy.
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
    /// "name=value; name2=value2" for a request to `url`, in the order of `cookiesForUrl`, leaving out
    /// cookies that would take it past `kMaxCookieHeaderBytes`; empty when no cookie matches.
    std::string cookieHeaderForUrl(const std::string& url) const;

    /// Reads one Set-Cookie value received from `url`. Nothing when it has no name, or names a domain
    /// that `url`'s host does not belong to.
    static std::optional<Cookie> parseSetCookie(const std::string& value, const std::string& url, double now);
    /// One Cookie header from a value set by hand and the store's value: the hand-set cookies first, then
    /// stored cookies of other names as long as the header stays within `kMaxCookieHeaderBytes`.
    static std::string mergeCookieHeaders(const std::string& manual, const std::string& stored);
    /// The size a cookie counts for against the limits.
    static std::size_t sizeOf(const Cookie& cookie);

  private:
    struct Jar;
    mutable std::mutex mutex_;
    std::unique_ptr<Jar> jar_;  // guarded by mutex_
    CookieAcceptPolicy policy_ = CookieAcceptPolicy::OnlyFromMainDocumentDomain;
};

}  // namespace platform::net
