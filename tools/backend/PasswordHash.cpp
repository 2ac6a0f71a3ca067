/*
 * Hashes a salt followed by a password with SHA-256 into 64 lower-case hex characters, and makes
 * 16-hex-character salts from std::random_device; a password is checked by hashing it again with
 * the salt stored for it.
 */
#include "tools/backend/PasswordHash.h"

#include <openssl/sha.h>

#include <random>

namespace vomo::tools {

std::string PasswordHash::of(std::string_view salt, std::string_view password) {
    std::string input(salt);
    input += password;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : digest) {
        // High nibble first, so the byte 0x3c becomes "3c".
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

std::string PasswordHash::newSalt() {
    static const char* const hex = "0123456789abcdef";
    std::random_device device;
    std::string salt;
    for (int i = 0; i < 16; ++i)
        salt.push_back(hex[device() % 16]);
    return salt;
}

}  // namespace vomo::tools
