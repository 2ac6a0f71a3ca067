/*
 * Tests how TextDecoding reads the media type and charset from a Content-Type header, and how it
 * decodes a body to UTF-8 text. A body that cannot be decoded in full gives no text at all, never
 * a partial one.
 */
#include "platform/net/TextDecoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::net {
namespace {

TEST(TextDecodingTest, ReadsMediaTypeAndCharsetFromContentType) {
    struct Case {
        std::string contentType;
        std::string mime;
        std::string charset;
    };
    // The media type and charset come back lowercased, with quotes and spaces around the charset
    // dropped and other parameters before it skipped; with no charset parameter, or no header at
    // all, the charset is empty.
    const std::vector<Case> cases = {
        {"text/html; charset=GBK", "text/html", "gbk"},
        {"Text/HTML;Charset=\"UTF-8\"", "text/html", "utf-8"},
        {"application/json; boundary=x; charset = gb2312 ", "application/json", "gb2312"},
        {"text/plain", "text/plain", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        EXPECT_EQ(TextDecoding::mimeType(c.contentType), c.mime);
        EXPECT_EQ(TextDecoding::charset(c.contentType), c.charset);
    }
}

TEST(TextDecodingTest, DecodesOrGivesNothing) {
    struct Case {
        std::string name;
        std::string body;
        std::string contentType;
        // The expected UTF-8 text, or nullopt where decoding must fail.
        std::optional<std::string> text;
    };
    // An unrecognised charset falls back to UTF-8, so "ok" still decodes but a byte that is not
    // UTF-8 does not; an empty body gives nullopt rather than an empty string, and a body cut
    // inside a character fails in GBK as in UTF-8.
    const std::vector<Case> cases = {
        {"gb2312", "\xC9\xCF\xBA\xA3", "text/html; charset=gb2312", "上海"},
        {"big5", "\xA4\xA4", "text/html; charset=big5", "中"},
        {"utf-16 with bom", std::string("\xFF\xFE\x41\x00", 4), "text/plain; charset=utf-16", "A"},
        {"unknown charset read as utf-8", "ok", "text/plain; charset=x-nonsense", "ok"},
        {"unknown charset, bytes not utf-8", "\xFF", "text/plain; charset=x-nonsense", std::nullopt},
        {"truncated multibyte", "\xE4\xB8", "text/plain", std::nullopt},
        {"overlong encoding", "\xC0\xAF", "text/plain", std::nullopt},
        {"surrogate", "\xED\xA0\x80", "text/plain", std::nullopt},
        {"four-byte", "\xF0\x9F\x98\x80", "text/plain", "\xF0\x9F\x98\x80"},
        {"truncated gbk", "\xC9\xCF\xBA", "text/plain; charset=gbk", std::nullopt},
        {"empty", "", "text/plain", std::nullopt},
        // Past runs of ASCII longer than eight bytes, where the check takes eight bytes at a time.
        {"multibyte after a long ascii run", "{\"city\":\"上海\",\"code\":\"021\"}", "application/json",
         "{\"city\":\"上海\",\"code\":\"021\"}"},
        {"stray byte after eight ascii", "abcdefgh\xFFijklmnop", "text/plain", std::nullopt},
        {"stray byte as the last of sixteen", "abcdefghijklmno\x80", "text/plain", std::nullopt},
        {"truncated multibyte after a long run", "abcdefghijklmnopq\xE4\xB8", "text/plain", std::nullopt},
        {"overlong after a long run", "abcdefghijk\xC0\xAF", "text/plain", std::nullopt},
        // Three-byte characters: the ends of the range, the surrogates' lead and a missing last byte.
        {"three-byte range", "\xE1\x80\x80\xEC\xBF\xBF\xEE\x80\x80\xEF\xBF\xBF", "text/plain",
         "\xE1\x80\x80\xEC\xBF\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        {"surrogate after chinese", "上海\xED\xBF\xBF", "text/plain", std::nullopt},
        {"three-byte cut short", "上海\xE4\xB8", "text/plain", std::nullopt},
        {"three-byte with a bad last byte", "上\xE4\xB8\x41", "text/plain", std::nullopt},
    };
    // Each case names itself in the failure message, so a failing one is told apart without a
    // trace.
    for (const Case& c : cases) {
        EXPECT_EQ(TextDecoding::decode(c.body, c.contentType), c.text) << c.name;
    }
}

}  // namespace
}  // namespace platform::net
