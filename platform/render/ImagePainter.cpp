#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Artwork.h"
#include "platform/render/Icons.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Painters.h"

namespace platform::render {

namespace {

using ui::Rect;

/// Where a picture of `size` goes in `target` by `mode`.
Rect placed(ui::Size size, const Rect& target, ui::View::ContentMode mode) {
    using Mode = ui::View::ContentMode;
    if (size.width <= 0 || size.height <= 0)
        return target;
    switch (mode) {
        case Mode::ScaleToFill:
            return target;
        case Mode::ScaleAspectFit:
        case Mode::ScaleAspectFill: {
            const double sx = target.width() / size.width;
            const double sy = target.height() / size.height;
            const double s = mode == Mode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const double w = size.width * s;
            const double h = size.height * s;
            return Rect(target.midX() - w / 2, target.midY() - h / 2, w, h);
        }
        case Mode::Center:
            return Rect(target.midX() - size.width / 2, target.midY() - size.height / 2, size.width,
                        size.height);
        case Mode::Top:
            return Rect(target.midX() - size.width / 2, target.y(), size.width, size.height);
        case Mode::Bottom:
            return Rect(target.midX() - size.width / 2, target.maxY() - size.height, size.width, size.height);
        case Mode::Left:
            return Rect(target.x(), target.midY() - size.height / 2, size.width, size.height);
        case Mode::Right:
            return Rect(target.maxX() - size.width, target.midY() - size.height / 2, size.width, size.height);
    }
    return target;
}

/// Draws the part `from` of `surface` (in its pixels) into `to`.
void blit(cairo_t* cr, cairo_surface_t* surface, const Rect& from, const Rect& to) {
    if (from.isEmpty() || to.isEmpty())
        return;
    cairo_save(cr);
    cairo_rectangle(cr, to.x(), to.y(), to.width(), to.height());
    cairo_clip(cr);
    cairo_translate(cr, to.x(), to.y());
    cairo_scale(cr, to.width() / from.width(), to.height() / from.height());
    // The part alone is the source, so that a stretched edge does not blend in its neighbour's pixels.
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(surface, from.x(), from.y(), from.width(), from.height());
    cairo_set_source_surface(cr, part, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(part);
}

/// Draws the whole of `image`'s decoded `surface` into `to` from a copy already scaled to `to`'s size in
/// pixels, so that the frame copies pixels rather than resampling the picture. False when it cannot (a
/// rotated or mirrored drawing, a picture too large to keep): the caller scales it as before.
bool drawPrescaled(const Paint& paint, const ui::ImagePtr& image, ui::Size picture, const Rect& to) {
    cairo_t* cr = paint.cr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0)
        return false;
    double clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    cairo_clip_extents(cr, &clipX0, &clipY0, &clipX1, &clipY1);
    // Off screen, or under a clip that hides it: nothing to draw, and nothing to scale and keep.
    if (to.maxX() <= clipX0 || to.x() >= clipX1 || to.maxY() <= clipY0 || to.y() >= clipY1)
        return true;
    double x0 = to.x(), y0 = to.y(), x1 = to.maxX(), y1 = to.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const int width = static_cast<int>(std::lround(x1 - x0));
    const int height = static_cast<int>(std::lround(y1 - y0));
    // A picture drawn at its own size has nothing to gain.
    if (width == static_cast<int>(picture.width) && height == static_cast<int>(picture.height))
        return false;
    // The picture is decoded only when no copy at this size is kept.
    cairo_surface_t* scaled = paint.images.scaled().find(image, width, height);
    if (scaled == nullptr) {
        cairo_surface_t* surface = paint.images.surfaceOf(image);
        scaled = surface != nullptr ? paint.images.scaled().scaled(image, surface, width, height) : nullptr;
    }
    if (scaled == nullptr)
        return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    // On the pixel grid (the usual case) this is a plain copy; off it, Cairo interpolates by a fraction of
    // a pixel.
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, (x1 - x0) / width, (y1 - y0) / height);
    cairo_set_source_surface(cr, scaled, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace

void drawImage(const Paint& paint, const ui::ImagePtr& image, const Rect& target, ui::View::ContentMode mode,
               const ui::Color& tint, bool labelled) {
    if (!image || target.isEmpty())
        return;
    cairo_t* cr = paint.cr;
    if (const auto picture = paint.images.pictureSize(image)) {
        const Rect to = placed(*picture, target, mode);
        // A picture larger than its view is cut at the view's edge only when the view clips; the drawn
        // part is the whole picture placed by the mode.
        if (drawPrescaled(paint, image, *picture, to))
            return;
        if (cairo_surface_t* surface = paint.images.surfaceOf(image)) {
            cairo_save(cr);
            blit(cr, surface, Rect(0, 0, picture->width, picture->height), to);
            cairo_restore(cr);
            return;
        }
        // Its header was sound but the rest did not decode: drawn as bytes that are no picture.
    }
    if (image->name().empty()) {
        // Bytes that are no picture we read: the placeholder says so.
        drawNamedImage(paint, "image", target, tint, labelled);
        return;
    }
    const ui::Size size = image->size();
    const bool sized = size.width > 0 && size.height > 0;
    Artwork& artwork = paint.images.artwork();
    if (auto own = artwork.sizeOf(image->name())) {
        artwork.draw(cr, image->name(), placed(sized ? size : *own, target, mode));
        return;
    }
    artwork.missed(image->name());
    drawNamedImage(paint, image->name(), sized ? placed(size, target, mode) : target, tint);
}

void drawStretchedImage(const Paint& paint, const ui::ImagePtr& image, const Rect& target,
                        const ui::Color& tint, bool labelled) {
    if (!image || target.isEmpty())
        return;
    cairo_surface_t* surface = paint.images.surfaceOf(image);
    // A downloaded picture has a pixel to the point; the artwork is drawn at the screen's scale.
    double pixelsPerPoint = 1;
    if (surface == nullptr && !image->name().empty()) {
        surface = paint.images.artwork().pixels(image->name(), paint.scale);
        pixelsPerPoint = paint.scale;
    }
    const ui::EdgeInsets caps = image->capInsets();
    if (surface == nullptr || (caps.top <= 0 && caps.left <= 0 && caps.bottom <= 0 && caps.right <= 0)) {
        drawImage(paint, image, target, ui::View::ContentMode::ScaleToFill, tint, labelled);
        return;
    }
    // Nine parts: the corners keep their size, the edges stretch one way, the middle both.
    const double w = cairo_image_surface_get_width(surface) / pixelsPerPoint;
    const double h = cairo_image_surface_get_height(surface) / pixelsPerPoint;
    const double left = std::min(caps.left, w / 2);
    const double right = std::min(caps.right, w / 2);
    const double top = std::min(caps.top, h / 2);
    const double bottom = std::min(caps.bottom, h / 2);
    const double k = pixelsPerPoint;
    const double xs[] = {0, left * k, (w - right) * k, w * k};
    const double ys[] = {0, top * k, (h - bottom) * k, h * k};
    const double tx[] = {target.x(), target.x() + left, target.maxX() - right, target.maxX()};
    const double ty[] = {target.y(), target.y() + top, target.maxY() - bottom, target.maxY()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            blit(paint.cr, surface, Rect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]),
                 Rect(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]));
        }
    }
}

}  // namespace platform::render
