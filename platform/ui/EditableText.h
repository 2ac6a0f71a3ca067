#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/TextRange.h"

namespace platform::ui {

/// The text of a text input, edited as `Utf8Text::replace` edits a text, with its length in UTF-16 units
/// kept at hand: typing at the end and deleting the last characters cost what they change, however long
/// the text. Other edits, and a text that is not valid UTF-8, take a pass over the whole text.
class EditableText {
  public:
    const std::string& string() const { return text_; }
    bool empty() const { return text_.empty(); }
    /// Replaces the whole text; it is measured when next needed.
    void assign(std::string text);
    void clear();
    /// The length in UTF-16 units, as `Utf8Text::utf16Length` counts it.
    std::size_t utf16Length() const;
    /// The UTF-16 range of the last character; nothing when the text is empty.
    std::optional<TextRange> lastCharacter() const;
    /// The text with `range` replaced by `replacement`, exactly as `Utf8Text::replace` gives it.
    void replace(TextRange range, std::string_view replacement);

  private:
    /// Measures the text when it is not measured yet.
    void measure() const;

    std::string text_;
    /// Whether `text_` is valid UTF-8 and `length_` its UTF-16 length; unknown until measured.
    mutable bool measured_ = true;
    mutable bool valid_ = true;
    mutable std::size_t length_ = 0;
};

}  // namespace platform::ui
