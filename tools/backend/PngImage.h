#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vomo::tools {

/// Pictures made in code for the image CDN paths: a square of one colour with a darker border and a
/// label, the colour drawn from the path so that different pictures look different, the label its file
/// name ("goods/100101-2.png" shows "100101-2": the goods' number and which of its pictures).
class PngImage {
  public:
    /// A complete PNG file of `size` x `size` pixels (1 to 256) with `label` (digits, letters and '-'; others
    /// are left out) across its middle.
    static std::string solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int size = 16,
                             std::string_view label = {});
    /// A complete PNG file of `width` x `height` pixels from their RGB bytes, row by row (compressed).
    static std::string encodeRgb(int width, int height, const std::vector<std::uint8_t>& rgb);
    /// The picture served for an image path.
    static std::string forPath(std::string_view path);
};

}  // namespace vomo::tools
