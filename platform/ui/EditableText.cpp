#include "platform/ui/EditableText.h"

#include <utility>

#include "platform/ui/Utf8Text.h"

namespace platform::ui {
namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Where the last character of a valid UTF-8 text begins, and how many UTF-16 units it counts.
std::pair<std::size_t, std::size_t> lastOf(const std::string& text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && isContinuation(text[start])) {
        --start;
    }
    const bool outsideBasicPlane = (static_cast<unsigned char>(text[start]) & 0xF8) == 0xF0;
    return {start, outsideBasicPlane ? 2 : 1};
}

/// Whether `text` is valid UTF-8: it encodes back to itself.
bool isValidUtf8(std::string_view text) {
    for (unsigned char byte : text) {
        if (byte >= 0x80) {
            return Utf8Text::encode(Utf8Text::codePoints(text)) == text;
        }
    }
    return true;
}

}  // namespace

void EditableText::assign(std::string text) {
    text_ = std::move(text);
    measured_ = text_.empty();
    valid_ = true;
    length_ = 0;
}

void EditableText::clear() {
    assign(std::string());
}

void EditableText::measure() const {
    if (measured_) {
        return;
    }
    valid_ = isValidUtf8(text_);
    length_ = Utf8Text::utf16Length(text_);
    measured_ = true;
}

std::size_t EditableText::utf16Length() const {
    measure();
    return length_;
}

std::optional<TextRange> EditableText::lastCharacter() const {
    if (text_.empty()) {
        return std::nullopt;
    }
    measure();
    std::size_t units = 0;
    if (valid_) {
        units = lastOf(text_).second;
    } else {
        units = Utf8Text::codePoints(text_).back() >= 0x10000 ? 2 : 1;
    }
    return TextRange{length_ - units, units};
}

void EditableText::replace(TextRange range, std::string_view replacement) {
    measure();
    // An edit that reaches the end of a valid text: drop the characters the range covers from the end,
    // then add the replacement. The text before stays byte for byte what a whole re-encoding would give.
    const bool atEnd = range.location >= length_ || (range.length > 0 && range.end() >= length_);
    if (!valid_ || !atEnd) {
        text_ = Utf8Text::replace(text_, range, replacement);
        measured_ = false;
        return;
    }
    if (range.length > 0) {
        while (!text_.empty() && length_ > range.location) {
            const auto [start, units] = lastOf(text_);
            text_.resize(start);
            length_ -= units;
        }
    }
    text_.append(replacement);
    if (isValidUtf8(replacement)) {
        length_ += Utf8Text::utf16Length(replacement);
    } else {
        measured_ = false;
    }
}

}  // namespace platform::ui
