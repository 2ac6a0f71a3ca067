/*
 * Turns image names into vector icons drawn with Cairo. iconForName lowercases a name and tests
 * keyword groups in a fixed order, and the first group with a substring hit decides the icon.
 * drawIcon then draws that icon as strokes and fills in a square fitted to a rectangle.
 * drawNamedImage joins the two and falls back to a grey labelled panel when no keyword matches.
 * Each drawing call saves and restores the Cairo state, so the colour, line width and fill rule
 * set here do not reach the caller.
 */
#include "platform/render/Icons.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/render/TextPainter.h"

namespace platform::render {

namespace {

// Only single bytes are lowered, so the UTF-8 keywords still match byte for byte.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A plain substring test, so "add_icon" and "btn_add" both match "add". The order of the tests in
// iconForName settles names that hit more than one group.
bool has(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return text.find(w) != std::string::npos; });
}

/// A pin: a round head over a point, with a hole.
void pinPath(cairo_t* cr, double cx, double top, double s) {
    // For s = 20: r = 6, the head's centre sits 7 below top, the point reaches top + 19 and the
    // hole has radius 2.4.
    const double r = s * 0.3;
    const double cy = top + r + s * 0.05;
    cairo_new_sub_path(cr);
    // The arc runs clockwise on screen from lower left, over the top, to lower right. The line to
    // the point and the closing segment turn the gap below into the pin's tip.
    cairo_arc(cr, cx, cy, r, M_PI * 0.85, M_PI * 2.15);
    cairo_line_to(cr, cx, top + s * 0.95);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole is traced the other way round; with the even-odd rule that the Pin case sets, it
    // stays unfilled.
    cairo_arc_negative(cr, cx, cy, r * 0.4, 0, -2 * M_PI);
}

void starPath(cairo_t* cr, double cx, double cy, double r) {
    // Ten vertices, 36 degrees apart starting straight up, alternate between the outer radius and
    // 0.45 of it to give five points.
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? r : r * 0.45;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

}  // namespace

Icon iconForName(const std::string& name) {
    const std::string n = lower(name);
    // Unselected names are tested first because they also contain later keywords: "unselect" holds
    // "select" and "uncheck" holds "check", so moving this test down would show them as checked.
    if (has(n, {"选择2", "未选", "unselect", "uncheck"}))
        return Icon::EmptyCircle;
    // Likewise "checked" contains "check", so the filled circle must win over the plain tick.
    if (has(n, {"选择", "选中", "checked", "select"}))
        return Icon::CheckedCircle;
    if (has(n, {"check", "勾", "对号"}))
        return Icon::Check;
    // The directional arrows come before the generic arrow group below, which would otherwise turn
    // "arrow_down" into a right chevron.
    if (has(n, {"arrow_down", "arrowdown", "downarrow", "arrow-down", "下拉", "向下"}))
        return Icon::ChevronDown;
    if (has(n, {"arrow_up", "arrowup", "uparrow", "arrow-up", "向上"}))
        return Icon::ChevronUp;
    if (has(n, {"back", "返回", "arrow_left", "leftarrow", "向左"}))
        return Icon::ChevronLeft;
    if (has(n, {"arrow", "箭头", "more", "更多"}))
        return Icon::ChevronRight;
    if (has(n, {"pin", "location", "定位", "地址", "位置"}))
        return Icon::Pin;
    if (has(n, {"search", "搜索", "查找"}))
        return Icon::Search;
    if (has(n, {"cart", "购物车", "shopcar"}))
        return Icon::Cart;
    if (has(n, {"reduce", "minus", "减", "jian"}))
        return Icon::Minus;
    if (has(n, {"add", "plus", "加"}))
        return Icon::Plus;
    if (has(n, {"star", "星"}))
        return Icon::Star;
    if (has(n, {"share", "分享"}))
        return Icon::Share;
    if (has(n, {"消息", "message", "客服", "chat"}))
        return Icon::Message;
    if (has(n, {"头像", "avatar", "person", "user"}))
        return Icon::Person;
    if (has(n, {"首页", "home"}))
        return Icon::Home;
    if (has(n, {"close", "关闭", "删除", "delete", "跳过"}))
        return Icon::Close;
    return Icon::None;
}

void drawIcon(cairo_t* cr, Icon icon, const ui::Rect& rect, const ui::Color& color) {
    // The icon fills the largest centred square that fits: a 40×24 rect gives s = 24, with the
    // square's corner 8 points in from the left. Empty rects and None draw nothing.
    const double s = std::min(rect.width(), rect.height());
    if (s <= 0 || icon == Icon::None)
        return;
    const double x = rect.midX() - s / 2;
    const double y = rect.midY() - s / 2;
    const double cx = rect.midX();
    const double cy = rect.midY();
    cairo_save(cr);
    // Clears any path the caller left, which the first stroke or fill below would otherwise draw
    // too.
    cairo_new_path(cr);
    setColor(cr, color);
    // Eight percent of the size, never under one unit: s = 24 gives 1.92, and s = 10 gives 1.
    cairo_set_line_width(cr, std::max(1.0, s * 0.08));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Adds a segment in the square's unit coordinates (0,0 top left, 1,1 bottom right) without
    // stroking it, so several calls before one stroke form one drawing.
    auto line = [&](double x1, double y1, double x2, double y2) {
        cairo_move_to(cr, x + x1 * s, y + y1 * s);
        cairo_line_to(cr, x + x2 * s, y + y2 * s);
    };
    switch (icon) {
        case Icon::Home:
            cairo_move_to(cr, x + 0.1 * s, y + 0.5 * s);
            cairo_line_to(cr, cx, y + 0.12 * s);
            cairo_line_to(cr, x + 0.9 * s, y + 0.5 * s);
            cairo_move_to(cr, x + 0.22 * s, y + 0.42 * s);
            cairo_line_to(cr, x + 0.22 * s, y + 0.88 * s);
            cairo_line_to(cr, x + 0.78 * s, y + 0.88 * s);
            cairo_line_to(cr, x + 0.78 * s, y + 0.42 * s);
            cairo_stroke(cr);
            break;
        case Icon::Cart:
            cairo_move_to(cr, x + 0.08 * s, y + 0.18 * s);
            cairo_line_to(cr, x + 0.24 * s, y + 0.18 * s);
            cairo_line_to(cr, x + 0.34 * s, y + 0.66 * s);
            cairo_line_to(cr, x + 0.82 * s, y + 0.66 * s);
            cairo_line_to(cr, x + 0.9 * s, y + 0.32 * s);
            cairo_line_to(cr, x + 0.28 * s, y + 0.32 * s);
            cairo_stroke(cr);
            // The stroke above consumed the path, so each wheel starts fresh with no line joining
            // it to the frame.
            cairo_arc(cr, x + 0.4 * s, y + 0.82 * s, s * 0.07, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, x + 0.76 * s, y + 0.82 * s, s * 0.07, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Icon::Person:
            cairo_arc(cr, cx, y + 0.33 * s, s * 0.18, 0, 2 * M_PI);
            cairo_stroke(cr);
            // The shoulders are the upper part of a circle centred near the square's bottom, an
            // arc bulging upward.
            cairo_arc(cr, cx, y + 0.95 * s, s * 0.36, M_PI * 1.1, M_PI * 1.9);
            cairo_stroke(cr);
            break;
        case Icon::Pin:
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            pinPath(cr, cx, y, s);
            cairo_fill(cr);
            break;
        case Icon::Search:
            cairo_arc(cr, x + 0.42 * s, y + 0.42 * s, s * 0.26, 0, 2 * M_PI);
            cairo_stroke(cr);
            line(0.62, 0.62, 0.88, 0.88);
            cairo_stroke(cr);
            break;
        case Icon::Plus:
            cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * M_PI);
            cairo_stroke(cr);
            line(0.28, 0.5, 0.72, 0.5);
            line(0.5, 0.28, 0.5, 0.72);
            cairo_stroke(cr);
            break;
        case Icon::Minus:
            cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * M_PI);
            cairo_stroke(cr);
            line(0.28, 0.5, 0.72, 0.5);
            cairo_stroke(cr);
            break;
        case Icon::Check:
            cairo_move_to(cr, x + 0.18 * s, y + 0.52 * s);
            cairo_line_to(cr, x + 0.42 * s, y + 0.74 * s);
            cairo_line_to(cr, x + 0.84 * s, y + 0.28 * s);
            cairo_stroke(cr);
            break;
        case Icon::CheckedCircle:
            cairo_arc(cr, cx, cy, s * 0.45, 0, 2 * M_PI);
            cairo_fill(cr);
            // The tick is white over a disc in the given colour, whatever that colour is.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, x + 0.27 * s, y + 0.52 * s);
            cairo_line_to(cr, x + 0.44 * s, y + 0.68 * s);
            cairo_line_to(cr, x + 0.74 * s, y + 0.36 * s);
            cairo_stroke(cr);
            break;
        case Icon::EmptyCircle:
            cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case Icon::Star:
            // Lowered by 0.04·s because the points reach 0.46·s above the centre but only about
            // 0.37·s below it; the shift centres the star vertically.
            starPath(cr, cx, cy + s * 0.04, s * 0.46);
            cairo_fill(cr);
            break;
        case Icon::ChevronLeft:
            line(0.64, 0.15, 0.32, 0.5);
            line(0.32, 0.5, 0.64, 0.85);
            cairo_stroke(cr);
            break;
        case Icon::ChevronRight:
            line(0.36, 0.15, 0.68, 0.5);
            line(0.68, 0.5, 0.36, 0.85);
            cairo_stroke(cr);
            break;
        case Icon::ChevronUp:
            line(0.15, 0.64, 0.5, 0.32);
            line(0.5, 0.32, 0.85, 0.64);
            cairo_stroke(cr);
            break;
        case Icon::ChevronDown:
            line(0.15, 0.36, 0.5, 0.68);
            line(0.5, 0.68, 0.85, 0.36);
            cairo_stroke(cr);
            break;
        case Icon::Share:
            cairo_arc(cr, x + 0.74 * s, y + 0.22 * s, s * 0.1, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, x + 0.26 * s, y + 0.5 * s, s * 0.1, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, x + 0.74 * s, y + 0.78 * s, s * 0.1, 0, 2 * M_PI);
            cairo_fill(cr);
            line(0.74, 0.22, 0.26, 0.5);
            line(0.26, 0.5, 0.74, 0.78);
            cairo_stroke(cr);
            break;
        case Icon::Message:
            rectPath(cr, ui::Rect(x + 0.1 * s, y + 0.16 * s, 0.8 * s, 0.56 * s), s * 0.12);
            cairo_stroke(cr);
            cairo_move_to(cr, x + 0.3 * s, y + 0.72 * s);
            cairo_line_to(cr, x + 0.26 * s, y + 0.9 * s);
            cairo_line_to(cr, x + 0.48 * s, y + 0.72 * s);
            cairo_stroke(cr);
            break;
        case Icon::Close:
            line(0.25, 0.25, 0.75, 0.75);
            line(0.75, 0.25, 0.25, 0.75);
            cairo_stroke(cr);
            break;
        case Icon::None:
            break;
    }
    cairo_restore(cr);
}

void drawNamedImage(const Paint& paint, const std::string& name, const ui::Rect& rect, const ui::Color& tint,
                    bool labelled) {
    if (rect.isEmpty())
        return;
    // A name that maps to an icon is drawn as that icon in the tint, with no panel and no label;
    // the tint is used only here.
    if (const Icon icon = iconForName(name); icon != Icon::None) {
        drawIcon(paint.cr, icon, rect, tint);
        return;
    }
    // A neutral placeholder: a light panel with a thin edge and the name, so the shopper's eye still sees
    // where a picture goes and which.
    cairo_t* cr = paint.cr;
    cairo_save(cr);
    rectPath(cr, rect);
    // The clip keeps the name from running past the rect and cuts away the outer half of the edge
    // stroke.
    cairo_clip(cr);
    fillRect(cr, rect, ui::Color::colorWithRGB255(232, 232, 236));
    // A width of 1 / scale is one device pixel, which is 0.5 points at scale 2.
    strokeRect(cr, rect, ui::Color::colorWithRGB255(200, 200, 208), 1 / paint.scale);
    // Small rects get only the panel; the label needs at least 16 by 10.
    if (labelled && rect.height() >= 10 && rect.width() >= 16) {
        // The type is 40% of the height, kept between 6 and 10: a height of 20 gives 8, 12 gives 6
        // (raised from 4.8), and 40 gives 10.
        const double size = std::clamp(std::min(rect.height() * 0.4, 10.0), 6.0, 10.0);
        paint.text.drawLine(cr, name, ui::Font::systemFontOfSize(size),
                            ui::Color::colorWithRGB255(140, 140, 150), rect.insetBy(2, 0),
                            ui::TextAlignment::Center);
    }
    cairo_restore(cr);
}

}  // namespace platform::render
