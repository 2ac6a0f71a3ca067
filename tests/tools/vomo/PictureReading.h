#pragma once

#include "platform/render/Picture.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace vomo::test {

/// Reads a drawn picture as a shopper's eye would: how a text colour stands out from the pixels under it,
/// and whether a ground is plain. Rectangles are in points of the picture's own view; a transparent pixel
/// counts as the white of the screen behind it.
class PictureReading {
  public:
    /// The relative luminance (0 black to 1 white; `relativeLuminance`) of a colour, its alpha left out,
    /// and of a pixel laid over white.
    static double luminance(const platform::ui::Color& colour);
    static double luminance(platform::render::Rgba pixel);

    /// The share (0 to 1) of the pixels inside `rect` against which `ink` has a contrast of at least
    /// `ratio`.
    static double shareReadable(const platform::render::Picture& picture, const platform::ui::Rect& rect,
                                const platform::ui::Color& ink, double ratio);
    /// The contrast (`contrastRatio`) of the lightest and the darkest pixel inside `rect`: how far any
    /// words or shapes there stand out from their ground (1 where all is one shade).
    static double strongestContrast(const platform::render::Picture& picture, const platform::ui::Rect& rect);
    /// The share of the pixels inside `rect` within `tolerance` (per component, 0 to 255) of the colour
    /// most of them have: 1 for a plain ground, less where words or shapes are drawn in it.
    static double sharePlain(const platform::render::Picture& picture, const platform::ui::Rect& rect,
                             int tolerance = 12);
    /// The colour most of the opaque pixels of `picture` have (transparent when none is opaque).
    static platform::render::Rgba commonColour(const platform::render::Picture& picture);
    /// The rows and columns (in pixels) that hold pixels `ink` accepts, as a rectangle of pixels; an empty
    /// one when none does.
    template <typename Pick>
    static platform::ui::Rect inkBox(const platform::render::Picture& picture, Pick ink) {
        int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (!ink(picture.pixel(x, y)))
                    continue;
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
            }
        }
        if (right < 0)
            return {};
        return platform::ui::Rect(left, top, right - left + 1, bottom - top + 1);
    }
};

}  // namespace vomo::test
