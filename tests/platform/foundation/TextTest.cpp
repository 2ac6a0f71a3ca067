/*
 * Tests pin the text helpers: two percent-escaping sets that work on UTF-8 bytes with uppercase
 * hex, counting UTF-16 units in UTF-8 text, Unicode and ASCII trimming, ASCII-only case changes
 * and comparisons, a case-insensitive search and a literal replace-all.
 */
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform::foundation;

TEST(TextTest, PercentEscapeKeepsTheRequestLayersSet) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // The first case lists what the loose set keeps: unreserved characters, sub-delimiters and the
    // separators / : ? @. So k=v&w=x y keeps its structure and only the space becomes %20. Every
    // other byte, including an embedded NUL and each byte of a multi-byte character, becomes %XX.
    const Case cases[] = {
        {"AZaz09-._~!$&'()*+,/:;=?@", "AZaz09-._~!$&'()*+,/:;=?@"},
        {"a b", "a%20b"},
        {"\"{}%#\\[]|^`<>", "%22%7B%7D%25%23%5C%5B%5D%7C%5E%60%3C%3E"},
        {"上海", "%E4%B8%8A%E6%B5%B7"},
        {"k=v&w=x y", "k=v&w=x%20y"},
        {"", ""},
        {std::string("a\0b", 3), "a%00b"},
        {"\n", "%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEscape(c.text), c.expected) << c.text;
    }
    // Escaping twice escapes the percent signs of the first pass.
    EXPECT_EQ(percentEscape(percentEscape("a b")), "a%2520b");
}

TEST(TextTest, StrictEscapeKeepsOnlyUnreserved) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only letters, digits and -._~ survive, so separators such as & = / ? are escaped as well.
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a&b=c", "a%26b%3Dc"},
        {"/?:@!$'()*+,;", "%2F%3F%3A%40%21%24%27%28%29%2A%2B%2C%3B"},
        {"咖啡 1", "%E5%92%96%E5%95%A1%201"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEscapeStrict(c.text), c.expected) << c.text;
    }
}

TEST(TextTest, Utf16Length) {
    struct Case {
        std::string text;
        std::size_t expected;
    };
    // Characters beyond U+FFFF count as two units, like a surrogate pair, so a😀b is 4.
    const Case cases[] = {
        {"", 0},
        {"13800138000", 11},
        {"上海市浦东新区", 7},
        {"é", 1},
        {"😀", 2},
        {"a😀b", 4},
        {"\xFF\xFE", 2},      // malformed bytes count one each
        {"\xE4\xB8", 2},      // a sequence cut short
        {"\xED\xA0\x80", 3},  // an encoded surrogate is malformed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16Length(c.text), c.expected) << c.text;
    }
}

TEST(TextTest, TrimsUnicodeWhitespaceAndNewlines) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Trimming removes Unicode white space at both ends, including U+3000, U+00A0 and U+2028, but
    // leaves white space between other characters untouched.
    const Case cases[] = {
        {"  abc  ", "abc"},         {"\t\r\nabc\n", "abc"}, {"\u3000张三\u3000", "张三"},
        {"\u00A0a b\u2028", "a b"}, {"\u3000 \n", ""},      {"", ""},
        {"a\u3000b", "a\u3000b"},   {"x\u200B", "x\u200B"},  // a zero-width space is not white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimWhitespaceAndNewlines(c.text), c.expected) << c.text;
    }
}

TEST(TextTest, ProtocolTextsTrimAndCompareInAscii) {
    // ASCII trimming also removes vertical tab and form feed.
    EXPECT_EQ(trimAsciiWhitespace(" \t\r\n text/html; \v\f"), "text/html;");
    EXPECT_EQ(trimAsciiWhitespace("\u3000a\u3000"), "\u3000a\u3000");  // only ASCII white space goes
    EXPECT_EQ(trimAsciiWhitespace("  "), "");
    // Only A-Z change; the bytes of non-ASCII letters pass through untouched, which is why Ä and ä
    // compare unequal.
    EXPECT_EQ(asciiLowercase("UTF-8 Ä GBK"), "utf-8 Ä gbk");
    EXPECT_TRUE(equalsIgnoringAsciiCase("Set-Cookie", "set-COOKIE"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("Ä", "ä"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("host", "hosts"));
}

TEST(TextTest, ContainsIgnoringCase) {
    struct Case {
        const char* haystack;
        const char* needle;
        bool expected;
    };
    // Matching folds case beyond ASCII, so ÉCOLE contains école. An empty needle never matches,
    // even inside a non-empty haystack.
    const Case cases[] = {
        {"http://x/ROOT/y", "root", true},
        {"Root", "rOOt", true},
        {"浦东县级行政单位", "县级行政单位", true},
        {"ÉCOLE", "école", true},
        {"abc", "", false},
        {"", "a", false},
        {"ab", "abc", false},
        {"https://a", "http://", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsCaseInsensitive(c.haystack, c.needle), c.expected)
            << c.haystack << " / " << c.needle;
    }
}

TEST(TextTest, ReplaceAll) {
    EXPECT_EQ(replaceAll("a&nbsp;b&nbsp;&nbsp;", "&nbsp;", ""), "ab");
    EXPECT_EQ(replaceAll("iPhone OS", " ", ""), "iPhoneOS");
    // Replacements are not searched again, so each of the three a's becomes aa once, giving six.
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
}

}  // namespace
