/*
 * Tests AppUrl::parse, which splits an address into scheme, host, path and percent-decoded query
 * pairs kept in order. Also tests toString, whose escaping lets a built address parse back to the
 * same values.
 */
#include "platform/services/AppUrl.h"

#include <gtest/gtest.h>

namespace platform::services {
namespace {

TEST(AppUrlTest, ParsesSchemeHostPathAndUnescapedQuery) {
    struct Case {
        const char* text;
        bool valid;
        std::string scheme, host, path;
        std::vector<std::pair<std::string, std::string>> query;
    };
    // Empty pieces between "&&" are skipped, and a key without "=" gets an empty value. Malformed
    // escapes such as "%zz" or a trailing "%4" are kept as written. Text with no "://" or with an
    // empty scheme does not parse.
    const Case cases[] = {
        {"vomoapp://safepay/?resultStatus=9000&memo=%E5%8F%96%E6%B6%88",
         true,
         "vomoapp",
         "safepay",
         "/",
         {{"resultStatus", "9000"}, {"memo", "取消"}}},
        {"wx1://pay?ret=-2&&flag", true, "wx1", "pay", "", {{"ret", "-2"}, {"flag", ""}}},
        {"app://host/a/b", true, "app", "host", "/a/b", {}},
        {"app://h?bad=%zz%4", true, "app", "h", "", {{"bad", "%zz%4"}}},
        {"no scheme here", false, "", "", "", {}},
        {"://host", false, "", "", "", {}},
    };
    for (const auto& c : cases) {
        auto url = AppUrl::parse(c.text);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        if (!url) {
            continue;
        }
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->path, c.path) << c.text;
        EXPECT_EQ(url->query, c.query) << c.text;
    }
}

TEST(AppUrlTest, BuiltAddressesReadBackTheSameValues) {
    // The memo holds "&", "=", "?", a space, "%", "/" and non-ASCII text, so toString has to
    // escape each of them for the round trip to hold.
    AppUrl url{"vomoapp", "safepay", "/", {{"memo", "a&b=c?d e%/取消"}, {"result", ""}}};
    auto back = AppUrl::parse(url.toString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->query, url.query);
    EXPECT_EQ(back->value("memo"), "a&b=c?d e%/取消");
    // value gives an empty result for a key that is absent.
    EXPECT_FALSE(back->value("missing"));
}

}  // namespace
}  // namespace platform::services
