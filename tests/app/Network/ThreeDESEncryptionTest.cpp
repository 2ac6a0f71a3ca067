/*
 * Tests the device code built by ThreeDESEncryption: a text with ten time digits appended,
 * enciphered with triple DES under AppConfig's device-code key, Base64-encoded and kept under the
 * ImeiKey user default for reuse. decipher() undoes both steps with OpenSSL so the tests can
 * inspect the plain text. The fixture resets user defaults, the device info and the random source
 * around every test, and sets a fixed vendor identifier so the digests can be predicted.
 */
#include "app/Network/ThreeDESEncryption.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <ctime>
#include <memory>

#include "app/Network/AppConfig.h"
#include "app/Network/StringMD5.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

namespace vomo {
namespace {

using platform::foundation::UserDefaults;

/// Deciphers a device code the way the back end does: Base64, then triple DES (ECB, PKCS #7) under the
/// shared key. Empty when it does not decipher.
std::string decipher(const std::string& code) {
    // The Base64 layer comes off first; only the bytes beneath are triple-DES text.
    std::string cipher = platform::foundation::Base64::decode(code);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // The buffer has room for one block more than the cipher text, so the OpenSSL calls never
    // write past it.
    std::string plain(cipher.size() + 8, '\0');
    int written = 0;
    int last = 0;
    auto* key = reinterpret_cast<const unsigned char*>(AppConfig::kDeviceCodeKey.data());
    // ECB takes no initial vector. Any failed step, including bad padding in the final call,
    // yields an empty result.
    if (EVP_DecryptInit_ex(context.get(), EVP_des_ede3_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &last) !=
            1) {
        return {};
    }
    // Trims the buffer to the bytes actually written, which drops the removed padding and the
    // spare room.
    plain.resize(static_cast<std::size_t>(written + last));
    return plain;
}

// An empty text counts as a mismatch, so a missing digit field fails the check.
bool allOf(const std::string& text, const char* alphabet) {
    return !text.empty() && text.find_first_not_of(alphabet) == std::string::npos;
}

class ThreeDESEncryptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UserDefaults::resetStandard();
        setVendorIdentifier(kVendor);
    }
    void TearDown() override {
        UserDefaults::resetStandard();
        platform::foundation::Device::reset();
        platform::foundation::RandomSource::setSource(nullptr);
    }

    static void setVendorIdentifier(std::optional<std::string> identifier) {
        platform::foundation::DeviceInfo info = platform::foundation::Device::current();
        info.identifierForVendor = std::move(identifier);
        platform::foundation::Device::setCurrent(info);
    }

    static constexpr const char* kVendor = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

    test::TempHome home;
};

TEST_F(ThreeDESEncryptionTest, FreshCodeDeciphersToADigestFollowedByTheTimeTwice) {
    long before = static_cast<long>(std::time(nullptr));
    std::string code = ThreeDESEncryption::getTavik_imei();
    long after = static_cast<long>(std::time(nullptr));

    // 76 Base64 characters ending in a single '=' hold 56 bytes, which is seven DES blocks. 52
    // plain bytes are a 32-character digest and two 10-digit times, padded up to 56.
    ASSERT_EQ(code.size(), 76u);
    EXPECT_EQ(code.back(), '=');
    EXPECT_NE(code[code.size() - 2], '=');
    std::string plain = decipher(code);
    ASSERT_EQ(plain.size(), 52u) << plain;
    EXPECT_EQ(plain.substr(0, 32), MD5(kVendor)) << plain;
    std::string first = plain.substr(32, 10);
    std::string second = plain.substr(42, 10);
    ASSERT_TRUE(allOf(first, "0123456789") && allOf(second, "0123456789")) << plain;
    // "%.0f" rounds, so a time may read one second ahead of time(), which truncates.
    EXPECT_GE(std::stol(first), before);
    EXPECT_LE(std::stol(second), after + 1);
    EXPECT_LE(std::stol(second) - std::stol(first), 1);

    // The fresh code is stored, so later calls can return it without enciphering again.
    EXPECT_EQ(UserDefaults::standard().stringForKey("ImeiKey"), code);
}

// Without a vendor identifier the digest covers the time and a random part. The source's value
// 4000000042 shows up as the two digits 42, and every second in the window is tried because the
// time read inside the call is unknown.
TEST_F(ThreeDESEncryptionTest, WithoutAVendorIdentifierTheDigestIsOfTheTimeAndARandomNumber) {
    setVendorIdentifier(std::nullopt);
    platform::foundation::RandomSource::setSource([] { return 4000000042u; });
    long before = static_cast<long>(std::time(nullptr));
    std::string plain = decipher(ThreeDESEncryption::getTavik_imei());
    long after = static_cast<long>(std::time(nullptr));
    ASSERT_EQ(plain.size(), 52u);
    bool matched = false;
    for (long t = before; t <= after + 1; ++t) {
        matched = matched || plain.substr(0, 32) == MD5(std::to_string(t) + "42");
    }
    EXPECT_TRUE(matched) << plain;
}

// A stored code is returned as it is, even after the vendor identifier changes. An empty stored
// code counts as absent, so a new one is made and stored. Resetting the defaults, as a relaunch
// would, reads the same code back.
TEST_F(ThreeDESEncryptionTest, StoredCodeIsReusedAndAnEmptyOneCountsAsAbsent) {
    UserDefaults::standard().setString("stored-code", "ImeiKey");
    EXPECT_EQ(ThreeDESEncryption::getTavik_imei(), "stored-code");
    setVendorIdentifier("00000000-0000-0000-0000-000000000000");  // not read again
    EXPECT_EQ(ThreeDESEncryption::getTavik_imei(), "stored-code");

    UserDefaults::standard().setString("", "ImeiKey");
    std::string code = ThreeDESEncryption::getTavik_imei();
    EXPECT_EQ(code.size(), 76u);
    EXPECT_EQ(UserDefaults::standard().stringForKey("ImeiKey"), code);
    // A relaunched app reads the same code back.
    UserDefaults::resetStandard();
    EXPECT_EQ(ThreeDESEncryption::getTavik_imei(), code);
}

TEST_F(ThreeDESEncryptionTest, EncipheringAppendsTheTimeAndPadsToWholeBlocks) {
    struct Case {
        std::string text;
        std::size_t cipherBytes;  // input + 10 time digits, padded up, a full block more when already whole
    };
    // With ten digits added: "" gives 10 bytes and pads to 16. "abcdef" gives exactly 16 and gains
    // a full block, 24. 14 letters give 24 and pad to 32. The two Chinese characters are 6 UTF-8
    // bytes, so 16, then 24.
    const std::vector<Case> cases = {{"", 16}, {"abcdef", 24}, {"abcdefghijklmn", 32}, {"海口", 24}};
    for (const Case& c : cases) {
        std::string code = ThreeDESEncryption::tavik_encryptWithStrKey(c.text, AppConfig::kDeviceCodeKey);
        EXPECT_EQ(platform::foundation::Base64::decode(code).size(), c.cipherBytes) << c.text;
        std::string plain = decipher(code);
        ASSERT_EQ(plain.size(), c.text.size() + 10) << c.text;
        EXPECT_EQ(plain.substr(0, c.text.size()), c.text);
        EXPECT_TRUE(allOf(plain.substr(c.text.size()), "0123456789"));
    }
}

}  // namespace
}  // namespace vomo
