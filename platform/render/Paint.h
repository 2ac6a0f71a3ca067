#pragma once

// The renderer's own drawing helpers. Included only by the renderer's sources: the Cairo types are
// declared here by name, so this header does not bring in Cairo's.

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform::render {

class TextPainter;
class ImageStore;
class BackdropBlur;

/// What every drawing step needs: the Cairo context (in points: the scale is already applied), the
/// scale, and the renderer's text, image and blur helpers.
struct Paint {
    cairo_t* cr = nullptr;
    double scale = 1;
    TextPainter& text;
    ImageStore& images;
    BackdropBlur& backdrop;
};

/// The platform's blue, the colour of items and carets that have no tint of their own.
ui::Color systemBlue();

void setColor(cairo_t* cr, const ui::Color& color, double alpha = 1);
/// A rectangle path with corners of `radius` (0: square); `corners` picks which are rounded (1 top-left,
/// 2 top-right, 4 bottom-left, 8 bottom-right).
void rectPath(cairo_t* cr, const ui::Rect& rect, double radius = 0, unsigned corners = 15);
void fillRect(cairo_t* cr, const ui::Rect& rect, const ui::Color& color, double radius = 0);
/// A line of `width` points inside the edge of `rect`.
void strokeRect(cairo_t* cr, const ui::Rect& rect, const ui::Color& color, double width, double radius = 0);
/// A one-pixel line from (x1, y) to (x2, y), on the pixel grid.
void hairline(const Paint& paint, double x1, double x2, double y, const ui::Color& color);

}  // namespace platform::render
