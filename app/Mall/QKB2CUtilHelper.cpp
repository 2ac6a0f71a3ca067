#include "app/Mall/QKB2CUtilHelper.h"

#include <algorithm>
#include <array>
#include <regex>

#include "app/Models/Utils.h"
#include "platform/foundation/Text.h"

namespace vomo {

namespace {

/// Bytes in the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte, so a broken text
/// still moves on).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

/// Whether the character at `at` ends a line, which the pattern's "." does not match.
bool isLineTerminator(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x0A && c <= 0x0D)
        return true;
    const std::string_view rest = text.substr(at);
    return rest.starts_with("\xC2\x85") || rest.starts_with("\xE2\x80\xA8") ||
           rest.starts_with("\xE2\x80\xA9");
}

/// The value of two hexadecimal characters read from the start while digits follow; 0 without any.
int colourPairValue(std::string_view pair) {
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

std::optional<std::string> QKB2CUtilHelper::getDateWithDateString(std::string_view date,
                                                                  std::string_view inputFormat,
                                                                  std::string_view outFormat) {
    return Utils::getDateWithDateString(date, inputFormat, outFormat);
}

std::string QKB2CUtilHelper::getImageTypeWithImageName(std::string_view imageName) {
    // The search ".(png|PNG|jpg|jpeg|JPG|JPEG)": any one character (not a line end) before the type.
    static constexpr std::array<std::string_view, 6> kTypes = {"png", "PNG", "jpg", "jpeg", "JPG", "JPEG"};
    for (std::size_t at = 0; at < imageName.size();) {
        const std::size_t next =
            std::min(imageName.size(), at + sequenceLength(static_cast<unsigned char>(imageName[at])));
        if (!isLineTerminator(imageName, at)) {
            for (std::string_view type : kTypes) {
                if (imageName.substr(next).starts_with(type))
                    return std::string(imageName.substr(at));
            }
        }
        at = next;
    }
    return " ";
}

bool QKB2CUtilHelper::validateMobile(std::string_view mobile) {
    // Tried in this order; each must match the whole text.
    static const std::array<std::regex, 4> kPatterns = {
        std::regex(R"(^1(3[0-9]|5[0-35-9]|7[0-9]|8[025-9])\d{8}$)"),
        std::regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|7[0-9]|8[278])\d)\d{7}$)"),
        std::regex(R"(^1((33|53|7[0-9]|8[019])[0-9]|349)\d{7}$)"),
        std::regex(R"(^1(3[0-2]|5[256]|7[0-9]|8[56])\d{8}$)"),
    };
    for (const std::regex& pattern : kPatterns) {
        if (std::regex_match(mobile.begin(), mobile.end(), pattern))
            return true;
    }
    return false;
}

std::optional<std::string> QKB2CUtilHelper::getChineseWeek(long week) {
    static constexpr std::array<const char*, 7> kNames = {"周日", "周一", "周二", "周三",
                                                          "周四", "周五", "周六"};
    if (week < 1 || week > 7)
        return std::nullopt;
    return std::string(kNames[static_cast<std::size_t>(week - 1)]);
}

std::string QKB2CUtilHelper::md5(std::string_view text) {
    return Utils::md5(text);
}

std::string QKB2CUtilHelper::sha1(std::string_view text) {
    return Utils::sha1(text);
}

std::string QKB2CUtilHelper::parseURLParamsWithParamName(std::string_view name, std::string_view webaddress) {
    // The name is matched as written: put into a pattern unescaped, a name such as "a.b" or "(" would match
    // other parameters or nothing at all.
    return Utils::parseURLParamsWithParamName(name, webaddress);
}

std::string QKB2CUtilHelper::convertNumberToString(std::optional<double> number) {
    return Utils::convertNumberToString(number);
}

void QKB2CUtilHelper::imitateIOS7AlertViewAnimationWithView(platform::ui::View& view, double dur) {
    Utils::imitateIOS7AlertViewAnimationWithView(view, dur);
}

std::optional<platform::ui::IndexPath> QKB2CUtilHelper::findIndexPathWithView(
    const platform::ui::TableView& tableView, const platform::ui::TouchEvent& event) {
    return Utils::findIndexPathWithView(tableView, event);
}

platform::ui::Color QKB2CUtilHelper::colorWithHexString(std::string_view text) {
    // One character per UTF-16 unit, as the pairs are counted: ASCII upper-cased, anything else a stand-in
    // that is no hexadecimal digit.
    std::string hex;
    for (unsigned char c : platform::foundation::trimWhitespaceAndNewlines(text)) {
        if (c < 0x80) {
            hex.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
        } else if (c >= 0xF0) {
            hex.append("??");
        } else if (c >= 0xC0) {
            hex.push_back('?');
        }
    }
    std::string_view digits(hex);
    if (digits.starts_with("0X"))
        digits.remove_prefix(2);
    if (digits.starts_with("#"))
        digits.remove_prefix(1);
    // A pair past the end of a short text is empty and reads as 0, like a pair with no digit.
    auto component = [&](std::size_t index) {
        const std::size_t from = 2 * index;
        return from < digits.size() ? colourPairValue(digits.substr(from, 2)) / 255.0 : 0.0;
    };
    return platform::ui::Color::colorWithRed(component(0), component(1), component(2), 1);
}

}  // namespace vomo
