/*
 * Implements the read-only text view. The plain text and the attributed text are kept in step.
 * Fitting builds a glyph list, with each character's font size, and hands it to the text metric.
 */
#include "platform/ui/Label.h"

#include "platform/ui/TextMetric.h"
#include "platform/ui/Utf8Text.h"

namespace platform::ui {

std::shared_ptr<Label> Label::create(const Rect& frame) {
    return std::make_shared<Label>(frame);
}

Label::Label(const Rect& frame) : View(frame) {
    userInteractionEnabled = false;
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    setNeedsLayout();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    text_ = attributedText_ ? attributedText_->string() : std::string();
    setNeedsLayout();
}

Size Label::sizeThatFits(Size size) const {
    // A one-line label, or a width of zero or less, is measured with no width limit. With
    // numberOfLines 0 and width 200, the text wraps at 200.
    const double maxWidth = numberOfLines == 1 || size.width <= 0 ? TextMetric::kUnlimited : size.width;
    std::vector<TextMetric::Glyph> glyphs;
    std::size_t unit = 0;
    for (char32_t c : Utf8Text::codePoints(text_)) {
        double fontSize = font.pointSize;
        if (attributedText_) {
            if (auto f = attributedText_->fontAt(unit))
                fontSize = f->pointSize;
        }
        glyphs.push_back({c, fontSize});
        // unit counts positions as UTF-16 does, and those positions are what fontAt is asked with.
        // A code point from U+10000 up is a surrogate pair and counts as two.
        unit += c >= 0x10000 ? 2 : 1;
    }
    return TextMetric::sizeOfGlyphs(glyphs, maxWidth, numberOfLines);
}

Rect Label::textRectForBounds(const Rect& bounds, long) const {
    return bounds;
}

std::string Label::describe() const {
    return className() + " \"" + text_ + "\"";
}

}  // namespace platform::ui
