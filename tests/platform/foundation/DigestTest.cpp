/*
 * Checks Digest's MD5 and SHA-1 hex helpers against fixed vectors and against OpenSSL's EVP
 * interface. md5HexUpper must equal md5Hex with its letters upper-cased. The second test compares
 * every input length from 0 to 300 bytes, so every block and padding case is covered.
 */
#include "platform/foundation/Digest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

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
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", nullptr},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", nullptr},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f",
         nullptr},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a", nullptr},
        // MD5 stops at the first zero byte; SHA-1 covers every byte.
        {std::string("ab\0c", 4), "187ef4436122d1cc2f40dc2b92f0eba0", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::md5Hex(c.text), c.md5);
        // The upper-case expectation is derived from the lower-case one, so a single table checks
        // both helpers.
        std::string upper = c.md5;
        for (char& ch : upper) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(Digest::md5HexUpper(c.text), upper);
        // Rows with nullptr have no SHA-1 value and check MD5 only.
        if (c.sha1 != nullptr) {
            EXPECT_EQ(Digest::sha1Hex(c.text), c.sha1);
        }
    }
    // Both strings start with "ab" but differ in length, so equal SHA-1s would mean sha1Hex
    // stopped at the zero byte.
    EXPECT_NE(Digest::sha1Hex(std::string("ab\0c", 4)), Digest::sha1Hex("ab"));
}

// MD5 is computed here: every length around the block and padding boundaries agrees with libcrypto's.
TEST(DigestTest, Md5AgreesWithLibcryptoAtEveryLength) {
    std::string text;
    for (std::size_t length = 0; length <= 300; ++length) {
        unsigned char expected[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // Reference digest from libcrypto over the same bytes. EVP_Digest returns 1 on success and
        // sets size to the digest length, 16 for MD5.
        ASSERT_EQ(EVP_Digest(text.data(), text.size(), expected, &size, EVP_md5(), nullptr), 1);
        std::string hex;
        for (unsigned int i = 0; i < size; ++i) {
            static const char* const kDigits = "0123456789abcdef";
            // High nibble first, then low, in lower-case, to match md5Hex's output.
            hex.push_back(kDigits[expected[i] >> 4]);
            hex.push_back(kDigits[expected[i] & 0xF]);
        }
        EXPECT_EQ(Digest::md5Hex(text), hex) << length;
        // Appended after the comparison, so step n hashes exactly n bytes, starting from empty.
        // Each byte is 0x80 plus 0 to 126, so every input byte has its high bit set.
        text.push_back(static_cast<char>(0x80 + (length * 37) % 127));
    }
}

}  // namespace
