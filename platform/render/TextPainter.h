#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextAlignment.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;

namespace platform::render {

/// Draws texts with Pango over a CJK font. Where lines break is the UI core's text metric's decision
/// (`TextMetric::breakLines`), so a label draws exactly the lines its measured size counted; Pango only
/// shapes each line (narrowed to the metric's width where the font is wider) and cuts the last one when the
/// text goes on.
class TextPainter {
  public:
    struct Style {
        ui::Font font = ui::Font::systemFontOfSize(17);
        ui::Color color = ui::Color::blackColor();
        ui::TextAlignment alignment = ui::TextAlignment::Left;
        ui::LineBreakMode lineBreak = ui::LineBreakMode::TruncatingTail;
        /// 0: as many lines as fit.
        long numberOfLines = 1;
        /// Centre the lines vertically in the rectangle (labels); else from its top (text views).
        bool centreVertically = true;
    };

    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    /// Draws `text` (or `attributed`, whose runs override the style's font, colour and strike-through)
    /// within `rect` as a label shows it.
    void draw(cairo_t* cr, std::string_view text, const std::optional<ui::AttributedString>& attributed,
              const Style& style, const ui::Rect& rect);
    /// One line centred vertically in `rect`, cut with "…" at the end (or the start with `keepEnd`) when
    /// it is wider.
    void drawLine(cairo_t* cr, std::string_view text, const ui::Font& font, const ui::Color& color,
                  const ui::Rect& rect, ui::TextAlignment alignment, bool keepEnd = false);
    /// The drawn width of `text` on one line: the font's, or the metric's where that is narrower (`draw`
    /// narrows a line the font would draw wider than the metric measured it).
    double width(std::string_view text, const ui::Font& font);

  private:
    /// What one character is drawn with.
    struct CharStyle {
        double size = 0;
        bool bold = false;
        ui::Color color;
        int strike = 0;
        std::optional<ui::Color> strikeColor;
        bool operator==(const CharStyle&) const = default;
    };
    /// A line laid out and shaped by Pango, kept from frame to frame: shaping is most of a text's cost, and
    /// a frame draws the lines the last one drew.
    struct ShapedLine {
        PangoLayout* layout = nullptr;
        /// The horizontal scale that brings the font's width to the metric's.
        double narrowing = 1;
        /// Pango's logical size of the line, in points.
        double width = 0;
        double height = 0;
    };
    static constexpr std::size_t kShapedLinesKept = 4096;

    const ShapedLine& shapedLine(const std::string& lineText, const std::vector<char32_t>& lineChars,
                                 const std::vector<CharStyle>& lineStyles, const ui::Font& font,
                                 int alignment, int ellipsize, double rectWidth);
    void forgetShapedLines();
    PangoFontDescription* description(const ui::Font& font);
    PangoLayout* lineLayout(std::string_view text, const ui::Font& font);
    /// How much wider than the font draws it a space must be to take the room the metric gives it.
    double spaceWidening(const ui::Font& font);

    PangoContext* context_ = nullptr;
    std::map<std::pair<bool, long>, PangoFontDescription*> descriptions_;
    std::map<std::pair<bool, long>, double> spaceWidenings_;
    std::unordered_map<std::string, ShapedLine> shaped_;
};

}  // namespace platform::render
