/*
 * Table-driven tests of `Base64` encoding and decoding: round trips that cover each padding length
 * and non-text bytes, line breaking at a chosen length, and how leniently the decoder reads
 * damaged or foreign input.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::foundation::Base64;

TEST(Base64Test, EncodeAndDecodeRoundTrip) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
    }
}

// A break goes after the first four-character group that brings the line to the length or past it.
// For length 6, "Zm9v" reaches 4, which is short, and "YmFy" reaches 8, so the break falls after 8
// characters. Length 0 means no breaks, and length 16 equals the whole text, so no trailing
// newline is added.
TEST(Base64Test, LineBreaksAfterTheGroupThatReachesTheLength) {
    const std::string bytes = "foobarfoobar";  // "Zm9vYmFyZm9vYmFy"
    struct Case {
        std::size_t lineLength;
        const char* text;
    };
    const Case cases[] = {
        {0, "Zm9vYmFyZm9vYmFy"},   {4, "Zm9v\nYmFy\nZm9v\nYmFy"}, {6, "Zm9vYmFy\nZm9vYmFy"},
        {8, "Zm9vYmFy\nZm9vYmFy"}, {16, "Zm9vYmFyZm9vYmFy"},      {64, "Zm9vYmFyZm9vYmFy"},
    };
    for (const auto& c : cases) {
        const std::string text = Base64::encode(bytes, c.lineLength);
        EXPECT_EQ(text, c.text) << c.lineLength;
        EXPECT_EQ(Base64::decode(text), bytes) << c.lineLength;
    }
}

// Carriage returns, newlines and spaces are skipped. Decoding ends at the first '=', so "Zm8=Zm9v"
// gives only "fo" and a leading '=' gives nothing. Unpadded "Zg" still yields a byte, but a lone
// "Z" holds only six bits, which is not a whole byte.
TEST(Base64Test, DecodeSkipsForeignCharactersAndStopsAtPadding) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Zm9v\r\nYm Fy", "foobar"}, {"Zm8=Zm9v", "fo"}, {"Zg", "f"}, {"Z", ""}, {"!!**", ""}, {"=Zm9v", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
    }
}

}  // namespace
