/*
 * Turns message digests into hexadecimal text. MD5 is computed here with plain 32-bit arithmetic
 * over the text up to its first zero byte, while SHA-1 goes through libcrypto's EVP_Digest over
 * every byte. Both end in hexOf, which writes two digits per digest byte, high half first.
 */
#include "platform/foundation/Digest.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <cstdint>

namespace platform::foundation {
namespace {

// Two digits per byte, high four bits first: the byte 0xA7 becomes "a7", or "A7" in upper case, so
// 16 bytes give 32 digits.
std::string hexOf(const unsigned char* digest, std::size_t length, bool upper) {
    const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

std::string hexDigest(const EVP_MD* type, std::string_view bytes, bool upper) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest returns an empty string rather than an error.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, type, nullptr) != 1) {
        return {};
    }
    return hexOf(digest, length, upper);
}

std::string_view upToNul(std::string_view text) {
    // With no zero byte, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

/// MD5 (RFC 1321) of `bytes`, computed here: through libcrypto the first digest of a process loads and
/// initialises its providers, which alone cost the app's launch a third of its own work (the device
/// identifier is an MD5).
std::array<unsigned char, 16> md5(std::string_view bytes) {
    static constexpr std::uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

    // The message, a 1 bit, zeros up to 56 bytes past a multiple of 64, and the bit length (little-endian).
    std::string message(bytes);
    // Taken before padding: a 3-byte message records 24.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    message.push_back(static_cast<char>(0x80));
    // A 3-byte message grows to 4, pads to 56 and ends at 64 with the length, which is one block;
    // a 56-byte message grows to 57 and must pad to 120, giving two blocks.
    while (message.size() % 64 != 56) {
        message.push_back('\0');
    }
    for (int i = 0; i < 8; ++i) {
        message.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    }

    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t word[16];
        for (int i = 0; i < 16; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(message.data() + block + 4 * i);
            // Each block is read as sixteen little-endian 32-bit words.
            word[i] = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                      std::uint32_t{b[3]} << 24;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            int g = 0;
            // Four rounds of sixteen steps, each round with its own mixing function and its own
            // order g for picking message words.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            const std::uint32_t sum = a + f + kSine[i] + word[g];
            a = d;
            d = c;
            c = b;
            // A left rotation; every shift lies between 4 and 23, so neither shift amount reaches
            // 32.
            b = b + ((sum << kShift[i]) | (sum >> (32 - kShift[i])));
        }
        // Each block's result is added into the running state, which carries across blocks.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
    std::array<unsigned char, 16> digest{};
    // The state words are written out low byte first, starting with state[0].
    for (int i = 0; i < 16; ++i) {
        digest[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((state[i / 4] >> (8 * (i % 4))) & 0xff);
    }
    return digest;
}

}  // namespace

std::string Digest::md5Hex(std::string_view text) {
    // A zero byte ends the input: "ab\0cd" hashes the same as "ab".
    const auto digest = md5(upToNul(text));
    return hexOf(digest.data(), digest.size(), false);
}

std::string Digest::md5HexUpper(std::string_view text) {
    const auto digest = md5(upToNul(text));
    return hexOf(digest.data(), digest.size(), true);
}

// Unlike the MD5 entries, every byte counts here, zero bytes included.
std::string Digest::sha1Hex(std::string_view text) {
    return hexDigest(EVP_sha1(), text, false);
}

}  // namespace platform::foundation
