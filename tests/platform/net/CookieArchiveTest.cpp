/*
 * Tests cover CookieArchive, which turns a list of cookies into bytes and back. archive keeps
 * every field. unarchive returns nothing for bytes it cannot read as a whole, but skips or
 * defaults individual entries that are malformed.
 */
#include "platform/net/CookieArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::net {
namespace {

TEST(CookieArchiveTest, RoundTripsEveryField) {
    Cookie session;
    session.name = "JSESSIONID";
    session.value = "a b;c=d 中";
    session.domain = ".sso.example.com";
    session.path = "/cas";
    session.secure = true;
    session.httpOnly = true;
    Cookie lasting;
    lasting.name = "remember";
    lasting.value = "";
    lasting.domain = "example.com";
    // A fractional expiry must survive the round trip exactly, as the whole-list comparison
    // checks.
    lasting.expiresDate = 1893456000.5;

    std::vector<Cookie> cookies = {session, lasting};
    auto back = CookieArchive::unarchive(CookieArchive::archive(cookies));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, cookies);

    // An empty list archives to bytes that unarchive reads as an empty list, which is distinct
    // from failure.
    auto empty = CookieArchive::unarchive(CookieArchive::archive({}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(CookieArchiveTest, UnreadableBytesGiveNothingAndOddEntriesAreSkipped) {
    // Empty or non-JSON bytes, a top-level array, a version other than 1 or no version, a cookies
    // field that is not an array, and truncated text all fail the whole read.
    for (const std::string bytes :
         {"", "not json", "[]", "{\"version\":2,\"cookies\":[]}", "{\"cookies\":[]}",
          "{\"version\":1,\"cookies\":{}}", "{\"version\":1,\"cookies\":[{\"name\""}) {
        EXPECT_FALSE(CookieArchive::unarchive(bytes).has_value()) << bytes;
    }
    // Of the three entries only k survives: the number is not an object and the empty name is
    // rejected. Fields of the wrong type fall back to defaults, so value becomes empty and secure
    // false, and the missing path becomes /.
    auto partial = CookieArchive::unarchive(
        R"({"version":1,"cookies":[1,{"name":"","domain":"a.b"},{"name":"k","domain":"a.b","value":7,"secure":"yes"}]})");
    ASSERT_TRUE(partial.has_value());
    ASSERT_EQ(partial->size(), 1u);
    EXPECT_EQ((*partial)[0].name, "k");
    EXPECT_EQ((*partial)[0].value, "");
    EXPECT_EQ((*partial)[0].path, "/");
    EXPECT_FALSE((*partial)[0].secure);
}

TEST(CookieArchiveTest, BytesThatAreNotUtf8StillArchive) {
    Cookie odd;
    odd.name = "k";
    odd.value = "caf\xE9";
    odd.domain = "a.b";
    auto back = CookieArchive::unarchive(CookieArchive::archive({odd}));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].name, "k");
    // The lone 0xE9 byte is not valid UTF-8 and comes back as the replacement character U+FFFD,
    // while the valid bytes before it are kept.
    EXPECT_EQ((*back)[0].value, "caf\xEF\xBF\xBD");
}

}  // namespace
}  // namespace platform::net
