#include "platform/foundation/Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::foundation::Digest;

TEST(DigestTest, KnownDigests) {
    struct Case {
        std::string text;
        const char* md5;
        const char* sha1;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3"},
        // MD5 stops at the first zero byte; SHA-1 covers every byte.
        {std::string("ab\0c", 4), "187ef4436122d1cc2f40dc2b92f0eba0", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::md5Hex(c.text), c.md5);
        std::string upper = c.md5;
        for (char& ch : upper) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(Digest::md5HexUpper(c.text), upper);
        if (c.sha1 != nullptr) {
            EXPECT_EQ(Digest::sha1Hex(c.text), c.sha1);
        }
    }
    EXPECT_NE(Digest::sha1Hex(std::string("ab\0c", 4)), Digest::sha1Hex("ab"));
}

}  // namespace
