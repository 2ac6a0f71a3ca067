/*
 * Makes, stores and reads back the device code. getImeiAction looks in the user defaults first. On
 * a miss it hashes the vendor identifier, or a time-and-random fallback, enciphers the digest
 * through tavik_encryptWithStr and stores the Base64 result, so later calls return the same text.
 * Enciphering uses ECB triple DES through the platform cipher. Deciphering takes a separate CBC
 * path with a caller-given vector.
 */
#include "app/Network/ThreeDESEncryption.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "app/Network/AppConfig.h"
#include "app/Network/StringMD5.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/TripleDes.h"
#include "platform/foundation/UserDefaults.h"

namespace vomo {

namespace pf = platform::foundation;

std::string ThreeDESEncryption::getTavik_imei() {
    return getImeiAction();
}

std::string ThreeDESEncryption::getImeiAction() {
    pf::UserDefaults& defaults = pf::UserDefaults::standard();
    std::optional<std::string> stored = defaults.stringForKey(kImeiKey);
    // An empty stored text counts as absent, so a blank value is rebuilt rather than returned.
    if (stored.has_value() && !stored->empty()) {
        return *stored;
    }
    std::string identifier = pf::Device::current().identifierForVendor.value_or("");
    if (identifier.empty()) {
        // Example: a time text of "100" and a draw of 42 give "10042". The modulo keeps the suffix
        // to at most six digits, with no zero padding.
        identifier = getTimeStamp() + std::to_string(pf::RandomSource::next() % 1000000u);
    }
    std::string code = tavik_encryptWithStr(MD5(identifier));
    defaults.setString(code, kImeiKey);
    return code;
}

std::string ThreeDESEncryption::getTimeStamp() {
    using namespace std::chrono;
    double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    char buffer[32];
    // %.0f rounds the fractional seconds to the nearest whole second instead of truncating them.
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    return buffer;
}

std::string ThreeDESEncryption::tavik_encryptWithStr(std::string_view text) {
    // The result keeps no trace of which time was appended, so two calls on the same text in
    // different seconds give different codes.
    return tavik_encryptWithStrKey(std::string(text) + getTimeStamp(), AppConfig::kDeviceCodeKey);
}

std::string ThreeDESEncryption::tavik_encryptWithStrKey(std::string_view text, std::string_view key) {
    std::optional<std::string> cipher = pf::TripleDes::encryptEcb(std::string(text) + getTimeStamp(), key);
    // A failed encipherment yields an empty string. Stored, that empty code is treated as absent
    // and rebuilt on the next getImeiAction call.
    return cipher ? pf::Base64::encode(*cipher) : std::string();
}

std::string ThreeDESEncryption::tavik_decryptStr(std::string_view text) {
    return tavik_decryptStrKey(text, AppConfig::kDeviceCodeKey);
}

std::string ThreeDESEncryption::tavik_decryptStrKey(std::string_view text, std::string_view key) {
    return getDecryptWithStringKeyStringIvString(text, key, {});
}

std::string ThreeDESEncryption::getDecryptWithStringKeyStringIvString(std::string_view text,
                                                                      std::string_view key,
                                                                      std::string_view iv) {
    return pf::TripleDes::decryptCbcBase64(text, key, iv);
}

}  // namespace vomo
