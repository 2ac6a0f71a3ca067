#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

/// Three-key triple DES (EDE) with PKCS #7 padding, over bytes in std::string (OpenSSL libcrypto).
class TripleDes {
  public:
    /// Enciphers in ECB mode under the 24 bytes of `key`. The ciphertext is the plaintext length rounded
    /// up to the next multiple of 8, a full block more when it already is one. Nil when the key is not 24
    /// bytes long or the cipher fails.
    static std::optional<std::string> encryptEcb(std::string_view plaintext, std::string_view key);

    /// Base64-decodes `base64`, then deciphers it in CBC mode under the 24 bytes of `key` with the first 8
    /// bytes of `iv` as the initial vector (all zeros when `iv` is empty). Gives the plaintext, or when
    /// the cipher fails one of the texts "PARAM ERROR" (key not 24 bytes, vector shorter than 8),
    /// "ALIGNMENT" (ciphertext not whole blocks), "DECODE ERROR" (bad padding, or a plaintext that is not
    /// UTF-8 text), "MEMORY FAILURE" or "UNIMPLEMENTED" (the cipher is not available).
    static std::string decryptCbcBase64(std::string_view base64, std::string_view key,
                                        std::string_view iv = {});
};

}  // namespace platform::foundation
