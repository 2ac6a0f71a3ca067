/*
 * Builds PNG files by hand: pixel rows, each led by a filter byte of 0, are wrapped in a zlib
 * stream and written as IHDR, IDAT and IEND chunks, each ending in its CRC. solid draws a
 * one-colour square with a halved border and a scaled label from a built-in 3 x 5 font, and stores
 * its rows uncompressed. encodeRgb takes given pixels and compresses them with zlib, falling back
 * to the same stored blocks. forPath picks solid's colour and label from an image path.
 */
#include "tools/backend/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vomo::tools {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    // The 256-entry table is built on the first call only and reused; it serves the CRC-32 that
    // ends every PNG chunk.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts all ones and is inverted at the end, as CRC-32 requires.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG integers are big-endian: 0x01020304 is written as the bytes 01 02 03 04.
void put32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts only the data; the CRC covers the four type letters and the data, not the
    // length.
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, crc32(typed));
}

/// A zlib stream of stored (uncompressed) blocks: small pictures need no real compression.
std::string zlibStored(const std::string& raw) {
    // Two zlib header bytes, then deflate blocks of the stored kind.
    std::string out = "\x78\x01";
    std::size_t pos = 0;
    // A do-while, so that empty input still writes one final block of length 0, which a decoder
    // needs to reach the end of the stream.
    do {
        // A stored block holds at most 65535 bytes, so a larger picture spans several blocks and
        // only the last one has its first byte set to 1.
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(len & 0xFF));
        out.push_back(static_cast<char>(len >> 8));
        // LEN is written little-endian, then its ones' complement NLEN: a length of 300 becomes
        // the bytes 2C 01 D3 FE.
        out.push_back(static_cast<char>(~len & 0xFF));
        out.push_back(static_cast<char>((~len >> 8) & 0xFF));
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, reduced at every step so it never overflows, written
    // big-endian after the last block.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

/// A 3 x 5 pixel font: each glyph is five rows of three bits, the top row first.
std::uint16_t glyph(char c) {
    static const std::array<std::uint16_t, 37> glyphs = {
        0b111101101101111, 0b010110010010111, 0b111001111100111, 0b111001111001111, 0b101101111001001,
        0b111100111001111, 0b111100111101111, 0b111001001001001, 0b111101111101111, 0b111101111001111,
        0b000000111000000,  // '-'
        0b010101111101101, 0b110101110101110, 0b011100100100011, 0b110101101101110, 0b111100110100111,
        0b111100110100100, 0b011100101101011, 0b101101111101101, 0b111010010010111, 0b001001001101010,
        0b101101110101101, 0b100100100100111, 0b101111111101101, 0b110101101101101, 0b010101101101010,
        0b110101110100100, 0b010101101110011, 0b110101110101101, 0b011100010001110, 0b111010010010010,
        0b101101101101111, 0b101101101101010, 0b101101111111101, 0b101101010101101, 0b101101010010010,
        0b111001010100111};
    // Digits take entries 0 to 9, '-' entry 10 and letters entries 11 to 36 with lower case folded
    // to upper; any other character gets 0, which solid reads as having no glyph.
    if (c >= '0' && c <= '9')
        return glyphs[static_cast<std::size_t>(c - '0')];
    if (c == '-')
        return glyphs[10];
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return glyphs[static_cast<std::size_t>(11 + c - 'A')];
    return 0;
}

}  // namespace

std::string PngImage::solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int size,
                            std::string_view label) {
    // Out-of-range sizes are clamped: 0 becomes 1 pixel, 1000 becomes 256.
    size = std::clamp(size, 1, 256);
    const auto n = static_cast<std::uint32_t>(size);
    std::string text;
    for (const char c : label) {
        // Characters without a glyph are dropped before the width is worked out, so they leave no
        // gap.
        if (glyph(c) != 0)
            text.push_back(c);
    }
    // Each glyph is 3 units wide with a unit of space; the label fills the picture's width at most.
    const int scale = text.empty() ? 0 : std::max(1, (size - 8) / static_cast<int>(4 * text.size()));
    const int textWidth = static_cast<int>(4 * text.size() - 1) * scale;
    const int left = (size - textWidth) / 2;
    const int top = (size - 5 * scale) / 2;
    // A weighted brightness out of 2550: white scores 2550 and gets dark ink, a mid grey of 128
    // scores 1280 and gets light ink.
    const bool light = red * 3 + green * 6 + blue > 1400;
    auto ink = [&](int x, int y) {
        // With a long label the scale stays 1 and the text can be wider than the picture; pixels
        // outside the picture are never visited, so such a label is cut at the sides.
        if (scale == 0 || y < top || y >= top + 5 * scale || x < left || x >= left + textWidth)
            return false;
        const int unitX = (x - left) / scale, unitY = (y - top) / scale;
        // Every fourth unit column is the gap after a character.
        if (unitX % 4 == 3)
            return false;
        const auto bits = glyph(text[static_cast<std::size_t>(unitX / 4)]);
        // Bit 14 is the glyph's top-left unit; row unitY and column c read bit 14 - (3 x unitY +
        // c).
        return ((bits >> (14 - (unitY * 3 + unitX % 4))) & 1) != 0;
    };
    std::string raw;
    // Each row is one filter byte plus three bytes per pixel.
    raw.reserve((n * 3 + 1) * n);
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            // The border wins over ink, so a label reaching the edge never covers it.
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            std::uint8_t r = red, g = green, b = blue;
            if (border) {
                r /= 2;
                g /= 2;
                b /= 2;
            } else if (ink(x, y)) {
                r = g = b = light ? 32 : 240;
            }
            raw.push_back(static_cast<char>(r));
            raw.push_back(static_cast<char>(g));
            raw.push_back(static_cast<char>(b));
        }
    }
    std::string header;
    put32(header, n);
    put32(header, n);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, no filter, no interlace

    // The fixed eight-byte PNG signature comes before any chunk.
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

std::string PngImage::encodeRgb(int width, int height, const std::vector<std::uint8_t>& rgb) {
    // Sizes below 1 become 1; there is no upper bound here.
    const auto w = static_cast<std::size_t>(std::max(width, 1));
    const auto h = static_cast<std::size_t>(std::max(height, 1));
    std::string raw;
    raw.reserve((w * 3 + 1) * h);
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        // Pixels beyond the given bytes are black; bytes past width x height x 3 are ignored.
        for (std::size_t i = y * w * 3; i < (y + 1) * w * 3; ++i)
            raw.push_back(static_cast<char>(i < rgb.size() ? rgb[i] : 0));
    }
    // compressBound gives room for the worst case; on success compress2 sets size to the real
    // length and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) == Z_OK)
        packed.resize(size);
    else
        packed = zlibStored(raw);
    std::string header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

std::string PngImage::forPath(std::string_view path) {
    // Hashes the path bytes so that each path always gets the same colour and different paths
    // mostly different ones.
    std::uint32_t h = 2166136261u;
    for (const char c : path)
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // The label is the file name without its directory and without anything from its first dot:
    // "goods/100101-2.png" gives "100101-2" and "a.b.png" gives "a".
    auto name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    // Each channel is 64 plus seven bits of the hash, so 64 to 191, and the picture is always 120
    // pixels square.
    return solid(static_cast<std::uint8_t>(64 + (h & 0x7F)),
                 static_cast<std::uint8_t>(64 + ((h >> 8) & 0x7F)),
                 static_cast<std::uint8_t>(64 + ((h >> 16) & 0x7F)), 120, name);
}

}  // namespace vomo::tools
