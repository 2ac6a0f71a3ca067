/*
 * Measures drawn pictures for tests by first laying each pixel over white and then turning it into
 * relative luminance, so contrast ratios and colour counts can be taken over a rectangle given in
 * points. eachPixelIn converts that rectangle to pixels with the picture's scale, clamps it to the
 * picture and blends every pixel it visits. shareReadable, strongestContrast and sharePlain all
 * walk pixels through eachPixelIn. commonColour instead scans the whole picture and counts only
 * pixels whose alpha is above 200, using their raw colour without blending.
 */
#include "tests/tools/vomo/PictureReading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "tests/support/Contrast.h"

namespace vomo::test {

namespace {

/// The pixel laid over the white of the screen behind it.
platform::render::Rgba overWhite(platform::render::Rgba p) {
    // Blends one channel over white with integer rounding: adding 127 before dividing by 255
    // rounds to the nearest value. For example, c = 0 with a = 128 gives (0 + 32385 + 127) / 255 =
    // 127. Alpha 255 leaves c unchanged, and alpha 0 gives 255.
    const auto lay = [a = p.alpha](std::uint8_t c) {
        return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
    };
    // The result is opaque, so when luminance(Rgba) blends an already blended pixel again, each
    // channel comes back unchanged.
    return {lay(p.red), lay(p.green), lay(p.blue), 255};
}

/// The pixels of `picture` inside `rect` (points), each laid over white.
template <typename Visit>
void eachPixelIn(const platform::render::Picture& picture, const platform::ui::Rect& rect, Visit visit) {
    const double s = picture.scale();
    // Taking the floor of the low edge and the ceiling of the high edge includes every pixel the
    // rectangle touches even partly. At scale 2, minX 10.3 and maxX 20.2 give columns 20 to 40.
    // Parts outside the picture are clipped, and when x0 >= x1 or y0 >= y1 nothing is visited.
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.minX() * s)));
    const int x1 = std::min(picture.width(), static_cast<int>(std::ceil(rect.maxX() * s)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.minY() * s)));
    const int y1 = std::min(picture.height(), static_cast<int>(std::ceil(rect.maxY() * s)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            visit(overWhite(picture.pixel(x, y)));
    }
}

}  // namespace

double PictureReading::luminance(const platform::ui::Color& colour) {
    // The Color's components go to relativeLuminance, while the 8-bit pixel's go to
    // relativeLuminance255.
    return relativeLuminance(colour.red, colour.green, colour.blue);
}

double PictureReading::luminance(platform::render::Rgba pixel) {
    const auto p = overWhite(pixel);
    return relativeLuminance255(p.red, p.green, p.blue);
}

double PictureReading::shareReadable(const platform::render::Picture& picture, const platform::ui::Rect& rect,
                                     const platform::ui::Color& ink, double ratio) {
    const double inkLuminance = luminance(ink);
    long all = 0;
    long readable = 0;
    eachPixelIn(picture, rect, [&](platform::render::Rgba p) {
        ++all;
        readable += contrastRatio(inkLuminance, luminance(p)) >= ratio ? 1 : 0;
    });
    // Each pixel counts once, unweighted. An empty or fully clipped rectangle returns 0 instead of
    // dividing by zero.
    return all == 0 ? 0 : static_cast<double>(readable) / static_cast<double>(all);
}

double PictureReading::strongestContrast(const platform::render::Picture& picture,
                                         const platform::ui::Rect& rect) {
    // The values start crossed (lightest 0, darkest 1) so the first pixel sets both. If no pixel
    // is visited they stay crossed, and the result is 1.
    double lightest = 0;
    double darkest = 1;
    eachPixelIn(picture, rect, [&](platform::render::Rgba p) {
        const double l = luminance(p);
        lightest = std::max(lightest, l);
        darkest = std::min(darkest, l);
    });
    return lightest < darkest ? 1 : contrastRatio(lightest, darkest);
}

double PictureReading::sharePlain(const platform::render::Picture& picture, const platform::ui::Rect& rect,
                                  int tolerance) {
    // Counts exact RGB triples of the blended pixels, in a map ordered by tuple.
    std::map<std::tuple<int, int, int>, long> counts;
    eachPixelIn(picture, rect, [&](platform::render::Rgba p) { ++counts[{p.red, p.green, p.blue}]; });
    if (counts.empty())
        return 0;
    // max_element returns the first of several equal maxima, so a tie goes to the triple that is
    // smallest in lexicographic order.
    const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    long all = 0;
    long plain = 0;
    for (const auto& [colour, count] : counts) {
        all += count;
        // A colour is plain only if all three channels are within tolerance. With 12,
        // (250,250,250) is near (255,255,255), but (240,255,255) is not.
        const bool near = std::abs(std::get<0>(colour) - std::get<0>(most)) <= tolerance &&
                          std::abs(std::get<1>(colour) - std::get<1>(most)) <= tolerance &&
                          std::abs(std::get<2>(colour) - std::get<2>(most)) <= tolerance;
        plain += near ? count : 0;
    }
    // all is greater than zero here, because counts was not empty.
    return static_cast<double>(plain) / static_cast<double>(all);
}

platform::render::Rgba PictureReading::commonColour(const platform::render::Picture& picture) {
    std::map<std::tuple<int, int, int>, long> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const auto p = picture.pixel(x, y);
            // Only the raw colour of pixels with alpha above 200 is counted, with no blending over
            // white. The returned colour has its alpha set to 255.
            if (p.alpha > 200)
                ++counts[{p.red, p.green, p.blue}];
        }
    }
    if (counts.empty())
        return {};
    const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    return {static_cast<std::uint8_t>(std::get<0>(most)), static_cast<std::uint8_t>(std::get<1>(most)),
            static_cast<std::uint8_t>(std::get<2>(most)), 255};
}

}  // namespace vomo::test
