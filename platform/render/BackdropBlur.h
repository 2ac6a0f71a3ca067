#pragma once

// Included only by the renderer's sources: the Cairo type is declared here by name, so this header does
// not bring in Cairo's.

#include <cstdint>
#include <vector>

#include "platform/render/BoxBlur.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform::render {

/// Blurs what has been drawn under a rectangle, as a blur view shows what lies behind it. Only the
/// rectangle's pixels (within the clip) are read and blurred, so the cost follows the view's size and not
/// the screen's; the pixels beyond its edges are not read (those inside, mirrored, stand for them). The
/// blur runs on the means of small blocks of pixels and is drawn back enlarged, smooth.
class BackdropBlur {
  public:
    /// Blurs what lies under `rect` (in the present coordinates, corners of `cornerRadius`) by `radius`
    /// pixels and draws it back there. Under a half-transparent view (drawn into a group), what lies
    /// behind is the screen with what the group holds so far laid over it.
    void blurUnder(cairo_t* cr, const ui::Rect& rect, double cornerRadius, int radius);

  private:
    /// Makes `samples_` the means of the `step`×`step` blocks of the `width`×`height` `pixels_`.
    void shrink(int width, int height, int step);

    /// The pixels under the view, and their blocks' means that are blurred; kept between views and frames.
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> samples_;
    std::vector<std::uint32_t> sums_;
    BoxBlur blur_;
};

}  // namespace platform::render
