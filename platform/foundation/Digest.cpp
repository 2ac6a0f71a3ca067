#include "platform/foundation/Digest.h"

#include <openssl/evp.h>

#include <cctype>

namespace platform::foundation {
namespace {

std::string hexDigest(const EVP_MD* type, std::string_view bytes, bool upper) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, type, nullptr) != 1) {
        return {};
    }
    const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

std::string_view upToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string Digest::md5Hex(std::string_view text) {
    return hexDigest(EVP_md5(), upToNul(text), false);
}

std::string Digest::md5HexUpper(std::string_view text) {
    return hexDigest(EVP_md5(), upToNul(text), true);
}

std::string Digest::sha1Hex(std::string_view text) {
    return hexDigest(EVP_sha1(), text, false);
}

}  // namespace platform::foundation
