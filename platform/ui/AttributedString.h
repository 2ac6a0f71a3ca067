#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextRange.h"

namespace platform::ui {

/// A text with attributes over ranges (in UTF-16 units, as the screens count them): font, colour and
/// strike-through. A later attribute of the same kind wins where ranges overlap.
class AttributedString {
  public:
    struct Run {
        TextRange range;
        std::optional<Font> font;
        std::optional<Color> foregroundColor;
        /// Strike-through style (0 none, 1 single line).
        std::optional<int> strikethroughStyle;
        std::optional<Color> strikethroughColor;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text) : string_(std::move(text)) {}

    const std::string& string() const { return string_; }
    std::size_t length() const;
    const std::vector<Run>& runs() const { return runs_; }

    /// Adds attributes over `range`; the parts of `range` past the end of the text are ignored.
    void addFont(const Font& font, TextRange range);
    void addForegroundColor(const Color& color, TextRange range);
    void addStrikethrough(int style, TextRange range, std::optional<Color> color = std::nullopt);

    /// The attributes in force at UTF-16 position `at` (null when none was set there).
    std::optional<Font> fontAt(std::size_t at) const;
    std::optional<Color> foregroundColorAt(std::size_t at) const;
    int strikethroughStyleAt(std::size_t at) const;

    bool operator==(const AttributedString&) const = default;

  private:
    Run& addRun(TextRange range);
    std::string string_;
    std::vector<Run> runs_;
};

}  // namespace platform::ui
