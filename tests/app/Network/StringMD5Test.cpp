/*
 * Checks that MD5 returns a lower-case hexadecimal digest and stops at the first zero byte, so a
 * string with an embedded zero hashes like its prefix.
 */
#include "app/Network/StringMD5.h"

#include <gtest/gtest.h>

namespace vomo {
namespace {

TEST(StringMD5Test, LowerCaseHexDigestOfTheBytesUpToTheFirstZero) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string("a\0bc", 4), "0cc175b9c0f1b6a831c399e269772661"},  // the digest of "a"
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "c199e4f4eed5309b824eca68fd918c78"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(MD5(text), digest) << text;
    }
}

}  // namespace
}  // namespace vomo
