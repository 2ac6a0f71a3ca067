#pragma once

#include <string>
#include <string_view>

namespace vomo {

/// The device code: a per-install code the back end wants with every request that spends money or
/// coupons ("tavikCode"). It is made once from the phone's vendor identifier and the time, enciphered with
/// triple DES under the key shared with the back end, and kept in the user defaults under "ImeiKey".
class ThreeDESEncryption {
  public:
    /// The user-defaults key of the stored code.
    static constexpr const char* kImeiKey = "ImeiKey";

    /// The device code (the stored one, or a new one made and stored now).
    static std::string getTavik_imei();
    /// The stored code when it is a non-empty text; otherwise makes one from the MD5 of the vendor
    /// identifier (or of the time and a random number when there is none), stores and returns it.
    static std::string getImeiAction();
    /// The current time in whole seconds since 1970 ("%.0f").
    static std::string getTimeStamp();
    /// Appends the time to `text` and enciphers it with the shared key (which appends the time again).
    static std::string tavik_encryptWithStr(std::string_view text);
    /// Appends the time to `text` and returns the Base64 text of its triple-DES (ECB, PKCS #7) ciphertext
    /// under the 24 bytes of `key`.
    static std::string tavik_encryptWithStrKey(std::string_view text, std::string_view key);

    /// Deciphering (triple DES in CBC mode, Base64 input) under the shared key and a zero vector. It does
    /// not undo the ECB enciphering above; nothing in the app needs to undo a device code.
    static std::string tavik_decryptStr(std::string_view text);
    static std::string tavik_decryptStrKey(std::string_view text, std::string_view key);
    /// The plaintext, or one of the cipher's failure texts ("PARAM ERROR", "ALIGNMENT", "DECODE ERROR", ...).
    static std::string getDecryptWithStringKeyStringIvString(std::string_view text, std::string_view key,
                                                             std::string_view iv);
};

}  // namespace vomo
