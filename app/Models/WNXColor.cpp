#include "app/Models/WNXColor.h"

#include <cctype>
#include <string>

#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Text.h"

namespace vomo {
namespace {

// The leading hexadecimal digits of a two-character pair, as the platform's scanner reads them.
int hexPair(std::string_view pair) {
    int value = 0;
    for (char c : pair) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

platform::ui::Color WNXColor::randColor() {
    auto component = [] {
        return static_cast<double>(platform::foundation::RandomSource::next() % 256) / 255.0;
    };
    const double red = component();
    const double green = component();
    const double blue = component();
    return platform::ui::Color::colorWithRed(red, green, blue, 1);
}

platform::ui::Color WNXColor::colorWithHexString(std::string_view text, double alpha) {
    // One character per UTF-16 unit, as the platform counts them: ASCII upper-cased, anything else a
    // placeholder that is no hexadecimal digit.
    std::string hex;
    for (unsigned char c : platform::foundation::trimWhitespaceAndNewlines(text)) {
        if (c < 0x80) {
            hex.push_back(static_cast<char>(std::toupper(c)));
        } else if (c >= 0xF0) {
            hex.append("??");
        } else if (c >= 0xC0) {
            hex.push_back('?');
        }
    }
    if (hex.rfind("0X", 0) == 0) {
        hex.erase(0, 2);
    }
    if (hex.rfind("#", 0) == 0) {
        hex.erase(0, 1);
    }
    if (hex.size() != 6) {
        return platform::ui::Color::clearColor();
    }
    const std::string_view digits(hex);
    return platform::ui::Color::colorWithRed(hexPair(digits.substr(0, 2)) / 255.0,
                                             hexPair(digits.substr(2, 2)) / 255.0,
                                             hexPair(digits.substr(4, 2)) / 255.0, alpha);
}

}  // namespace vomo
