/*
 * Draws text with Pango and Cairo, while ui::TextMetric decides where lines break, so a label
 * shows exactly the lines it was measured with. `draw` turns the UTF-8 text into code points, each
 * with its own style, and asks the metric for line breaks. It keeps as many lines as the line
 * count and the rectangle's height allow. It then fetches each line from the shaped-line cache and
 * shows it scaled horizontally by that line's narrowing. Three caches live as long as the painter:
 * font descriptions and space widenings, both keyed by weight and size in 1/64 points, and Pango
 * layouts keyed by everything that shapes a line. The layout cache is emptied all at once when it
 * fills.
 */
#include "platform/render/TextPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Paint.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/Utf8Text.h"

namespace platform::render {

namespace {

/// The CJK font from Debian's fonts-noto-cjk. Fontconfig falls back, character by character, to a font that
/// has what it lacks: the colour emoji of fonts-noto-color-emoji (a shopper's message may hold emoji), and
/// whatever is there when the CJK font is missing.
constexpr const char* kFamily = "Noto Sans CJK SC";
// Half a point of tolerance, used twice: a further line is kept if the total height passes the
// rectangle by no more than this, and an ellipsized line gets this much extra width so rounding
// does not cut a line measured to exactly fit.
constexpr double kSlack = 0.5;

// Maps a 0–1 channel to Pango's 16-bit range and clamps values outside it; for example 0.5 gives
// lround(32767.5) = 32768.
guint16 channel(double c) {
    return static_cast<guint16>(std::lround(std::clamp(c, 0.0, 1.0) * 65535));
}

}  // namespace

TextPainter::TextPainter() {
    // The context comes from Cairo's default font map and belongs to the painter; every layout
    // made from it is released before the destructor releases the context.
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // The same glyph positions at every scale and on every machine with the same fonts.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    // At 72 dots per inch, one point is one unit of the Cairo space the layouts are shown in.
    pango_cairo_context_set_resolution(context_, 72);
}

TextPainter::~TextPainter() {
    // Cached layouts are released before the context they were made from.
    forgetShapedLines();
    for (auto& [key, description] : descriptions_)
        pango_font_description_free(description);
    g_object_unref(context_);
}

PangoFontDescription* TextPainter::description(const ui::Font& font) {
    // Sizes are keyed in 1/64 points (17 pt gives 1088), so sizes less than about 1/128 point
    // apart share one description.
    const long size = std::lround(font.pointSize * 64);
    const std::pair<bool, long> key{font.isBold(), size};
    auto found = descriptions_.find(key);
    if (found != descriptions_.end())
        return found->second;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, kFamily);
    pango_font_description_set_weight(d, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The absolute size is at least one point, so a zero or negative point size still yields a
    // usable font.
    pango_font_description_set_absolute_size(d, std::max(1.0, font.pointSize) * PANGO_SCALE);
    descriptions_[key] = d;
    return d;
}

PangoLayout* TextPainter::lineLayout(std::string_view text, const ui::Font& font) {
    // The caller owns the returned layout and must unref it. Single-paragraph mode keeps Pango
    // from starting a new line at a newline; line breaks come only from the metric.
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, description(font));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

// The result is the metric's space advance minus Pango's space width, floored at zero. For
// example, if the metric gives 4.3 and the font 3.9, each space gets 0.4 points of letter spacing.
// It is cached under the same key as the descriptions.
double TextPainter::spaceWidening(const ui::Font& font) {
    const std::pair<bool, long> key{font.isBold(), std::lround(font.pointSize * 64)};
    auto found = spaceWidenings_.find(key);
    if (found != spaceWidenings_.end())
        return found->second;
    PangoLayout* layout = lineLayout(" ", font);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    const double widening = std::max(0.0, ui::TextMetric::advance(U' ', font.pointSize) -
                                              static_cast<double>(logical.width) / PANGO_SCALE);
    spaceWidenings_[key] = widening;
    return widening;
}

double TextPainter::width(std::string_view text, const ui::Font& font) {
    PangoLayout* layout = lineLayout(text, font);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    const auto spaces = static_cast<double>(std::count(text.begin(), text.end(), ' '));
    // Never wider than the metric: `draw` narrows such a line to it.
    const double metric = ui::TextMetric::widthOfText(text, font);
    // Pango's width plus the widening of each space, capped at the metric's width because `draw`
    // narrows any wider line to that width.
    return std::min(static_cast<double>(logical.width) / PANGO_SCALE + spaces * spaceWidening(font), metric);
}

void TextPainter::drawLine(cairo_t* cr, std::string_view text, const ui::Font& font, const ui::Color& color,
                           const ui::Rect& rect, ui::TextAlignment alignment, bool keepEnd) {
    // Skips empty text and fully transparent colour before any shaping or cache work.
    if (text.empty() || color.alpha <= 0)
        return;
    Style style;
    style.font = font;
    style.color = color;
    style.alignment = alignment;
    // `keepEnd` selects head truncation, which puts the "…" at the start so the end of the text
    // stays visible.
    style.lineBreak = keepEnd ? ui::LineBreakMode::TruncatingHead : ui::LineBreakMode::TruncatingTail;
    style.numberOfLines = 1;
    // One line whatever it holds: the metric's breaks at "\n" would keep only the first.
    std::string flat(text);
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    draw(cr, flat, std::nullopt, style, rect);
}

void TextPainter::draw(cairo_t* cr, std::string_view text,
                       const std::optional<ui::AttributedString>& attributed, const Style& style,
                       const ui::Rect& rect) {
    if (text.empty())
        return;
    // Each character with its style, as the metric and Pango both need it.
    const std::vector<char32_t> chars = ui::Utf8Text::codePoints(text);
    std::vector<ui::TextMetric::Glyph> glyphs;
    std::vector<CharStyle> styles;
    glyphs.reserve(chars.size());
    styles.reserve(chars.size());
    // `unit` is the index passed to the attributed lookups; it advances by two for code points of
    // 0x10000 and above, as UTF-16 does, and by one otherwise.
    std::size_t unit = 0;
    for (char32_t c : chars) {
        // Each character starts from the style's font and colour with no strike; any attributes at
        // its unit then override these.
        CharStyle s{style.font.pointSize, style.font.isBold(), style.color, 0, std::nullopt};
        if (attributed) {
            if (auto f = attributed->fontAt(unit)) {
                s.size = f->pointSize;
                s.bold = f->isBold();
            }
            if (auto color = attributed->foregroundColorAt(unit))
                s.color = *color;
            s.strike = attributed->strikethroughStyleAt(unit);
            // When several runs with a strikethrough colour cover the unit, the last one in
            // `runs()` wins.
            for (const auto& run : attributed->runs()) {
                if (run.strikethroughColor && unit >= run.range.location &&
                    unit < run.range.location + run.range.length)
                    s.strikeColor = run.strikethroughColor;
            }
        }
        glyphs.push_back({c, s.size});
        styles.push_back(s);
        unit += c >= 0x10000 ? 2 : 1;
    }

    // A single-line label gets no width limit, so the metric breaks only at newlines; multi-line
    // text breaks at the rectangle's width, with negative widths treated as zero.
    const double maxWidth =
        style.numberOfLines == 1 ? ui::TextMetric::kUnlimited : std::max(rect.width(), 0.0);
    const auto lines = ui::TextMetric::breakLines(glyphs, maxWidth);
    // As many lines as the label allows and its height holds (always at least one).
    std::size_t kept = 0;
    // The first line is always kept. A later line stops the loop when the line count is reached (0
    // means no limit) or when it would pass the height plus kSlack. For example, in a 40-point
    // rectangle two lines of 20.25 (40.5) fit, but 20.3 each does not.
    double height = 0;
    for (const auto& line : lines) {
        if (style.numberOfLines > 0 && static_cast<long>(kept) == style.numberOfLines)
            break;
        const double h = ui::TextMetric::lineHeight(line.fontSize > 0 ? line.fontSize : style.font.pointSize);
        if (kept > 0 && height + h > rect.height() + kSlack)
            break;
        height += h;
        ++kept;
    }
    // When centring, text taller than the rectangle starts above its top.
    double top = style.centreVertically ? rect.y() + (rect.height() - height) / 2 : rect.y();

    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (style.alignment == ui::TextAlignment::Center)
        alignment = PANGO_ALIGN_CENTER;
    else if (style.alignment == ui::TextAlignment::Right)
        alignment = PANGO_ALIGN_RIGHT;
    // Only the three truncating modes ellipsize; every other mode draws the line uncut.
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    switch (style.lineBreak) {
        case ui::LineBreakMode::TruncatingTail:
            ellipsize = PANGO_ELLIPSIZE_END;
            break;
        case ui::LineBreakMode::TruncatingHead:
            ellipsize = PANGO_ELLIPSIZE_START;
            break;
        case ui::LineBreakMode::TruncatingMiddle:
            ellipsize = PANGO_ELLIPSIZE_MIDDLE;
            break;
        default:
            break;
    }

    for (std::size_t i = 0; i < kept; ++i) {
        const auto& line = lines[i];
        const bool last = i + 1 == kept;
        // The last line shown takes the rest of the text when more follows, so that the cut shows.
        std::size_t end = line.end;
        // When more lines follow the last kept one, that line runs to the end of the text so
        // Pango's ellipsis shows the cut; for example, three lines with a limit of two make the
        // second line hold lines two and three.
        if (last && kept < lines.size())
            end = chars.size();
        std::vector<char32_t> lineChars;
        std::vector<CharStyle> lineStyles;
        for (std::size_t k = line.begin; k < end; ++k) {
            // Newlines inside a merged tail become spaces, as in drawLine.
            lineChars.push_back(chars[k] == '\n' ? U' ' : chars[k]);
            lineStyles.push_back(styles[k]);
        }
        const double lineHeight =
            ui::TextMetric::lineHeight(line.fontSize > 0 ? line.fontSize : style.font.pointSize);
        // An empty line, such as one between two newlines, still takes up its height.
        if (lineChars.empty()) {
            top += lineHeight;
            continue;
        }
        const std::string lineText = ui::Utf8Text::encode(lineChars);
        const ShapedLine& shaped =
            shapedLine(lineText, lineChars, lineStyles, style.font, alignment, ellipsize, rect.width());
        const double narrowing = shaped.narrowing;
        const double logicalHeight = shaped.height;
        double x = rect.x();
        // With ellipsizing, the layout has a width and Pango aligns inside it. Otherwise the
        // offset is computed here from the narrowed width: a rectangle 100 wide, shaped width 80
        // and narrowing 0.9 give w = 72 and a centred x of +14.
        if (ellipsize == PANGO_ELLIPSIZE_NONE && alignment != PANGO_ALIGN_LEFT) {
            const double w = shaped.width * narrowing;
            x += alignment == PANGO_ALIGN_CENTER ? (rect.width() - w) / 2 : rect.width() - w;
        }
        cairo_save(cr);
        // The line's logical height is centred inside the metric's line height, which sets the
        // line spacing.
        cairo_translate(cr, x, top + (lineHeight - logicalHeight) / 2);
        // Scaling after the translate narrows the line about its own left edge, leaving its
        // position unchanged.
        cairo_scale(cr, narrowing, 1);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, shaped.layout);
        cairo_restore(cr);
        top += lineHeight;
    }
    // Clears the current point left by cairo_move_to so the caller's next path does not start from
    // it.
    cairo_new_path(cr);
}

// The returned reference points into `shaped_` and holds only until the cache is next cleared,
// whether on overflow or destruction, so callers use it at once.
const TextPainter::ShapedLine& TextPainter::shapedLine(const std::string& lineText,
                                                       const std::vector<char32_t>& lineChars,
                                                       const std::vector<CharStyle>& lineStyles,
                                                       const ui::Font& font, int alignmentValue,
                                                       int ellipsizeValue, double rectWidth) {
    const auto alignment = static_cast<PangoAlignment>(alignmentValue);
    const auto ellipsize = static_cast<PangoEllipsizeMode>(ellipsizeValue);
    // Everything the shaped line depends on: its text, each run of one style, how it is aligned and cut,
    // and the width it is cut to.
    std::string key = lineText;
    // The NUL marks where the text ends and the packed binary fields begin.
    key.push_back('\0');
    // Appends the raw bytes of each value, so the key is binary and not readable text.
    auto put = [&key](auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(font.isBold());
    put(static_cast<int>(alignment));
    put(static_cast<int>(ellipsize));
    // Width affects only ellipsized lines, so an uncut line shares one entry across every
    // rectangle width.
    if (ellipsize != PANGO_ELLIPSIZE_NONE)
        put(std::lround(rectWidth * 64));
    // A style is written only where it changes, together with its index, so the key records runs:
    // styles AAABB write entries at 0 and 3.
    for (std::size_t k = 0; k < lineStyles.size(); ++k) {
        if (k > 0 && lineStyles[k] == lineStyles[k - 1])
            continue;
        const CharStyle& s = lineStyles[k];
        put(k);
        put(s.size);
        put(s.bold);
        put(s.color.red);
        put(s.color.green);
        put(s.color.blue);
        put(s.color.alpha);
        put(s.strike);
        if (s.strikeColor) {
            put(s.strikeColor->red);
            put(s.strikeColor->green);
            put(s.strikeColor->blue);
        }
    }
    auto found = shaped_.find(key);
    if (found != shaped_.end())
        return found->second;
    // A simple bound: screens draw a few hundred lines, so a full cache means the texts moved on.
    if (shaped_.size() >= kShapedLinesKept)
        forgetShapedLines();

    // The layout's base font takes the first character's size; each run's own size is set by the
    // attributes below.
    ui::Font base = font;
    base.pointSize = lineStyles.front().size;
    PangoLayout* layout = lineLayout(lineText, base);

    // Runs of one style become Pango attributes, by byte offset in the line.
    PangoAttrList* attrs = pango_attr_list_new();
    std::size_t byte = 0;
    std::size_t runStart = 0;
    std::size_t startByte = 0;
    // The loop runs to size() inclusive so the last run is flushed at k == size(); `byte` is
    // always the offset of character k, so a run covers [startByte, byte).
    for (std::size_t k = 0; k <= lineChars.size(); ++k) {
        const bool ends = k == lineChars.size() || !(lineStyles[k] == lineStyles[runStart]);
        if (ends) {
            const CharStyle& s = lineStyles[runStart];
            auto add = [&](PangoAttribute* a) {
                a->start_index = static_cast<guint>(startByte);
                a->end_index = static_cast<guint>(byte);
                pango_attr_list_insert(attrs, a);
            };
            add(pango_attr_size_new_absolute(static_cast<int>(std::lround(s.size * PANGO_SCALE))));
            add(pango_attr_weight_new(s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL));
            add(pango_attr_foreground_new(channel(s.color.red), channel(s.color.green),
                                          channel(s.color.blue)));
            add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(s.color.alpha))));
            // Any nonzero strike style draws one line, in the run's own strikethrough colour when
            // one is given.
            if (s.strike != 0) {
                add(pango_attr_strikethrough_new(TRUE));
                if (s.strikeColor)
                    add(pango_attr_strikethrough_color_new(channel(s.strikeColor->red),
                                                           channel(s.strikeColor->green),
                                                           channel(s.strikeColor->blue)));
            }
            runStart = k;
            startByte = byte;
        }
        if (k < lineChars.size())
            byte += ui::Utf8Text::encode(lineChars[k]).size();
    }
    // Screens indent a text with spaces to leave room for a badge drawn over its start: a space takes the
    // room the metric gives it, not the font's narrower one.
    byte = 0;
    // A second pass over the characters: each space gets letter spacing equal to the widening for
    // its own size and weight.
    for (std::size_t k = 0; k < lineChars.size(); ++k) {
        const std::size_t length = ui::Utf8Text::encode(lineChars[k]).size();
        if (lineChars[k] == U' ') {
            ui::Font spaceFont = base;
            spaceFont.pointSize = lineStyles[k].size;
            if (const double widening = spaceWidening(spaceFont); widening > 0) {
                PangoAttribute* a =
                    pango_attr_letter_spacing_new(static_cast<int>(std::lround(widening * PANGO_SCALE)));
                a->start_index = static_cast<guint>(byte);
                a->end_index = static_cast<guint>(byte + length);
                pango_attr_list_insert(attrs, a);
            }
        }
        byte += length;
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    pango_layout_set_alignment(layout, alignment);

    // The font draws some characters (digits, "%", Latin capitals) wider than the metric that sized the
    // label counts them. The line is drawn narrowed to the metric's width, so that a label sized to fit
    // its text shows it whole, and a cut falls where the metric puts it.
    PangoRectangle natural;
    // The natural width is measured before any width or ellipsis is set, so it is the width of the
    // whole line.
    pango_layout_get_extents(layout, nullptr, &natural);
    double metricWidth = 0;
    for (std::size_t k = 0; k < lineChars.size(); ++k)
        metricWidth += ui::TextMetric::advance(lineChars[k], lineStyles[k].size);
    const double naturalWidth = static_cast<double>(natural.width) / PANGO_SCALE;
    // The narrowing applies only when the font is wider than the metric: a natural width of 110
    // against a metric of 100 gives 0.909, while a narrower font keeps 1.
    const double narrowing = naturalWidth > metricWidth && metricWidth > 0 ? metricWidth / naturalWidth : 1.0;

    // The layout width is in unscaled units, so it is divided by the narrowing: a 100-point
    // rectangle at 0.9 gives 111.7 units, which are drawn as 100.5 points.
    if (ellipsize != PANGO_ELLIPSIZE_NONE)
        pango_layout_set_width(layout,
                               static_cast<int>(std::max(1.0, rectWidth + kSlack) / narrowing * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, ellipsize);

    // Measured after ellipsizing, so the stored width is that of the line as cut.
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const ShapedLine line{layout, narrowing, static_cast<double>(logical.width) / PANGO_SCALE,
                          static_cast<double>(logical.height) / PANGO_SCALE};
    // The cache now owns the layout; forgetShapedLines releases it.
    return shaped_.emplace(std::move(key), line).first->second;
}

// Releases every cached layout and empties the map; any ShapedLine reference handed out before
// this becomes invalid.
void TextPainter::forgetShapedLines() {
    for (auto& [key, line] : shaped_)
        g_object_unref(line.layout);
    shaped_.clear();
}

}  // namespace platform::render
