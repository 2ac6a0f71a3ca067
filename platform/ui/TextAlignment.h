#pragma once

namespace platform::ui {

/// Horizontal alignment of a text in its view.
enum class TextAlignment { Left, Center, Right, Justified, Natural };

/// How a text that does not fit is cut.
enum class LineBreakMode {
    WordWrapping,
    CharWrapping,
    Clipping,
    TruncatingHead,
    TruncatingTail,
    TruncatingMiddle
};

}  // namespace platform::ui
