#pragma once

#include <string>
#include <string_view>

namespace platform::foundation {

/// Message digests as hexadecimal text: MD5 computed here, SHA-1 by OpenSSL libcrypto.
class Digest {
  public:
    /// MD5 of the text's bytes up to the first zero byte (the text as a C string), 32 lower-case digits.
    static std::string md5Hex(std::string_view text);
    /// As `md5Hex`, in upper case.
    static std::string md5HexUpper(std::string_view text);
    /// SHA-1 of all the text's bytes, 40 lower-case digits.
    static std::string sha1Hex(std::string_view text);
};

}  // namespace platform::foundation
