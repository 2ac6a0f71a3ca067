#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextRange.h"

namespace platform::ui {

/// Helpers for UTF-8 texts measured and edited in the platform's units. A byte that is not part of a
/// valid UTF-8 sequence counts as one character (U+FFFD), so bad input is never lost or overrun.
class Utf8Text {
  public:
    /// The Unicode scalar values of `text`, in order.
    static std::vector<char32_t> codePoints(std::string_view text);
    /// The UTF-8 encoding of `codePoints`.
    static std::string encode(const std::vector<char32_t>& codePoints);
    static std::string encode(char32_t codePoint);
    /// The length of `text` in UTF-16 code units.
    static std::size_t utf16Length(std::string_view text);
    /// `text` with the UTF-16 range `range` replaced by `replacement`. A range past the end is clipped;
    /// a range that splits a surrogate pair takes the whole character.
    static std::string replace(std::string_view text, TextRange range, std::string_view replacement);
    /// The first `units` UTF-16 code units of `text` (never splitting a character).
    static std::string prefixUtf16(std::string_view text, std::size_t units);
};

}  // namespace platform::ui
