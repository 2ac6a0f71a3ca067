#include "tools/backend/PngImage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vomo::tools {

namespace {

std::uint32_t crc32(const std::string& bytes) {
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
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, crc32(typed));
}

/// A zlib stream of stored (uncompressed) blocks: small pictures need no real compression.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(len & 0xFF));
        out.push_back(static_cast<char>(len >> 8));
        out.push_back(static_cast<char>(~len & 0xFF));
        out.push_back(static_cast<char>((~len >> 8) & 0xFF));
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string PngImage::solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int size) {
    size = std::clamp(size, 1, 256);
    const auto n = static_cast<std::uint32_t>(size);
    std::string raw;
    raw.reserve((n * 3 + 1) * n);
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            raw.push_back(static_cast<char>(border ? red / 2 : red));
            raw.push_back(static_cast<char>(border ? green / 2 : green));
            raw.push_back(static_cast<char>(border ? blue / 2 : blue));
        }
    }
    std::string header;
    put32(header, n);
    put32(header, n);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, no filter, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

std::string PngImage::forPath(std::string_view path) {
    std::uint32_t h = 2166136261u;
    for (const char c : path)
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return solid(static_cast<std::uint8_t>(64 + (h & 0x7F)),
                 static_cast<std::uint8_t>(64 + ((h >> 8) & 0x7F)),
                 static_cast<std::uint8_t>(64 + ((h >> 16) & 0x7F)), 32);
}

}  // namespace vomo::tools
