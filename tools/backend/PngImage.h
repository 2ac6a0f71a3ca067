#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vomo::tools {

/// Small pictures made in code for the image CDN paths: a square of one colour with a darker border,
/// the colour drawn from the path so that different pictures look different.
class PngImage {
  public:
    /// A complete PNG file of `size` x `size` pixels (1 to 256).
    static std::string solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int size = 16);
    /// The picture served for an image path.
    static std::string forPath(std::string_view path);
};

}  // namespace vomo::tools
