#include "app/Network/ThreeDESEncryption.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include "app/Network/AppConfig.h"
#include "app/Network/StringMD5.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"

namespace vomo {

namespace {

// The platform's vendor identifier is not available yet; without one the code is made from the time and
// a random number, as on a phone that reports none.
std::optional<std::string> vendorIdentifier() {
    return std::nullopt;
}

}  // namespace

std::string ThreeDESEncryption::getTavik_imei() {
    return getImeiAction();
}

std::string ThreeDESEncryption::getImeiAction() {
    platform::foundation::UserDefaults& defaults = platform::foundation::UserDefaults::standard();
    std::optional<std::string> stored = defaults.stringForKey(kImeiKey);
    if (stored.has_value() && !stored->empty()) {
        return *stored;
    }
    std::string identifier = vendorIdentifier().value_or("");
    if (identifier.empty()) {
        std::random_device device;
        identifier = getTimeStamp() + std::to_string(device() % 1000000u);
    }
    std::string code = tavik_encryptWithStr(MD5(identifier));
    defaults.setString(code, kImeiKey);
    return code;
}

std::string ThreeDESEncryption::getTimeStamp() {
    using namespace std::chrono;
    double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    return buffer;
}

std::string ThreeDESEncryption::tavik_encryptWithStr(std::string_view text) {
    return tavik_encryptWithStrKey(std::string(text) + getTimeStamp(), AppConfig::kDeviceCodeKey);
}

std::string ThreeDESEncryption::tavik_encryptWithStrKey(std::string_view text, std::string_view key) {
    std::string plain = std::string(text) + getTimeStamp();
    // Three-key triple DES takes exactly 24 key bytes; a shorter key is padded with zeros, never overread.
    unsigned char keyBytes[24] = {};
    for (std::size_t i = 0; i < sizeof keyBytes && i < key.size(); ++i) {
        keyBytes[i] = static_cast<unsigned char>(key[i]);
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    std::string cipher(plain.size() + 8, '\0');
    int written = 0;
    int finalWritten = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_des_ede3_ecb(), nullptr, keyBytes, nullptr) != 1 ||
        EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &written,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(cipher.data()) + written,
                            &finalWritten) != 1) {
        return {};
    }
    cipher.resize(static_cast<std::size_t>(written + finalWritten));
    return platform::foundation::Base64::encode(cipher);
}

}  // namespace vomo
