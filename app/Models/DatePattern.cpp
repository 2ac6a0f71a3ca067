/*
 * Parses and formats dates against a subset of pattern letters (y M d H h m s S a E), writing
 * Chinese weekday and half-day words. tokenize splits a pattern into letter runs and merged
 * literal text, rejecting unsupported letters and month names. parse walks the tokens consuming
 * the text, and format walks them appending output. Both return nullopt for a rejected pattern;
 * parse also does so on any mismatch, leftover text or out-of-range field.
 */
#include "app/Models/DatePattern.h"

#include <array>
#include <cstdio>

namespace vomo {
namespace {

// Any other ASCII letter rejects the pattern; non-letters become literals.
constexpr std::string_view kSupported = "yMdHhmsSaE";
// Index 0 is Sunday, matching what weekday returns.
constexpr std::array<const char*, 7> kShortWeekdays = {"周日", "周一", "周二", "周三",
                                                       "周四", "周五", "周六"};
constexpr std::array<const char*, 7> kLongWeekdays = {"星期日", "星期一", "星期二", "星期三",
                                                      "星期四", "星期五", "星期六"};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isNumeric(char letter) {
    // 'a' and 'E' read words, not digits, and letter 0 marks a literal token.
    return letter != 0 && letter != 'a' && letter != 'E';
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12. parse checks the month before calling this, and the || short-circuits on a
    // bad month.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// 0 for Sunday, by the days since 1970-01-01 (a Thursday) of the proleptic Gregorian calendar.
int weekday(int y, int m, int d) {
    // Counts January and February as part of the previous year, so the leap day falls at the end
    // of the counted year. As a check, 1970-01-01 gives days 0, and (0+7+4)%7 = 4, which is
    // Thursday.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 719468;
    // The added 7 keeps a negative remainder non-negative for dates before 1970.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string padded(long long value, int width) {
    char buffer[32];
    // Zero-pads to width but never truncates, so width 2 for 2024 gives "2024".
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

bool consume(std::string_view& text, std::string_view word) {
    if (text.substr(0, word.size()) != word) {
        return false;
    }
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

std::optional<std::vector<DatePattern::Token>> DatePattern::tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto literal = [&tokens](std::string_view text) {
        // A literal piece starts a new token only after a letter token, so adjacent literal pieces
        // merge into one.
        if (tokens.empty() || tokens.back().letter != 0) {
            tokens.push_back(Token{});
        }
        tokens.back().literal.append(text);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // A doubled quote is an escaped quote.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            const std::size_t close = pattern.find('\'', i + 1);
            // An unclosed quote runs to the end of the pattern, and i = end + 1 skips the closing
            // quote. For example, "HH'h'mm" yields H, the literal "h" and m.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            literal(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (isAsciiLetter(c)) {
            if (kSupported.find(c) == std::string_view::npos) {
                return std::nullopt;
            }
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) {
                ++j;
            }
            const int width = static_cast<int>(j - i);
            if (c == 'M' && width > 2) {
                return std::nullopt;  // month names are not supported
            }
            tokens.push_back(Token{c, width, {}});
            i = j;
        } else {
            literal(pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

std::optional<DatePattern::Date> DatePattern::parse(std::string_view text, std::string_view pattern) {
    const auto tokens = tokenize(pattern);
    if (!tokens) {
        return std::nullopt;
    }
    Date date;
    // The value -1 in either variable means the field did not appear.
    int hour12 = -1;
    int afternoon = -1;
    for (std::size_t t = 0; t < tokens->size(); ++t) {
        const Token& token = (*tokens)[t];
        if (token.letter == 0) {
            if (!consume(text, token.literal)) {
                return std::nullopt;
            }
        } else if (token.letter == 'a') {
            if (consume(text, "上午") || consume(text, "AM")) {
                afternoon = 0;
            } else if (consume(text, "下午") || consume(text, "PM")) {
                afternoon = 1;
            } else {
                return std::nullopt;
            }
        } else if (token.letter == 'E') {
            bool found = false;
            for (std::size_t w = 0; w < 7 && !found; ++w) {
                found = consume(text, kLongWeekdays[w]) || consume(text, kShortWeekdays[w]);
            }
            if (!found) {
                return std::nullopt;
            }
        } else {
            // A field has a fixed width only when the next token is another numeric field with no
            // literal between them; it must then read exactly its width. Otherwise it reads
            // greedily, up to 9 digits. For "yyyyMMdd" on "20240105", y takes 2024, M takes 01 and
            // d reads the rest, 05.
            const bool fixed = t + 1 < tokens->size() && isNumeric((*tokens)[t + 1].letter);
            const std::size_t most = fixed ? static_cast<std::size_t>(token.width) : 9;
            std::size_t digits = 0;
            long long value = 0;
            while (digits < text.size() && digits < most && text[digits] >= '0' && text[digits] <= '9') {
                value = value * 10 + (text[digits] - '0');
                ++digits;
            }
            if (digits == 0 || (fixed && digits != most)) {
                return std::nullopt;
            }
            text.remove_prefix(digits);
            const int v = static_cast<int>(value);
            switch (token.letter) {
                case 'y':
                    // Only "yy" that read exactly two digits is mapped into 2000 to 2099; "24"
                    // becomes 2024, while a greedy "yy" reading "1998" stays 1998.
                    date.year = token.width == 2 && digits == 2 ? 2000 + v : v;
                    break;
                case 'M':
                    date.month = v;
                    break;
                case 'd':
                    date.day = v;
                    break;
                case 'H':
                    date.hour = v;
                    break;
                case 'h':
                    hour12 = v;
                    break;
                case 'm':
                    date.minute = v;
                    break;
                case 's':
                    date.second = v;
                    break;
                case 'S': {
                    // A fraction of a second: scale its digits to milliseconds.
                    long long ms = value;
                    // Scales the digits to thousandths, so "5" becomes 500 and "123456" becomes
                    // 123.
                    for (std::size_t k = digits; k < 3; ++k) {
                        ms *= 10;
                    }
                    for (std::size_t k = 3; k < digits; ++k) {
                        ms /= 10;
                    }
                    date.millisecond = static_cast<int>(ms);
                    break;
                }
            }
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) {
            return std::nullopt;
        }
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. With no 'a' token, hour12 12 reads
        // as 0.
        date.hour = hour12 % 12 + (afternoon == 1 ? 12 : 0);
    } else if (afternoon == 1 && date.hour < 12) {
        date.hour += 12;
    }
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.year, date.month) ||
        date.hour > 23 || date.minute > 59 || date.second > 59) {
        return std::nullopt;
    }
    return date;
}

std::optional<std::string> DatePattern::format(const Date& date, std::string_view pattern) {
    const auto tokens = tokenize(pattern);
    if (!tokens) {
        return std::nullopt;
    }
    std::string out;
    for (const Token& token : *tokens) {
        switch (token.letter) {
            case 0:
                out += token.literal;
                break;
            case 'y':
                // "yy" prints the last two digits, so 2024 gives "24".
                out += token.width == 2 ? padded(date.year % 100, 2) : padded(date.year, token.width);
                break;
            case 'M':
                out += padded(date.month, token.width);
                break;
            case 'd':
                out += padded(date.day, token.width);
                break;
            case 'H':
                out += padded(date.hour, token.width);
                break;
            case 'h':
                // Maps hour 0 to 12 and 13 to 1.
                out += padded(date.hour % 12 == 0 ? 12 : date.hour % 12, token.width);
                break;
            case 'm':
                out += padded(date.minute, token.width);
                break;
            case 's':
                out += padded(date.second, token.width);
                break;
            case 'S': {
                std::string fraction = padded(date.millisecond, 3);
                // Milliseconds are padded to three digits, then cut or zero-extended to the width;
                // 45 ms gives "04" for SS and "0450" for SSSS.
                fraction.resize(static_cast<std::size_t>(token.width), '0');
                out += fraction;
                break;
            }
            case 'a':
                // Always writes the Chinese words, although parse also accepts AM and PM.
                out += date.hour < 12 ? "上午" : "下午";
                break;
            case 'E': {
                const int w = weekday(date.year, date.month, date.day);
                // Four or more E's select the long form, as in 星期一.
                out += token.width >= 4 ? kLongWeekdays[w] : kShortWeekdays[w];
                break;
            }
        }
    }
    return out;
}

}  // namespace vomo
