#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

/// The one text metric of the headless platform, so that every measured size is predictable:
///
/// - a character that is CJK or otherwise full-width (East Asian Wide or Fullwidth: Hangul, CJK
///   ideographs and punctuation, kana, full-width forms such as "￥") advances the font size s;
///   a space advances 0.28 s, as a phone's system font draws it (screens indent a name with spaces to
///   leave room for a badge drawn over its start); every other character, "¥" included, advances 0.5 s;
/// - a line is ceil(1.2 s) high; a line of mixed sizes takes its largest size;
/// - the font's name (bold or not, "Helvetica") plays no part, only its size;
/// - wrapping is greedy: a line breaks at a space (which then takes no room at the line's end), before
///   or after a full-width character, or at "\n"; a word wider than the line is broken between
///   characters. An empty text measures 0 by 0.
///
/// Labels' `sizeToFit`, buttons' and search bars' fitting and every screen's text measuring use it.
class TextMetric {
  public:
    /// One character with the size of its font.
    struct Glyph {
        char32_t character = 0;
        double fontSize = 0;
    };

    /// One line of a wrapped text: the glyphs [begin, end) it shows (spaces where it wrapped and the "\n"
    /// that ended it are left out), its width and the largest font size on it.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        double width = 0;
        double fontSize = 0;
    };

    static constexpr double kUnlimited = std::numeric_limits<double>::infinity();

    static bool isFullWidth(char32_t c);
    static double advance(char32_t c, double fontSize);
    static double lineHeight(double fontSize);
    /// The width of `text` on one line.
    static double widthOfText(std::string_view text, const Font& font);
    /// The size of `text` wrapped within `maxWidth`, keeping at most `maxLines` lines (0: any number).
    static Size sizeOfText(std::string_view text, const Font& font, double maxWidth = kUnlimited,
                           long maxLines = 0);
    /// The platform's bounding rectangle of a text laid out from the line fragment origin: wrapped at
    /// `size.width`, keeping the lines that fit within `size.height`. Not rounded.
    static Rect boundingRectWithSize(std::string_view text, Size size, const Font& font);
    /// As `sizeOfText`, for characters of different sizes (attributed texts).
    static Size sizeOfGlyphs(const std::vector<Glyph>& glyphs, double maxWidth = kUnlimited,
                             long maxLines = 0, double maxHeight = kUnlimited);
    /// Every line of `glyphs` wrapped within `maxWidth`: the one line-breaking rule, which the sizes above
    /// and the renderer's drawing both follow. None for no glyphs.
    static std::vector<Line> breakLines(const std::vector<Glyph>& glyphs, double maxWidth = kUnlimited);
    /// The glyphs of `text`, each with the font's size.
    static std::vector<Glyph> glyphsOf(std::string_view text, double fontSize);
};

}  // namespace platform::ui
