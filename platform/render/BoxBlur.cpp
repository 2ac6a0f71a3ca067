#include "platform/render/BoxBlur.h"

#include <algorithm>

namespace platform::render {

namespace {

/// Past this radius (in pixels) the sums of three passes no longer fit their 32-bit halves; a blur that
/// wide has long since made any picture of the sizes drawn one colour.
constexpr int kLargestRadius = 120;

/// The place of index `i` in a line of `length` values mirrored at both ends (…, 2, 1, 0, 1, 2, …,
/// length - 1, length - 2, …), as often as it takes. Mirrored, a thin line along an edge (a bar's top
/// rule) weighs as much as it would inside; repeating the edge value would count it once per pixel of
/// radius.
std::size_t mirrored(std::ptrdiff_t i, std::size_t length) {
    if (length == 1)
        return 0;
    const auto period = static_cast<std::ptrdiff_t>(2 * (length - 1));
    i %= period;
    if (i < 0)
        i += period;
    return static_cast<std::size_t>(i < static_cast<std::ptrdiff_t>(length) ? i : period - i);
}

/// Where the values a pass reads around a line of `length` come from, from `radius` before its start to
/// `radius` + 1 after its end.
void mirrorIndices(std::vector<std::size_t>& into, std::size_t length, std::size_t radius) {
    into.resize(length + 2 * radius + 1);
    for (std::size_t j = 0; j < into.size(); ++j)
        into[j] = mirrored(static_cast<std::ptrdiff_t>(j) - static_cast<std::ptrdiff_t>(radius), length);
}

}  // namespace

// Each pixel is two words of two components, each in a 32-bit half (blue and red, green and alpha), so
// one addition moves two components. Three passes sum without dividing (a component reaches 255·n³ for a
// window of n, within its half for the radii allowed) and one rounded division per direction makes the
// means: a plain ground keeps its exact shade. Premultiplied components blur each on their own: a mean of
// premultiplied colours is the premultiplied mean, and no component can pass its alpha.
void BoxBlur::blur(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride, int radius) {
    radius = std::min(radius, kLargestRadius);
    if (pixels == nullptr || width <= 0 || height <= 0 || radius <= 0)
        return;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const auto r = static_cast<std::size_t>(radius);
    const std::size_t rowWords = 2 * w;
    const std::uint64_t n = 2 * r + 1;
    const std::uint64_t cube = n * n * n;
    // (sum + cube/2) / cube by a multiplication: with the reciprocal rounded up it is exact while the sum
    // times the cube stays below 2⁶⁴, which 2³²·2²⁴ does.
    const auto reciprocal =
        static_cast<std::uint64_t>(((static_cast<unsigned __int128>(1) << 64) + cube - 1) / cube);
    auto mean = [cube, reciprocal](std::uint64_t sum) {
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(sum + cube / 2) * reciprocal) >>
                                          64);
    };
    auto meanOfBoth = [&mean](std::uint64_t word) {
        return mean(word & 0xFFFFFFFF) | mean(word >> 32) << 32;
    };

    words_.resize(rowWords * h);
    spare_.resize(rowWords * h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint64_t* out = words_.data() + y * rowWords;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint64_t p = row[x];
            out[2 * x] = (p & 0xFF) | (p & 0xFF0000) << 16;
            out[2 * x + 1] = (p >> 8 & 0xFF) | (p & 0xFF000000) << 8;
        }
    }

    // Across: three passes along each row, a window of n pixels at a time, the row mirrored at its ends.
    mirrorIndices(across_, w, r);
    line_.resize(rowWords);
    padded_.resize(2 * across_.size());
    for (std::size_t y = 0; y < h; ++y) {
        std::uint64_t* row = words_.data() + y * rowWords;
        std::copy(row, row + rowWords, line_.begin());
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t j = 0; j < across_.size(); ++j) {
                padded_[2 * j] = line_[2 * across_[j]];
                padded_[2 * j + 1] = line_[2 * across_[j] + 1];
            }
            std::uint64_t sum[2] = {0, 0};
            for (std::size_t j = 0; j < n; ++j) {
                sum[0] += padded_[2 * j];
                sum[1] += padded_[2 * j + 1];
            }
            for (std::size_t x = 0; x < w; ++x) {
                for (std::size_t k = 0; k < 2; ++k) {
                    line_[2 * x + k] = sum[k];
                    sum[k] += padded_[2 * (x + n) + k];
                    sum[k] -= padded_[2 * x + k];
                }
            }
        }
        for (std::size_t i = 0; i < rowWords; ++i)
            row[i] = meanOfBoth(line_[i]);
    }

    // Down: three passes over whole rows at a time, the picture mirrored at its top and bottom.
    mirrorIndices(down_, h, r);
    for (int pass = 0; pass < 3; ++pass) {
        std::fill(line_.begin(), line_.end(), 0);
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint64_t* add = words_.data() + down_[j] * rowWords;
            for (std::size_t i = 0; i < rowWords; ++i)
                line_[i] += add[i];
        }
        for (std::size_t y = 0; y < h; ++y) {
            std::copy(line_.begin(), line_.end(), spare_.begin() + static_cast<std::ptrdiff_t>(y * rowWords));
            const std::uint64_t* add = words_.data() + down_[y + n] * rowWords;
            const std::uint64_t* drop = words_.data() + down_[y] * rowWords;
            for (std::size_t i = 0; i < rowWords; ++i) {
                line_[i] += add[i];
                line_[i] -= drop[i];
            }
        }
        words_.swap(spare_);
    }

    for (std::size_t y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        const std::uint64_t* in = words_.data() + y * rowWords;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint64_t blueRed = meanOfBoth(in[2 * x]);
            const std::uint64_t greenAlpha = meanOfBoth(in[2 * x + 1]);
            row[x] = static_cast<std::uint32_t>((blueRed & 0xFF) | (greenAlpha & 0xFF) << 8 |
                                                (blueRed >> 32) << 16 | (greenAlpha >> 32) << 24);
        }
    }
}

}  // namespace platform::render
