#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::render {

/// Blurs premultiplied ARGB pixels in place: three box blurs across and three down, which together come
/// close to a Gaussian whose deviation is about the box's radius and whose reach is three radii. Each pass
/// costs the same whatever the radius (a running sum), so the cost is the pixels' count times a constant.
/// Beyond the pixels' edges they are mirrored: what lies outside is not read.
class BoxBlur {
  public:
    /// Blurs `width`×`height` pixels whose rows start `stride` words apart; `radius` in pixels, up to 120
    /// (0 leaves them as they are).
    void blur(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride, int radius);

  private:
    /// The pixels as sums of their components, two words each, and the next pass's; one row's sums, and
    /// with the values beyond its ends; where those come from across a row and down a column. Kept
    /// between calls.
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> spare_;
    std::vector<std::uint64_t> line_;
    std::vector<std::uint64_t> padded_;
    std::vector<std::size_t> across_;
    std::vector<std::size_t> down_;
};

}  // namespace platform::render
