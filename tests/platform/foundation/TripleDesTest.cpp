/*
 * Tests check TripleDes. encryptEcb pads and encrypts with a 24-byte key and returns nothing for
 * any other key length. decryptCbcBase64 takes Base64 ciphertext, a key and an eight-byte or empty
 * vector, and returns either the UTF-8 plaintext or one of the fixed error texts.
 */
#include "platform/foundation/TripleDes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Base64.h"

namespace {

using platform::foundation::Base64;
using platform::foundation::TripleDes;

// Exactly 24 bytes, the only length encryptEcb accepts in these tests.
constexpr const char* kKey = "abcdefghijklmnopqrstuvwx";

TEST(TripleDesTest, EcbEncryptMatchesKnownCiphertexts) {
    // Expected values made with `openssl enc -des-ede3 -K <hex of kKey> -nosalt | base64`.
    struct Case {
        const char* plaintext;
        const char* base64;
    };
    // Empty plaintext still encrypts to one full block, since padding is always added.
    const Case cases[] = {
        {"hello", "3aFtf0HwY6A="},
        {"12345678", "4LnnIGzHsCQVQI1v4VgFow=="},  // a whole block gains a full block of padding
        {"", "FUCNb+FYBaM="},
    };
    for (const auto& c : cases) {
        auto cipher = TripleDes::encryptEcb(c.plaintext, kKey);
        ASSERT_TRUE(cipher) << c.plaintext;
        EXPECT_EQ(Base64::encode(*cipher), c.base64) << c.plaintext;
    }
}

TEST(TripleDesTest, EcbCiphertextLengthAndKeyCheck) {
    // The device code: 52 bytes pad to 56, whose Base64 text has 76 characters.
    auto cipher = TripleDes::encryptEcb(std::string(52, 'a'), kKey);
    ASSERT_TRUE(cipher);
    // 56 bytes form 19 Base64 groups of four characters, the last one padded, giving 76.
    EXPECT_EQ(cipher->size(), 56u);
    EXPECT_EQ(Base64::encode(*cipher).size(), 76u);
    // A 9-byte key and a 25-byte key both fail, so the length must be exactly 24.
    EXPECT_FALSE(TripleDes::encryptEcb("x", "short key"));
    EXPECT_FALSE(TripleDes::encryptEcb("x", std::string(25, 'k')));
}

TEST(TripleDesTest, CbcDecryptAndItsErrorTexts) {
    struct Case {
        const char* name;
        std::string base64;
        std::string key;
        std::string iv;
        std::string expected;
    };
    // An empty vector acts as a zero vector, and Base64 with line breaks still decodes. Eight
    // Base64 characters give six bytes, not a whole block, hence ALIGNMENT. A wrong key, plaintext
    // that is not UTF-8 and empty input with no padding block all give DECODE ERROR.
    const Case cases[] = {
        {"zero vector", "Bzxk85HdAvk=", kKey, "", "上海"},
        {"given vector", "DZEJLVxVTqEz2VAhot+Sog==", kKey, "12345678", "plain text!"},
        {"line breaks in the input", "DZEJLVxVTqEz\n2VAhot+Sog==", kKey, "12345678", "plain text!"},
        {"empty input has no padding block", "", kKey, "", "DECODE ERROR"},
        {"short key", "Bzxk85HdAvk=", "abc", "", "PARAM ERROR"},
        {"short vector", "Bzxk85HdAvk=", kKey, "1234", "PARAM ERROR"},
        {"partial block", "Bzxk85Hd", kKey, "", "ALIGNMENT"},
        {"wrong key", "Bzxk85HdAvk=", "xbcdefghijklmnopqrstuvwx", "", "DECODE ERROR"},
        {"not UTF-8", "i7C3peWYpBQ=", kKey, "", "DECODE ERROR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TripleDes::decryptCbcBase64(c.base64, c.key, c.iv), c.expected) << c.name;
    }
}

}  // namespace
