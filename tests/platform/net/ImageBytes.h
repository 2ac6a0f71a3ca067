#pragma once

#include <string>

namespace platform::net::test {

/// The first bytes of a PNG file of that size: signature and header chunk, enough to be recognised.
inline std::string pngBytes(unsigned width, unsigned height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

/// A JPEG start with an application segment and then a baseline frame header of that size.
inline std::string jpegBytes(unsigned width, unsigned height) {
    std::string bytes("\xFF\xD8\xFF\xE0\x00\x06JFIF\xFF\xC0\x00\x11\x08", 15);
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xFF);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xFF);
    bytes += std::string("\x03\x01\x22\x00", 4);
    return bytes;
}

}  // namespace platform::net::test
