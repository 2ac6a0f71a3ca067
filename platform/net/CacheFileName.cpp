/*
 * Turns a cache key into a file name by hashing its bytes with MD5 and writing each digest byte as
 * two lower-case hex digits.
 */
#include "platform/net/CacheFileName.h"

#include <openssl/evp.h>

namespace platform::net {

std::string CacheFileName::forKey(const std::string& key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(key.data(), key.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so a byte 0x3c gives "3c".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace platform::net
