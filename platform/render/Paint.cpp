/*
 * Drawing helpers that the renderer's painters share, all working on a Cairo context that is
 * already scaled to points. fillRect and strokeRect first build an outline with rectPath, then
 * pick the colour with setColor, then fill or stroke, which uses up the path. hairline is
 * separate: it turns one device pixel into points through the Paint's scale.
 */
#include "platform/render/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::render {

ui::Color systemBlue() {
    return ui::Color::colorWithRGB255(0, 122, 255);
}

void setColor(cairo_t* cr, const ui::Color& color, double alpha) {
    // The two alphas multiply, so a colour with alpha 0.5 drawn at alpha 0.5 lands at 0.25.
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
}

void rectPath(cairo_t* cr, const ui::Rect& rect, double radius, unsigned corners) {
    const double x = rect.minX();
    const double y = rect.minY();
    const double w = rect.maxX() - x;
    const double h = rect.maxY() - y;
    // The radius is clamped to half the shorter side so that opposite arcs never overlap: a 100×40
    // rect asked for radius 30 gets 20.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    auto rr = [&](unsigned corner) { return (corners & corner) != 0 ? r : 0.0; };
    cairo_new_sub_path(cr);
    const double tl = rr(1);
    const double tr = rr(2);
    const double bl = rr(4);
    const double br = rr(8);
    // The outline runs clockwise from the top edge. A corner whose bit is clear gets radius 0 and
    // so stays square.
    cairo_move_to(cr, x + tl, y);
    cairo_line_to(cr, x + w - tr, y);
    if (tr > 0)
        cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h - br);
    if (br > 0)
        cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_line_to(cr, x + bl, y + h);
    if (bl > 0)
        cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_line_to(cr, x, y + tl);
    if (tl > 0)
        cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillRect(cairo_t* cr, const ui::Rect& rect, const ui::Color& color, double radius) {
    if (color.alpha <= 0 || rect.isEmpty())
        return;
    rectPath(cr, rect, radius);
    setColor(cr, color);
    cairo_fill(cr);
}

void strokeRect(cairo_t* cr, const ui::Rect& rect, const ui::Color& color, double width, double radius) {
    if (color.alpha <= 0 || width <= 0 || rect.isEmpty())
        return;
    // Cairo strokes centred on the path, so the path is inset by half the width to keep the whole
    // line inside `rect`. The radius shrinks by the same amount so the outer edge keeps `radius`:
    // width 2 and radius 8 give a path inset by 1 with radius 7.
    rectPath(cr, rect.insetBy(width / 2, width / 2), std::max(0.0, radius - width / 2));
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void hairline(const Paint& paint, double x1, double x2, double y, const ui::Color& color) {
    if (x2 <= x1)
        return;
    // One device pixel in points: at scale 2 that is 0.5, filled as a thin rectangle downward from
    // `y`.
    const double px = 1 / paint.scale;
    cairo_rectangle(paint.cr, x1, y, x2 - x1, px);
    setColor(paint.cr, color);
    cairo_fill(paint.cr);
}

}  // namespace platform::render
