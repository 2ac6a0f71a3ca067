/*
 * Measures and wraps text with one fixed metric, so every layout is predictable. Each glyph's
 * advance depends only on its character class and font size. breakLines greedily fills lines word
 * by word and breaks over-wide words between characters. sizeOfGlyphs then stacks the resulting
 * line heights under line-count and height limits. The text entry points all convert their string
 * to glyphs through glyphsOf first.
 */
#include "platform/ui/TextMetric.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8Text.h"

namespace platform::ui {

namespace {

// A tolerance on width and height comparisons, so that a sum landing on the limit through rounding
// error still fits.
constexpr double kSlack = 1e-9;

// A line while it is being filled.
struct OpenLine {
    TextMetric::Line line;
    // Trailing spaces are dropped at a wrap. Spaces at the start of a line still count, because
    // place adds them before the first word.
    double pendingSpace = 0;  // spaces seen after the last character, counted only if more follows
    bool empty = true;
};

}  // namespace

std::vector<TextMetric::Glyph> TextMetric::glyphsOf(std::string_view text, double fontSize) {
    std::vector<Glyph> glyphs;
    for (char32_t c : Utf8Text::codePoints(text))
        glyphs.push_back({c, fontSize});
    return glyphs;
}

bool TextMetric::isFullWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||  // Hangul Jamo initials
           (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, symbols and punctuation
           (c >= 0x3041 && c <= 0x33FF) ||  // kana, bopomofo, CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
           (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and later
}

double TextMetric::advance(char32_t c, double fontSize) {
    if (c == U' ')
        return 0.28 * fontSize;
    return isFullWidth(c) ? fontSize : 0.5 * fontSize;
}

double TextMetric::lineHeight(double fontSize) {
    // Size 17 gives ceil(20.4) = 21.
    return std::ceil(1.2 * fontSize);
}

double TextMetric::widthOfText(std::string_view text, const Font& font) {
    double width = 0;
    for (char32_t c : Utf8Text::codePoints(text)) {
        // Line breaks add no width. The text is measured as if it stood on one line.
        if (c != '\n')
            width += advance(c, font.pointSize);
    }
    return width;
}

Size TextMetric::sizeOfText(std::string_view text, const Font& font, double maxWidth, long maxLines) {
    return sizeOfGlyphs(glyphsOf(text, font.pointSize), maxWidth, maxLines);
}

Rect TextMetric::boundingRectWithSize(std::string_view text, Size size, const Font& font) {
    // A non-positive dimension means no limit in that direction.
    const double maxWidth = size.width > 0 ? size.width : kUnlimited;
    const double maxHeight = size.height > 0 ? size.height : kUnlimited;
    return Rect(Point{}, sizeOfGlyphs(glyphsOf(text, font.pointSize), maxWidth, 0, maxHeight));
}

Size TextMetric::sizeOfGlyphs(const std::vector<Glyph>& glyphs, double maxWidth, long maxLines,
                              double maxHeight) {
    Size size;
    long kept = 0;
    for (const Line& line : breakLines(glyphs, maxWidth)) {
        if (maxLines > 0 && kept == maxLines)
            break;
        // A line holding no glyphs, such as the one after a trailing "\n", has size 0 and takes
        // the first glyph's size. glyphs is non-empty here, because breakLines returns no lines
        // for no glyphs.
        const double h = lineHeight(line.fontSize > 0 ? line.fontSize : glyphs.front().fontSize);
        // The first line is always kept. With size 17 and maxHeight 40, line one gives 21, and
        // line two would make 42 > 40, so the result is 21 high.
        if (kept > 0 && size.height + h > maxHeight + kSlack)
            break;
        size.height += h;
        size.width = std::max(size.width, line.width);
        ++kept;
    }
    return size;
}

std::vector<TextMetric::Line> TextMetric::breakLines(const std::vector<Glyph>& glyphs, double maxWidth) {
    std::vector<Line> done;
    if (glyphs.empty())
        return done;
    OpenLine open;
    // Closes the open line and starts an empty one at glyph begin.
    auto newLine = [&](std::size_t begin) {
        done.push_back(open.line);
        open = OpenLine{};
        open.line.begin = begin;
        open.line.end = begin;
    };
    auto place = [&](std::size_t end, double width, double font) {
        // Pending spaces become width only now, once a character follows them.
        open.line.width += open.pendingSpace + width;
        open.line.end = end;
        open.pendingSpace = 0;
        open.line.fontSize = std::max(open.line.fontSize, font);
        open.empty = false;
    };

    std::size_t i = 0;
    while (i < glyphs.size()) {
        const Glyph g = glyphs[i];
        // The "\n" ends the line it is on; its size still counts toward that line's height, and
        // the next line starts after it.
        if (g.character == '\n') {
            open.line.fontSize = std::max(open.line.fontSize, g.fontSize);
            newLine(i + 1);
            ++i;
            continue;
        }
        if (g.character == ' ') {
            open.pendingSpace += advance(' ', g.fontSize);
            open.line.fontSize = std::max(open.line.fontSize, g.fontSize);
            ++i;
            continue;
        }
        // A word: one full-width character, or a run of other characters up to a space or a full-width one.
        std::size_t end = i + 1;
        if (!isFullWidth(g.character)) {
            while (end < glyphs.size() && glyphs[end].character != ' ' && glyphs[end].character != '\n' &&
                   !isFullWidth(glyphs[end].character)) {
                ++end;
            }
        }
        double wordWidth = 0;
        double wordFont = 0;
        for (std::size_t k = i; k < end; ++k) {
            wordWidth += advance(glyphs[k].character, glyphs[k].fontSize);
            wordFont = std::max(wordFont, glyphs[k].fontSize);
        }
        // A word goes on an empty line regardless of its width. Otherwise it must fit together
        // with the spaces before it: at size 10 with maxWidth 30, "ab cd" gives 10 + 2.8 + 10 =
        // 22.8 and fits.
        if (open.empty || open.line.width + open.pendingSpace + wordWidth <= maxWidth + kSlack) {
            // Example: size 10, maxWidth 20, "abcdef" gives "abcd" at width 20 (within kSlack) and
            // "ef" at 10.
            if (open.empty && wordWidth > maxWidth + kSlack) {
                // Too wide for any line: break between characters.
                for (std::size_t k = i; k < end; ++k) {
                    const double w = advance(glyphs[k].character, glyphs[k].fontSize);
                    if (!open.empty && open.line.width + w > maxWidth + kSlack)
                        newLine(k);
                    place(k + 1, w, glyphs[k].fontSize);
                }
            } else {
                place(end, wordWidth, wordFont);
            }
            i = end;
        } else {
            // The spaces before the word that moves on take no room at either line's end.
            open.pendingSpace = 0;
            newLine(i);
        }
    }
    // The last open line is always kept, so any glyphs give at least one line, and a trailing "\n"
    // adds an empty one.
    done.push_back(open.line);
    return done;
}

}  // namespace platform::ui
