#pragma once

#include <string_view>

#include "platform/ui/Color.h"

namespace vomo {

/// Colour helpers no screen calls.
class WNXColor {
  public:
    WNXColor() = delete;

    /// An opaque colour whose red, green and blue are each a random whole number 0 to 255, over 255.
    static platform::ui::Color randColor();
    /// The colour of six hexadecimal digits (red, green, blue) after an optional "0X" or "#" (white space
    /// trimmed and case ignored), with `alpha`. A text that is not six digits after the prefix gives the
    /// clear colour; a pair with a non-hexadecimal digit reads the hexadecimal digits before it.
    static platform::ui::Color colorWithHexString(std::string_view text, double alpha);
};

}  // namespace vomo
