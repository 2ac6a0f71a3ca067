#include "platform/render/BackdropBlur.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Paint.h"

namespace platform::render {

namespace {

/// Samples across a box radius: the blur works on blocks of radius / 5 pixels (4 at 2×), of 16 at most.
constexpr int kSamplesPerRadius = 5;
constexpr int kLargestStep = 16;

}  // namespace

void BackdropBlur::blurUnder(cairo_t* cr, const ui::Rect& rect, double cornerRadius, int radius) {
    cairo_surface_t* screen = cairo_get_target(cr);
    cairo_surface_t* layer = cairo_get_group_target(cr);
    if (cairo_surface_get_type(screen) != CAIRO_SURFACE_TYPE_IMAGE)
        return;

    // The pixels to read: the rectangle within the clip, as a box of the device's pixels.
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const double ux0 = std::max(rect.minX(), cx0);
    const double uy0 = std::max(rect.minY(), cy0);
    const double ux1 = std::min(rect.maxX(), cx1);
    const double uy1 = std::min(rect.maxY(), cy1);
    if (ux1 <= ux0 || uy1 <= uy0)
        return;
    double dx0 = INFINITY, dy0 = INFINITY, dx1 = -INFINITY, dy1 = -INFINITY;
    for (const auto& [ux, uy] : {std::pair{ux0, uy0}, {ux1, uy0}, {ux0, uy1}, {ux1, uy1}}) {
        double x = ux, y = uy;
        cairo_user_to_device(cr, &x, &y);
        dx0 = std::min(dx0, x);
        dy0 = std::min(dy0, y);
        dx1 = std::max(dx1, x);
        dy1 = std::max(dy1, y);
    }
    // Device coordinates meet the screen's pixels after its device offset.
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(screen, &offsetX, &offsetY);
    const int x0 = std::max(static_cast<int>(std::floor(dx0)), static_cast<int>(std::ceil(-offsetX)));
    const int y0 = std::max(static_cast<int>(std::floor(dy0)), static_cast<int>(std::ceil(-offsetY)));
    const int x1 = std::min(static_cast<int>(std::ceil(dx1)),
                            cairo_image_surface_get_width(screen) - static_cast<int>(std::floor(offsetX)));
    const int y1 = std::min(static_cast<int>(std::ceil(dy1)),
                            cairo_image_surface_get_height(screen) - static_cast<int>(std::floor(offsetY)));
    if (x1 <= x0 || y1 <= y0)
        return;
    const int width = x1 - x0;
    const int height = y1 - y0;

    // Every pixel is painted over below. ARGB32 rows need no padding: Cairo works on the kept words.
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    cairo_surface_t* backdrop = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels_.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* copy = cairo_create(backdrop);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy, screen, -x0, -y0);
    cairo_paint(copy);
    if (layer != screen) {
        // A group is drawn over the screen later: what it holds so far lies over what the screen holds.
        cairo_set_operator(copy, CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(copy, layer, -x0, -y0);
        cairo_paint(copy);
    }
    cairo_destroy(copy);
    cairo_surface_flush(backdrop);
    cairo_surface_destroy(backdrop);

    // A blur this wide loses nothing at a few pixels to a sample: the backdrop is shrunk by block means,
    // blurred there, and drawn back enlarged with bilinear filtering, smooth as it is. The cost is a copy
    // of the view's pixels and a blur of a sixteenth of them (at 2×), whatever the radius.
    const int step = std::clamp(radius / kSamplesPerRadius, 1, kLargestStep);
    const int sampledWidth = (width + step - 1) / step;
    const int sampledHeight = (height + step - 1) / step;
    shrink(width, height, step);
    blur_.blur(samples_.data(), sampledWidth, sampledHeight, sampledWidth, (radius + step / 2) / step);
    cairo_surface_t* blurred = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(samples_.data()), CAIRO_FORMAT_ARGB32, sampledWidth, sampledHeight,
        sampledWidth * 4);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(blurred);
    cairo_matrix_t toSamples;
    cairo_matrix_init_scale(&toSamples, 1.0 / step, 1.0 / step);
    cairo_matrix_translate(&toSamples, -x0, -y0);
    cairo_pattern_set_matrix(source, &toSamples);
    cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
    // Past the outer samples' centres the edge samples carry on, rather than fading to nothing.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);

    // The blurred pixels take the place of what was there, inside the rectangle's own shape.
    cairo_save(cr);
    cairo_new_path(cr);
    rectPath(cr, rect, cornerRadius);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, source);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(source);
    cairo_surface_destroy(blurred);
}

void BackdropBlur::shrink(int width, int height, int step) {
    const auto w = static_cast<std::size_t>(width);
    const int sampledWidth = (width + step - 1) / step;
    const int sampledHeight = (height + step - 1) / step;
    samples_.resize(static_cast<std::size_t>(sampledWidth) * static_cast<std::size_t>(sampledHeight));
    // Two components to a word, in its 16-bit halves (blue and red, green and alpha): the columns of a
    // block's rows are summed first, then the block's columns; a block of up to 16×16 pixels sums within
    // them.
    sums_.resize(2 * w);
    std::uint32_t* blueRed = sums_.data();
    std::uint32_t* greenAlpha = sums_.data() + w;
    for (int sy = 0; sy < sampledHeight; ++sy) {
        std::fill(sums_.begin(), sums_.end(), 0);
        const int rows = std::min(step, height - sy * step);
        for (int y = sy * step; y < sy * step + rows; ++y) {
            const std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (std::size_t x = 0; x < w; ++x) {
                blueRed[x] += row[x] & 0x00FF00FF;
                greenAlpha[x] += (row[x] >> 8) & 0x00FF00FF;
            }
        }
        std::uint32_t* out = samples_.data() + static_cast<std::ptrdiff_t>(sy) * sampledWidth;
        for (int sx = 0; sx < sampledWidth; ++sx) {
            // A block cut by the right or bottom edge is the mean of the pixels it has.
            const int x0 = sx * step;
            const int x1 = std::min(x0 + step, width);
            std::uint32_t br = 0;
            std::uint32_t ga = 0;
            for (int x = x0; x < x1; ++x) {
                br += blueRed[x];
                ga += greenAlpha[x];
            }
            const auto count = static_cast<std::uint32_t>(rows * (x1 - x0));
            auto mean = [count](std::uint32_t total) { return (total + count / 2) / count; };
            out[sx] =
                mean(br & 0xFFFF) | mean(ga & 0xFFFF) << 8 | mean(br >> 16) << 16 | mean(ga >> 16) << 24;
        }
    }
}

}  // namespace platform::render
