/*
 * Tests UrlSyntax: whether a URL's characters may be sent as they stand, how scheme, host and path
 * are split out, and which error checkForSending gives for an address it will not send.
 */
#include "platform/net/UrlSyntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/UrlError.h"

namespace platform::net {
namespace {

TEST(UrlSyntaxTest, TellsAddressesThatCanBeSentFromThoseThatCannot) {
    struct Case {
        std::string url;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"http://a.b/deziMall/x.ihtml?data=%7B%22k%22%3A1%7D&tavikCode=abc", true},
        {"https://a.b/p;q=1/!$&'()*+,=:@~-._?x=[1]#frag", true},
        {"http://a.b//dezi/double/slash", true},
        {"http://a.b/a b", false},
        {"http://a.b/\xE4\xB8\x8A\xE6\xB5\xB7", false},
        {"http://a.b/\"q\"", false},
        {"http://a.b/<q>", false},
        {"http://a.b/a\\b", false},
        {"http://a.b/a^b", false},
        {"http://a.b/a`b", false},
        {"http://a.b/{a}", false},
        {"http://a.b/a|b", false},
        {"http://a.b/a\tb", false},
        {"http://a.b/50%", false},
        {"http://a.b/%4", false},
        {"http://a.b/%g0", false},
        {"http://a.b/#one#two", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlSyntax::isValid(c.url), c.valid) << c.url;
    }
}

TEST(UrlSyntaxTest, SplitsSchemeHostAndPath) {
    struct Case {
        std::string url;
        std::string scheme;
        std::string host;
        std::string path;
    };
    // Scheme and host come back lowercased, with port and user info dropped; an IPv6 host keeps
    // its brackets, and a missing path is "/"; without a scheme (a relative path, or one starting
    // with a digit), scheme and host are empty and the path is still "/".
    const std::vector<Case> cases = {
        {"HTTP://Shop.Example.COM:8080/a/b?c=d#e", "http", "shop.example.com", "/a/b"},
        {"https://user:pw@example.com", "https", "example.com", "/"},
        {"http://127.0.0.1:99?x=1", "http", "127.0.0.1", "/"},
        {"http://[::1]:80/p", "http", "[::1]", "/p"},
        {"http://a.b//x/", "http", "a.b", "//x/"},
        {"/relative", "", "", "/"},
        {"1http://a", "", "", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlSyntax::scheme(c.url), c.scheme);
        EXPECT_EQ(UrlSyntax::host(c.url), c.host);
        EXPECT_EQ(UrlSyntax::path(c.url), c.path);
    }
}

// No error for a sendable http or https address; a scheme other than those is unsupported, while a
// missing host, a missing scheme or a bad character makes a bad URL.
TEST(UrlSyntaxTest, SendingNeedsAValidHttpAddressWithAHost) {
    EXPECT_FALSE(UrlSyntax::checkForSending("http://a.b/x").has_value());
    EXPECT_FALSE(UrlSyntax::checkForSending("https://a.b").has_value());
    EXPECT_EQ(UrlSyntax::checkForSending("mailto:x@a.b")->code, kUrlErrorUnsupportedURL);
    EXPECT_EQ(UrlSyntax::checkForSending("http://")->code, kUrlErrorBadURL);
    EXPECT_EQ(UrlSyntax::checkForSending("a.b/x")->code, kUrlErrorBadURL);
    EXPECT_EQ(UrlSyntax::checkForSending("http://a.b/ x")->code, kUrlErrorBadURL);
}

}  // namespace
}  // namespace platform::net
