/*
 * Stores text with attribute runs measured in UTF-16 units. Each add appends a run clipped to the
 * current length, and runs never merge or split. Queries scan every run, so the most recently
 * added run that covers a position and sets the attribute wins.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

#include "platform/ui/Utf8Text.h"

namespace platform::ui {

std::size_t AttributedString::length() const {
    return Utf8Text::utf16Length(string_);
}

AttributedString::Run& AttributedString::addRun(TextRange range) {
    const std::size_t total = length();
    // With length 5, range {3,10} clips to {3,2}, and {8,2} becomes {5,0}, an empty run that
    // covers no position.
    const std::size_t start = std::min(range.location, total);
    const std::size_t end = std::min(range.end(), total);
    runs_.push_back(Run{TextRange{start, end - start}, {}, {}, {}, {}});
    return runs_.back();
}

void AttributedString::addFont(const Font& font, TextRange range) {
    addRun(range).font = font;
}

void AttributedString::addForegroundColor(const Color& color, TextRange range) {
    addRun(range).foregroundColor = color;
}

void AttributedString::addStrikethrough(int style, TextRange range, std::optional<Color> color) {
    Run& run = addRun(range);
    run.strikethroughStyle = style;
    run.strikethroughColor = color;
}

std::optional<Font> AttributedString::fontAt(std::size_t at) const {
    std::optional<Font> found;
    for (const Run& run : runs_) {
        // Later runs overwrite earlier ones; runs without a font are skipped.
        if (run.font && at >= run.range.location && at < run.range.end())
            found = run.font;
    }
    return found;
}

std::optional<Color> AttributedString::foregroundColorAt(std::size_t at) const {
    std::optional<Color> found;
    for (const Run& run : runs_) {
        if (run.foregroundColor && at >= run.range.location && at < run.range.end())
            found = run.foregroundColor;
    }
    return found;
}

int AttributedString::strikethroughStyleAt(std::size_t at) const {
    // Gives 0 when no covering run sets a style. A run that explicitly sets 0 still overrides an
    // earlier strikethrough.
    int found = 0;
    for (const Run& run : runs_) {
        if (run.strikethroughStyle && at >= run.range.location && at < run.range.end())
            found = *run.strikethroughStyle;
    }
    return found;
}

}  // namespace platform::ui
