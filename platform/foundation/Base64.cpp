/*
 * Encodes through OpenSSL's EVP_EncodeBlock one chunk at a time and decodes with a hand-written
 * loop that maps each character to six bits and gathers them into bytes. The line-broken encoder
 * works on the output of the one-line encoder and only inserts line feeds between 4-character
 * groups. The decoder ignores those line feeds, so text from either encoder reads back the same
 * way.
 */
#include "platform/foundation/Base64.h"

#include <openssl/evp.h>

namespace platform::foundation {
namespace {

// Maps a character of the standard alphabet to its 6-bit value, 0 to 63; every other character,
// "=" and line feeds included, gives -1.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    // Encoded in chunks so that the int length of the OpenSSL call never overflows.
    constexpr std::size_t kChunk = 3 * 1024 * 1024;
    // kChunk is a multiple of 3, so every chunk but the last encodes without padding, and the
    // chunks' outputs joined equal the encoding of the whole input.
    for (std::size_t pos = 0; pos < bytes.size(); pos += kChunk) {
        const std::string_view part = bytes.substr(pos, kChunk);
        // Four characters per 3-byte group, rounded up, plus one for the terminating NUL that
        // EVP_EncodeBlock writes: 4 bytes need 4 * 2 + 1 = 9.
        std::string encoded(4 * ((part.size() + 2) / 3) + 1, '\0');
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                reinterpret_cast<const unsigned char*>(part.data()),
                                static_cast<int>(part.size()));
        // Drops the NUL; a return of zero or less leaves this chunk empty.
        encoded.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        out += encoded;
    }
    return out;
}

std::string Base64::encode(std::string_view bytes, std::size_t lineLength) {
    const std::string plain = encode(bytes);
    if (lineLength == 0) {
        return plain;
    }
    std::string out;
    out.reserve(plain.size() + plain.size() / lineLength + 1);
    std::size_t lineSize = 0;
    // The one-line text always has a length that is a multiple of 4, so each step appends a whole
    // group. With lineLength 76, 19 groups fill 76 characters and a line feed comes before the
    // 20th; with lineLength 6, the break comes after 8 characters.
    for (std::size_t i = 0; i < plain.size(); i += 4) {
        if (lineSize >= lineLength) {
            out.push_back('\n');
            lineSize = 0;
        }
        out.append(plain, i, 4);
        lineSize += 4;
    }
    return out;
}

std::string Base64::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned accumulator = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        int v = valueOf(c);
        if (v < 0) {
            continue;
        }
        // Only the low bits above `bits` are read, so the higher bits may be shifted out without
        // harm.
        accumulator = (accumulator << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Emits a byte once 8 bits have gathered. "TWE": T (19) then W (22) give 12 bits, and
            // 1238 >> 4 yields 77 ("M"); E (4) brings 10 bits, and the low byte of 79236 >> 2 is
            // 97 ("a"). The last 2 bits are dropped.
            out.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace platform::foundation
