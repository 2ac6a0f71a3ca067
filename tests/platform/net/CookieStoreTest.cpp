/*
 * Checks the cookie jar from end to end. It covers parsing Set-Cookie lines against the request
 * address, choosing which stored cookies go into a Cookie header, replacing and deleting by name,
 * domain and path, honoring the accept policy for reply cookies, and merging a hand-set header. It
 * also covers keeping the jar within its per-site, total-count, total-byte and per-cookie limits.
 * Most tests fill a fresh CookieStore through setCookie or setCookiesFromResponse and read it back
 * through cookies() or cookieHeaderForUrl, where sending a cookie also counts as using it, which
 * later eviction relies on. The helpers makeCookie and sized build cookies directly, sized to an
 * exact byte count as the store measures it. The last test checks that a session cookie survives
 * cookie floods from its own or other sites, in every order.
 */
#include "platform/net/CookieStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {
namespace {

// Wall-clock seconds since the epoch as a double, on the same scale as expiresDate, so a test can
// place an expiry just before the present.
double wallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Only name, value, domain and path are set; every other field keeps Cookie's defaults, and the
// path defaults to "/".
Cookie makeCookie(std::string name, std::string value, std::string domain, std::string path = "/") {
    Cookie c;
    c.name = std::move(name);
    c.value = std::move(value);
    c.domain = std::move(domain);
    c.path = std::move(path);
    return c;
}

TEST(CookieStoreTest, ParsesSetCookieAttributes) {
    // A fixed "now" makes Max-Age exact: Max-Age=60 must give now + 60.
    const double now = 1'000'000;
    // The name and value are trimmed of surrounding spaces, and the value keeps any '=' after the
    // first one. Domain is lower-cased and keeps its leading dot, and the Expires date becomes
    // seconds since the epoch.
    auto c = CookieStore::parseSetCookie(
        "sid = a=b ; Domain=.Shop.Example.com; Path=/mall; Secure; HttpOnly; Expires=Wed, 09 Jun 2021 "
        "10:18:14 GMT",
        "https://www.shop.example.com/mall/x", now);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->name, "sid");
    EXPECT_EQ(c->value, "a=b");
    EXPECT_EQ(c->domain, ".shop.example.com");
    EXPECT_EQ(c->path, "/mall");
    EXPECT_TRUE(c->secure);
    EXPECT_TRUE(c->httpOnly);
    EXPECT_EQ(c->expiresDate, std::optional<double>(1623233894));

    // Without Domain the cookie is host-only: the lower-cased host with no leading dot. Without
    // Path, the request path up to its last slash is used, so a page at /a/b/page.html gives /a/b.
    auto hostOnly = CookieStore::parseSetCookie("k=v", "http://Example.com/a/b/page.html", now);
    ASSERT_TRUE(hostOnly.has_value());
    EXPECT_EQ(hostOnly->domain, "example.com");
    EXPECT_EQ(hostOnly->path, "/a/b");
    EXPECT_FALSE(hostOnly->expiresDate.has_value());
    EXPECT_FALSE(hostOnly->secure);

    // Max-Age wins over Expires even though Expires comes later in the line.
    auto maxAge = CookieStore::parseSetCookie("k=v; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT",
                                              "http://example.com/", now);
    ASSERT_TRUE(maxAge.has_value());
    EXPECT_EQ(maxAge->expiresDate, std::optional<double>(now + 60));
}

TEST(CookieStoreTest, RefusesCookiesItMustNotKeep) {
    // Each of these must be refused: no '=', an empty name, a Domain the host does not belong to,
    // a Domain that only shares the host's trailing letters without a dot boundary, and a request
    // address that cannot be parsed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"novalue", "http://example.com/"},
        {"=v", "http://example.com/"},
        {"k=v; Domain=other.com", "http://example.com/"},
        {"k=v; Domain=ample.com", "http://example.com/"},
        {"k=v", "not an address"},
    };
    for (const auto& [header, url] : cases) {
        EXPECT_FALSE(CookieStore::parseSetCookie(header, url, 0).has_value()) << header << " from " << url;
    }
}

TEST(CookieStoreTest, SendsCookiesWhoseDomainPathAndSchemeMatch) {
    // The same site holds a host-only cookie, a dotted-domain cookie, one scoped to /mall and a
    // Secure one.
    CookieStore store;
    store.setCookie(makeCookie("host", "1", "example.com"));
    store.setCookie(makeCookie("dom", "2", ".example.com"));
    store.setCookie(makeCookie("mall", "3", ".example.com", "/mall"));
    Cookie secure = makeCookie("sec", "4", "example.com");
    secure.secure = true;
    store.setCookie(secure);

    struct Case {
        std::string url;
        std::string header;
    };
    // Longer paths come first, and cookies with equal paths keep the order they were set in.
    // Host-only cookies skip subdomains, Secure ones need https, /mall does not match /mallx, and
    // a host that merely ends in the same letters gets nothing.
    const std::vector<Case> cases = {
        {"http://example.com/", "host=1; dom=2"},
        {"https://example.com/", "host=1; dom=2; sec=4"},
        {"http://www.example.com/mall/list", "mall=3; dom=2"},
        {"http://example.com/mall", "mall=3; host=1; dom=2"},
        {"http://example.com/mallx", "host=1; dom=2"},
        {"http://badexample.com/", ""},
        {"http://other.org/mall", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.cookieHeaderForUrl(c.url), c.header) << c.url;
    }
}

TEST(CookieStoreTest, SetReplacesDeleteRemovesAndExpiredCookiesVanish) {
    CookieStore store;
    store.setCookie(makeCookie("a", "1", "example.com"));
    store.setCookie(makeCookie("b", "1", "example.com"));
    // Cookies are keyed by name, domain and path, and the domain is compared without case. This
    // call therefore replaces the first cookie in place (index 0 then holds "2"), while the next
    // call's different path makes a separate cookie.
    store.setCookie(makeCookie("a", "2", "EXAMPLE.com"));
    store.setCookie(makeCookie("a", "other path", "example.com", "/x"));
    ASSERT_EQ(store.cookies().size(), 3u);
    EXPECT_EQ(store.cookies()[0].value, "2");

    // Deletion matches on the key alone; the value passed in is not compared.
    store.deleteCookie(makeCookie("a", "ignored", "example.com"));
    std::vector<Cookie> left = store.cookies();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].name, "b");
    EXPECT_EQ(left[1].path, "/x");

    // Setting an already-expired cookie under an existing key removes the stored one and keeps
    // nothing.
    Cookie expired = makeCookie("b", "", "example.com");
    expired.expiresDate = wallNow() - 1;
    store.setCookie(expired);
    EXPECT_EQ(store.cookies().size(), 1u);

    // An expiry only a millisecond in the past still keeps a new cookie out.
    Cookie soonGone = makeCookie("c", "1", "example.com");
    soonGone.expiresDate = wallNow() - 0.001;
    store.setCookie(soonGone);
    EXPECT_EQ(store.cookies().size(), 1u);

    store.deleteAllCookies();
    EXPECT_TRUE(store.cookies().empty());
}

TEST(CookieStoreTest, ReplyCookiesFollowTheAcceptPolicy) {
    CookieStore store;
    // "bad" has no '=' and is dropped; the Domain cookie and the host-only one are kept, giving 2.
    store.setCookiesFromResponse("http://sso.example.com/login", {"sid=1; Domain=example.com", "x=2", "bad"});
    EXPECT_EQ(store.cookies().size(), 2u);

    // Max-Age=0 under the same name, domain and path removes the stored sid.
    store.setCookiesFromResponse("http://sso.example.com/login", {"sid=; Max-Age=0; Domain=example.com"});
    EXPECT_EQ(store.cookies().size(), 1u);

    // Under Never, reply cookies are ignored whatever their source.
    store.setCookieAcceptPolicy(CookieAcceptPolicy::Never);
    store.setCookiesFromResponse("http://example.com/", {"y=3"});
    EXPECT_EQ(store.cookies().size(), 1u);

    // The third argument is the main document's address. A reply from an unrelated site is
    // refused, and one from a subdomain of the main document's domain is stored.
    store.setCookieAcceptPolicy(CookieAcceptPolicy::OnlyFromMainDocumentDomain);
    store.setCookiesFromResponse("http://ads.other.org/pixel", {"track=1"}, "http://www.example.com/page");
    store.setCookiesFromResponse("http://img.example.com/a.png", {"z=4"}, "http://www.example.com/page");
    EXPECT_EQ(store.cookieHeaderForUrl("http://ads.other.org/"), "");
    EXPECT_EQ(store.cookieHeaderForUrl("http://img.example.com/"), "z=4");

    store.setCookieAcceptPolicy(CookieAcceptPolicy::Always);
    EXPECT_EQ(store.cookieAcceptPolicy(), CookieAcceptPolicy::Always);
    // Always accepts the same third-party reply that was refused before.
    store.setCookiesFromResponse("http://ads.other.org/pixel", {"track=1"}, "http://www.example.com/page");
    EXPECT_EQ(store.cookieHeaderForUrl("http://ads.other.org/"), "track=1");
}

TEST(CookieStoreTest, MergesAHandSetHeaderWithStoredCookies) {
    // The hand-set header comes first, and a stored cookie with a name already in it is dropped. A
    // trailing ';' or an empty side leaves no stray separators.
    EXPECT_EQ(CookieStore::mergeCookieHeaders("sid=manual", "sid=stored; lang=zh"), "sid=manual; lang=zh");
    EXPECT_EQ(CookieStore::mergeCookieHeaders("a=1; b=2;", "c=3"), "a=1; b=2; c=3");
    EXPECT_EQ(CookieStore::mergeCookieHeaders("", "c=3"), "c=3");
    EXPECT_EQ(CookieStore::mergeCookieHeaders("a=1", ""), "a=1");
}

/// A cookie of `name` on `domain` whose size (as the jar counts it) is `bytes`.
Cookie sized(const std::string& name, const std::string& domain, std::size_t bytes, std::string path = "/p") {
    // bytes must be at least the size of this cookie with an empty value. The value is then padded
    // with 'v' so that sizeOf on the result equals bytes.
    Cookie c = makeCookie(name, "", domain, std::move(path));
    c.value.assign(bytes - CookieStore::sizeOf(c), 'v');
    return c;
}

// True when any stored cookie has this name, whatever its domain or path.
bool holds(const CookieStore& store, const std::string& name) {
    const auto all = store.cookies();
    return std::any_of(all.begin(), all.end(), [&](const Cookie& c) { return c.name == name; });
}

TEST(CookieStoreTest, JarStaysWithinItsLimitsAndEvictsTheLeastRecentlyUsed) {
    const std::size_t perSite = CookieStore::kMaxCookiesPerSite;
    const std::size_t total = CookieStore::kMaxCookies;
    // How many cookies of the largest allowed size fit in the jar's byte limit.
    const std::size_t bigOnes = CookieStore::kMaxJarBytes / CookieStore::kMaxCookieBytes;
    // `count` cookies named prefix0.. spread over sites of `ofASite` cookies each.
    auto spread = [](CookieStore& store, const std::string& prefix, std::size_t count, std::size_t bytes,
                     std::size_t ofASite = 150) {
        for (std::size_t i = 0; i < count; ++i) {
            // Consecutive indices share a site: with ofASite 150, indices 0 to 149 go to site
            // number 0 and 150 to 299 to site number 1.
            const std::string site =
                "site" + std::to_string(i / ofASite) + ".example" + std::to_string(i / ofASite);
            store.setCookie(sized(prefix + std::to_string(i), site, bytes));
        }
    };
    // Each case fills a fresh store, then checks the cookie count and which names must and must
    // not remain.
    struct Case {
        const char* what;
        std::function<void(CookieStore&)> fill;
        std::size_t count;
        std::vector<std::string> kept;
        std::vector<std::string> gone;
    };
    // In the case that goes one past the total count, the cookie expected gone has index 5 * 150 +
    // 149. That is the last cookie spread places on site number 5, since each site gets 150
    // consecutive indices.
    const std::vector<Case> cases = {
        {"a site at its limit keeps every cookie, whatever its hosts",
         [&](CookieStore& store) {
             for (std::size_t i = 0; i < perSite; ++i) {
                 // The site's cookies are spread over a subdomain, the dotted domain and the bare
                 // host; all of them count toward one site's limit.
                 const char* host = i % 3 == 0   ? "a.example.com"
                                    : i % 3 == 1 ? ".example.com"
                                                 : "example.com";
                 store.setCookie(sized("s" + std::to_string(i), host, 40));
             }
         },
         perSite,
         {"s0", "s" + std::to_string(perSite - 1)},
         {}},
        {"one more drops that site's newest cookie never sent (a flood's tail), not one of another site",
         [&](CookieStore& store) {
             // Set first, so it is the oldest cookie in the jar, yet the flood on another site
             // must not displace it.
             store.setCookie(sized("other", "other.org", 40));
             // perSite + 1 cookies: the last one pushes the site over its limit, and the one set
             // just before it, never sent, is dropped.
             for (std::size_t i = 0; i <= perSite; ++i) {
                 store.setCookie(sized("s" + std::to_string(i), "example.com", 40));
             }
         },
         perSite + 1,
         {"other", "s0", "s" + std::to_string(perSite)},
         {"s" + std::to_string(perSite - 1)}},
        {"a cookie sent with a request counts as used; the least recently sent goes",
         [&](CookieStore& store) {
             // s0 sits on its own path, so the first request below sends every other cookie and
             // the second sends s0 alone. When "new" arrives, the test expects s1 to go and s0 to
             // stay.
             store.setCookie(sized("s0", "example.com", 40, "/only"));
             for (std::size_t i = 1; i < perSite; ++i) {
                 store.setCookie(sized("s" + std::to_string(i), "example.com", 40));
             }
             EXPECT_FALSE(store.cookieHeaderForUrl("http://example.com/p").empty());
             EXPECT_EQ(store.cookieHeaderForUrl("http://example.com/only").substr(0, 3), "s0=");
             store.setCookie(sized("new", "example.com", 40));
         },
         perSite,
         {"s0", "new", "s2"},
         {"s1"}},
        {"a site keeps no more than one Cookie header holds",
         [&](CookieStore& store) {
             // Only two largest-size cookies fit in one Cookie header. Each new cookie displaces
             // its never-sent predecessor, leaving s0 and the last one, s9.
             for (std::size_t i = 0; i < 10; ++i) {
                 store.setCookie(sized("s" + std::to_string(i), "example.com", CookieStore::kMaxCookieBytes));
             }
         },
         2,
         {"s0", "s9"},
         {"s1", "s8"}},
        {"a jar at its count keeps every cookie",
         [&](CookieStore& store) { spread(store, "c", total, 40); },
         total,
         {"c0", "c" + std::to_string(total - 1)},
         {}},
        {"one more is taken from a site holding the most, not from the small one it went to",
         [&](CookieStore& store) { spread(store, "c", total + 1, 40); },
         total,
         {"c0", "c" + std::to_string(total), "c" + std::to_string(total - 1)},
         {"c" + std::to_string(5 * 150 + 149)}},
        {"a jar at its bytes keeps every cookie",
         [&](CookieStore& store) { spread(store, "b", bigOnes, CookieStore::kMaxCookieBytes, 1); },
         bigOnes,
         {"b0"},
         {}},
        {"one more byte's worth is taken from a site holding the most",
         [&](CookieStore& store) {
             // With ofASite 1 every cookie is on its own site, so the jar sits at its byte limit
             // with one cookie per site.
             spread(store, "b", bigOnes, CookieStore::kMaxCookieBytes, 1);
             // This small cookie tips the jar over its byte limit. The test expects b9 to be
             // evicted rather than the new cookie.
             store.setCookie(sized("small", "example.com", 40));
         },
         bigOnes,
         {"b0", "small"},
         {"b9"}},
        {"a cookie of the largest size is kept, a larger one refused",
         [&](CookieStore& store) {
             // Exactly kMaxCookieBytes is kept; one byte more is refused outright.
             store.setCookie(sized("largest", "example.com", CookieStore::kMaxCookieBytes));
             store.setCookie(sized("larger", "example.com", CookieStore::kMaxCookieBytes + 1));
         },
         1,
         {"largest"},
         {"larger"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CookieStore store;
        c.fill(store);
        EXPECT_EQ(store.cookies().size(), c.count);
        for (const auto& name : c.kept) {
            EXPECT_TRUE(holds(store, name)) << name;
        }
        for (const auto& name : c.gone) {
            EXPECT_FALSE(holds(store, name)) << name;
        }
    }
}

TEST(CookieStoreTest, OversizedCookieLeavesTheOneItWouldHaveReplaced) {
    CookieStore store;
    // The oversized replacement is refused without touching the cookie with the same key, so
    // "kept" remains.
    store.setCookie(makeCookie("sid", "kept", "example.com"));
    store.setCookie(sized("sid", "example.com", CookieStore::kMaxCookieBytes + 1, "/"));
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies()[0].value, "kept");

    // The same holds for reply cookies: the name plus kMaxCookieBytes of value exceeds the
    // per-cookie limit.
    const std::string huge = "sid=" + std::string(CookieStore::kMaxCookieBytes, 'x');
    store.setCookiesFromResponse("http://example.com/", {huge});
    EXPECT_EQ(store.cookies()[0].value, "kept");
}

TEST(CookieStoreTest, CookieHeaderHoldsEveryCookieOfTheSiteWithinWhatServersTake) {
    CookieStore store;
    // perSite cookies of 200 bytes each are more than one Cookie header can carry.
    for (std::size_t i = 0; i < CookieStore::kMaxCookiesPerSite; ++i) {
        store.setCookie(sized("s" + std::to_string(i), "example.com", 200, "/"));
    }
    const std::string header = store.cookieHeaderForUrl("http://example.com/");
    // The header must be filled to within one cookie's size of kMaxCookieHeaderBytes and start
    // with the oldest cookie.
    EXPECT_LE(header.size(), CookieStore::kMaxCookieHeaderBytes);
    EXPECT_GT(header.size(), CookieStore::kMaxCookieHeaderBytes - 200) << "filled up to the limit";
    EXPECT_EQ(header.rfind("s0=", 0), 0u);
    // Every cookie the store still holds must appear in the header, and fewer than perSite remain,
    // so the site was trimmed to what fits.
    const auto kept = store.cookies();
    for (const auto& cookie : kept) {
        EXPECT_NE(header.find(cookie.name + "=" + cookie.value), std::string::npos) << cookie.name;
    }
    EXPECT_LT(kept.size(), CookieStore::kMaxCookiesPerSite) << "the site keeps what its header holds";

    // This hand-set header nearly fills the limit on its own. Merging keeps it whole at the front
    // and adds only as many stored cookies as still fit.
    const std::string manual = "mine=" + std::string(CookieStore::kMaxCookieHeaderBytes - 100, 'm');
    const std::string merged = CookieStore::mergeCookieHeaders(manual, header);
    EXPECT_EQ(merged.rfind(manual, 0), 0u) << "a hand-set header is sent whole";
    EXPECT_LE(merged.size(), CookieStore::kMaxCookieHeaderBytes);
}

TEST(CookieStoreTest, TheSessionOutlivesACookieFlood) {
    const std::string site = "http://127.0.0.1:8080";
    const std::string login = site + "/mobi/sso-login.do";
    const std::string session = "VOMOSESSION=0123456789abcdef0123456789abcdef; Path=/; HttpOnly";
    // Builds count Set-Cookie lines named prefix0, prefix1 and so on, each with a 60-character
    // value and Path=/.
    auto flood = [](std::size_t count, const std::string& prefix) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < count; ++i) {
            // Large enough that a site's cookies at its count would not fit one header.
            values.push_back(prefix + std::to_string(i) + "=" + std::string(60, 'f') + "; Path=/");
        }
        return values;
    };
    // Appends b to a copy of a, so the session can be put before or after the flood in one reply.
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The session is set before the flood, or after it, or in the same login reply as the last or
    // first line.
    enum class When { AfterLogin, BeforeLogin, BeforeItOnTheLoginReply, AfterItOnTheLoginReply };
    for (const std::size_t count : {100, 3000, 10000}) {
        // The flood comes either from the session's own site or from an unrelated one.
        for (const std::string& from : {site, std::string("http://flood.example.net")}) {
            for (const When when : {When::AfterLogin, When::BeforeLogin, When::BeforeItOnTheLoginReply,
                                    When::AfterItOnTheLoginReply}) {
                SCOPED_TRACE(std::to_string(count) + " from " + from + ", case " +
                             std::to_string(static_cast<int>(when)));
                CookieStore store;
                store.setCookieAcceptPolicy(CookieAcceptPolicy::Always);
                const auto floodHere = from == site;
                const auto cookies = flood(count, "f");
                switch (when) {
                    case When::AfterLogin:
                        store.setCookiesFromResponse(login, {session});
                        // Sending the session once marks it as used before the flood arrives.
                        store.cookieHeaderForUrl(site + "/appSuccess");
                        store.setCookiesFromResponse(from + "/flood", cookies);
                        break;
                    case When::BeforeLogin:
                        store.setCookiesFromResponse(from + "/flood", cookies);
                        // The flood's cookies are likewise sent once before the login reply.
                        store.cookieHeaderForUrl(from + "/page");
                        store.setCookiesFromResponse(login, {session});
                        break;
                    case When::BeforeItOnTheLoginReply:
                    case When::AfterItOnTheLoginReply:
                        if (!floodHere) {
                            continue;  // one reply comes from one site
                        }
                        store.setCookiesFromResponse(login, when == When::BeforeItOnTheLoginReply
                                                                ? joined(cookies, {session})
                                                                : joined({session}, cookies));
                        break;
                }
                // On each of three requests, the session cookie must be sent and the header must
                // stay within its byte limit.
                for (int request = 0; request < 3; ++request) {
                    const std::string header = store.cookieHeaderForUrl(site + "/dezi/member/info.ihtml");
                    EXPECT_NE(header.find("VOMOSESSION=0123456789abcdef0123456789abcdef"), std::string::npos)
                        << "request " << request;
                    EXPECT_LE(header.size(), CookieStore::kMaxCookieHeaderBytes);
                }
                // The flooded site holds at most perSite cookies; the one extra allows for the
                // session when the flood came from another site.
                EXPECT_LE(store.cookies().size(), CookieStore::kMaxCookiesPerSite + 1);
            }
        }
    }

    // Floods from many sites at once take the jar to its limits: the sites that flood give way.
    CookieStore store;
    store.setCookieAcceptPolicy(CookieAcceptPolicy::Always);
    store.setCookiesFromResponse(login, {session});
    store.cookieHeaderForUrl(site + "/appSuccess");
    // Forty sites each send 3000 cookies, far past the jar's total, after the session has been set
    // and sent once.
    for (int other = 0; other < 40; ++other) {
        store.setCookiesFromResponse("http://flood.example" + std::to_string(other) + ".net/",
                                     flood(3000, "g"));
    }
    EXPECT_LE(store.cookies().size(), CookieStore::kMaxCookies);
    EXPECT_NE(store.cookieHeaderForUrl(site + "/").find("VOMOSESSION="), std::string::npos);
}

}  // namespace
}  // namespace platform::net
