#include "platform/net/CookieStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {
namespace {

double wallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Cookie makeCookie(std::string name, std::string value, std::string domain, std::string path = "/") {
    Cookie c;
    c.name = std::move(name);
    c.value = std::move(value);
    c.domain = std::move(domain);
    c.path = std::move(path);
    return c;
}

TEST(CookieStoreTest, ParsesSetCookieAttributes) {
    const double now = 1'000'000;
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

    auto hostOnly = CookieStore::parseSetCookie("k=v", "http://Example.com/a/b/page.html", now);
    ASSERT_TRUE(hostOnly.has_value());
    EXPECT_EQ(hostOnly->domain, "example.com");
    EXPECT_EQ(hostOnly->path, "/a/b");
    EXPECT_FALSE(hostOnly->expiresDate.has_value());
    EXPECT_FALSE(hostOnly->secure);

    auto maxAge = CookieStore::parseSetCookie("k=v; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT",
                                              "http://example.com/", now);
    ASSERT_TRUE(maxAge.has_value());
    EXPECT_EQ(maxAge->expiresDate, std::optional<double>(now + 60));
}

TEST(CookieStoreTest, RefusesCookiesItMustNotKeep) {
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
    store.setCookie(makeCookie("a", "2", "EXAMPLE.com"));
    store.setCookie(makeCookie("a", "other path", "example.com", "/x"));
    ASSERT_EQ(store.cookies().size(), 3u);
    EXPECT_EQ(store.cookies()[0].value, "2");

    store.deleteCookie(makeCookie("a", "ignored", "example.com"));
    std::vector<Cookie> left = store.cookies();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].name, "b");
    EXPECT_EQ(left[1].path, "/x");

    Cookie expired = makeCookie("b", "", "example.com");
    expired.expiresDate = wallNow() - 1;
    store.setCookie(expired);
    EXPECT_EQ(store.cookies().size(), 1u);

    Cookie soonGone = makeCookie("c", "1", "example.com");
    soonGone.expiresDate = wallNow() - 0.001;
    store.setCookie(soonGone);
    EXPECT_EQ(store.cookies().size(), 1u);

    store.deleteAllCookies();
    EXPECT_TRUE(store.cookies().empty());
}

TEST(CookieStoreTest, ReplyCookiesFollowTheAcceptPolicy) {
    CookieStore store;
    store.setCookiesFromResponse("http://sso.example.com/login", {"sid=1; Domain=example.com", "x=2", "bad"});
    EXPECT_EQ(store.cookies().size(), 2u);

    store.setCookiesFromResponse("http://sso.example.com/login", {"sid=; Max-Age=0; Domain=example.com"});
    EXPECT_EQ(store.cookies().size(), 1u);

    store.setCookieAcceptPolicy(CookieAcceptPolicy::Never);
    store.setCookiesFromResponse("http://example.com/", {"y=3"});
    EXPECT_EQ(store.cookies().size(), 1u);

    store.setCookieAcceptPolicy(CookieAcceptPolicy::OnlyFromMainDocumentDomain);
    store.setCookiesFromResponse("http://ads.other.org/pixel", {"track=1"}, "http://www.example.com/page");
    store.setCookiesFromResponse("http://img.example.com/a.png", {"z=4"}, "http://www.example.com/page");
    EXPECT_EQ(store.cookieHeaderForUrl("http://ads.other.org/"), "");
    EXPECT_EQ(store.cookieHeaderForUrl("http://img.example.com/"), "z=4");

    store.setCookieAcceptPolicy(CookieAcceptPolicy::Always);
    EXPECT_EQ(store.cookieAcceptPolicy(), CookieAcceptPolicy::Always);
    store.setCookiesFromResponse("http://ads.other.org/pixel", {"track=1"}, "http://www.example.com/page");
    EXPECT_EQ(store.cookieHeaderForUrl("http://ads.other.org/"), "track=1");
}

TEST(CookieStoreTest, MergesAHandSetHeaderWithStoredCookies) {
    EXPECT_EQ(CookieStore::mergeCookieHeaders("sid=manual", "sid=stored; lang=zh"), "sid=manual; lang=zh");
    EXPECT_EQ(CookieStore::mergeCookieHeaders("a=1; b=2;", "c=3"), "a=1; b=2; c=3");
    EXPECT_EQ(CookieStore::mergeCookieHeaders("", "c=3"), "c=3");
    EXPECT_EQ(CookieStore::mergeCookieHeaders("a=1", ""), "a=1");
}

}  // namespace
}  // namespace platform::net
