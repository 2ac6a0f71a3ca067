/*
 * Recognises image formats from their first bytes and reads the pixel size from the format header
 * without decoding any pixels. headerSize dispatches on the PNG, GIF and JPEG signatures. decode
 * calls it, additionally accepts the WebP RIFF signature with the size left at zero, then takes
 * ownership of the bytes.
 */
#include "platform/net/WebImage.h"

#include <cstdint>

namespace platform::net {
namespace {

// Reads length bytes at `at` as a big-endian number; at most 4 fit the result, and callers check
// the bounds first.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

/// Walks the JPEG segments up to the first start-of-frame marker, which holds the size.
bool jpegSize(std::string_view bytes, int& width, int& height) {
    // Starts right after the FF D8 start marker. Each step needs 4 bytes, marker and length, and a
    // segment before the frame header is skipped by its length, which counts its own two bytes.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return false;
        }
        auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a length
            continue;
        }
        std::uint32_t length = bigEndian(bytes, at + 2, 2);
        if (length < 2) {
            return false;
        }
        // C4, C8 and CC fall in C0–CF but are not frame headers. A frame header holds the length,
        // a precision byte, then height and width, hence offsets 5 and 7 and the 9-byte need.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > bytes.size()) {
                return false;
            }
            height = static_cast<int>(bigEndian(bytes, at + 5, 2));
            width = static_cast<int>(bigEndian(bytes, at + 7, 2));
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

std::optional<WebImage::PixelSize> WebImage::headerSize(std::string_view bytes) {
    PixelSize size;
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) {
        // The first chunk after the 8-byte signature must be IHDR: its type sits at 12, width at
        // 16 and height at 20, so 24 bytes are needed.
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
            return std::nullopt;
        }
        std::uint32_t width = bigEndian(bytes, 16, 4);
        std::uint32_t height = bigEndian(bytes, 20, 4);
        if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
            return std::nullopt;
        }
        size.width = static_cast<int>(width);
        size.height = static_cast<int>(height);
    } else if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) {
        if (bytes.size() < 10) {
            return std::nullopt;
        }
        // GIF stores its screen width and height as little-endian 16-bit numbers at 6 and 8, so at
        // most 65535; zero is not rejected here.
        size.width = static_cast<unsigned char>(bytes[6]) | (static_cast<unsigned char>(bytes[7]) << 8);
        size.height = static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    } else if (startsWith(bytes, "\xFF\xD8")) {
        if (!jpegSize(bytes, size.width, size.height)) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return size;
}

std::optional<WebImage> WebImage::decode(std::string data) {
    std::string_view bytes = data;
    WebImage image;
    if (auto size = headerSize(bytes)) {
        image.width = size->width;
        image.height = size->height;
    } else if (!(bytes.size() >= 12 && startsWith(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP")) {
        return std::nullopt;
    }
    // The move comes last because bytes is a view into data.
    image.data = std::move(data);
    return image;
}

}  // namespace platform::net
