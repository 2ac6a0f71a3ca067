/*
 * Writes and reads dates by turning the pattern into tokens on every call. For writing, it breaks
 * seconds since 1970 into calendar fields and writes each token in turn. The fields come from
 * day-count arithmetic when a fixed offset applies, and from the system's localtime_r otherwise.
 * For reading, it walks the same tokens over the text and fills a Fields that starts at 1970-01-01
 * 00:00:00. It then checks the date and turns it back into seconds, through daysFromCivil with an
 * offset or mktime without one. The default offset is one process-wide value, read by every
 * formatter that has none of its own.
 */
#include "platform/foundation/DateFormatter.h"

#include <array>
#include <cmath>
#include <ctime>
#include <vector>

#include "platform/foundation/MainLoop.h"

namespace platform::foundation {
namespace {

// Indexed by month - 1; the short forms used in writing and reading are the first three letters.
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// About 31.7 million years in seconds, the limit stringFromDate accepts.
constexpr double kMaxSeconds = 1e15;

// Process-wide; nullopt means the system's local zone.
std::optional<int>& defaultOffset() {
    static std::optional<int> offset;
    return offset;
}

/// One piece of a pattern: a field (letter repeated `width` times) or literal
/// text.
struct Token {
    // 0 marks a literal token, whose text is in `literal`.
    char field = 0;
    int width = 0;
    std::string literal;
    // MMM and MMMM are names, not digits; 'a' and 'E' are never numeric. Reading uses this to
    // decide whether a numeric field must take exactly its width.
    bool numeric() const {
        return field == 'y' || field == 'd' || field == 'H' || field == 'h' || field == 'm' || field == 's' ||
               field == 'S' || (field == 'M' && width <= 2);
    }
};

bool isFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'S' ||
           c == 'a' || c == 'E';
}

std::vector<Token> tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    // Adds to the last token when it is already literal, so "yyyy-MM" becomes y(4), "-", M(2).
    auto literal = [&tokens](std::string_view text) {
        if (tokens.empty() || tokens.back().field != 0) {
            tokens.push_back(Token{});
        }
        tokens.back().literal.append(text);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            // Two quotes outside quoted text stand for one quote.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            // Quoted text runs up to the next lone quote; an unterminated quote runs to the end of
            // the pattern, and i then passes the end, which stops the loop.
            std::size_t j = i + 1;
            std::string text;
            while (j < pattern.size()) {
                if (pattern[j] == '\'') {
                    if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
                        text.push_back('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                text.push_back(pattern[j++]);
            }
            literal(text);
            i = j + 1;
            continue;
        }
        if (isFieldLetter(c)) {
            std::size_t j = i;
            // A run of one letter forms one field, so "yyMM" gives y(2) and M(2).
            while (j < pattern.size() && pattern[j] == c) {
                ++j;
            }
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        // Any other character, non-field letters included, is literal.
        literal(pattern.substr(i, 1));
        ++i;
    }
    return tokens;
}

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian
// calendar).
long long daysFromCivil(long long y, int m, int d) {
    // Counts years from March, so January and February belong to the previous year and the leap
    // day falls at a year's end. For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Floor division, so negative years fall into the right 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, int& m, int& d) {
    // Moves day 0 to 0000-03-01, undoing the shift in daysFromCivil.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int daysInMonth(long long y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Defaults are 1970-01-01 00:00:00, which fill any field a read pattern lacks.
struct Fields {
    long long year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0;
    int weekday = 4;  // 0 = Sunday; 1970-01-01 was a Thursday
};

Fields breakDown(double seconds, std::optional<int> offset) {
    Fields f;
    // Floors so the fraction is never negative: -1.25 gives whole -2 and fraction 0.75.
    const double whole = std::floor(seconds);
    f.fraction = seconds - whole;
    long long t = static_cast<long long>(whole);
    if (offset) {
        t += *offset;
        // Floor division: t = -1 gives days -1 and rest 86399, that is 23:59:59 on 1969-12-31.
        long long days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
        long long rest = t - days * 86400;
        civilFromDays(days, f.year, f.month, f.day);
        f.hour = static_cast<int>(rest / 3600);
        f.minute = static_cast<int>(rest % 3600 / 60);
        f.second = static_cast<int>(rest % 60);
        // Day 0 gives (0 + 11) % 7 = 4, Thursday; the + 11 keeps a negative remainder positive:
        // days -1 gives 3, Wednesday.
        f.weekday = static_cast<int>(((days % 7) + 11) % 7);
        return f;
    }
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    f.year = tm.tm_year + 1900LL;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    f.weekday = tm.tm_wday;
    return f;
}

// The sign goes before the zero padding: -5 at width 3 gives "-005".
std::string padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return (value < 0 ? "-" : "") + digits;
}

// Folds ASCII letters only when ignoreCase is set.
bool startsWith(std::string_view text, std::size_t pos, std::string_view word, bool ignoreCase) {
    if (text.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        char a = text[pos + i];
        char b = word[i];
        if (ignoreCase && a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (ignoreCase && b >= 'A' && b <= 'Z') {
            b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) {
            return false;
        }
    }
    return true;
}

/// Matches the longest of `names` (or their first three letters when
/// `shortForm`) at `pos`; -1 if none.
int matchName(std::string_view text, std::size_t& pos, const char* const* names, int count, bool shortForm) {
    // Keeps the longest name that matches; pos advances by its length and stays put when nothing
    // matches.
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < count; ++i) {
        std::string_view name = names[i];
        if (shortForm) {
            name = name.substr(0, 3);
        }
        if (name.size() > bestLength && startsWith(text, pos, name, true)) {
            best = i;
            bestLength = name.size();
        }
    }
    pos += bestLength;
    return best;
}

}  // namespace

void DateFormatter::setDefaultTimeZone(std::optional<int> secondsFromGMT) {
    defaultOffset() = secondsFromGMT;
}

std::optional<int> DateFormatter::zoneOffset() const {
    // The formatter's own offset wins over the process-wide default.
    return offset_ ? offset_ : defaultOffset();
}

std::string DateFormatter::stringFromDate(double secondsSince1970) const {
    // Beyond about 30 million years the calendar arithmetic would overflow; such a date is not real.
    if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > kMaxSeconds) {
        return {};
    }
    const Fields f = breakDown(secondsSince1970, zoneOffset());
    std::string out;
    for (const Token& t : tokenize(pattern_)) {
        switch (t.field) {
            case 0:
                out += t.literal;
                break;
            case 'y':
                // "yy" keeps the last two digits (2024 gives "24"); any other width pads the full
                // year without cutting it.
                out += t.width == 2 ? padded(f.year % 100, 2) : padded(f.year, t.width);
                break;
            case 'M':
                if (t.width >= 4) {
                    out += kMonths[f.month - 1];
                } else if (t.width == 3) {
                    out += std::string_view(kMonths[f.month - 1]).substr(0, 3);
                } else {
                    out += padded(f.month, t.width);
                }
                break;
            case 'd':
                out += padded(f.day, t.width);
                break;
            case 'H':
                out += padded(f.hour, t.width);
                break;
            case 'h':
                // Hour 0 becomes 12 and 13 becomes 1.
                out += padded(f.hour % 12 == 0 ? 12 : f.hour % 12, t.width);
                break;
            case 'm':
                out += padded(f.minute, t.width);
                break;
            case 's':
                out += padded(f.second, t.width);
                break;
            case 'S': {
                // The first `width` digits of the fraction, truncated.
                const long long scaled =
                    static_cast<long long>(std::floor(f.fraction * std::pow(10.0, t.width)));
                out += padded(scaled, t.width);
                break;
            }
            case 'a':
                out += f.hour < 12 ? "AM" : "PM";
                break;
            case 'E':
                out += t.width >= 4 ? std::string(kWeekdays[f.weekday])
                                    : std::string(std::string_view(kWeekdays[f.weekday]).substr(0, 3));
                break;
            default:
                break;
        }
    }
    return out;
}

std::optional<double> DateFormatter::dateFromString(std::string_view text) const {
    const std::vector<Token> tokens = tokenize(pattern_);
    Fields f;
    // Kept apart from Fields because 'a' may come after 'h'; the hour is resolved once the whole
    // text is read.
    std::optional<int> hour12;
    std::optional<bool> pm;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.field == 0) {
            // Literals match exactly and are case-sensitive. pos never passes the text's end,
            // because it advances only over matched characters.
            if (text.substr(pos, t.literal.size()) != t.literal) {
                return std::nullopt;
            }
            pos += t.literal.size();
            continue;
        }
        if (t.field == 'a') {
            if (startsWith(text, pos, "AM", true)) {
                pm = false;
            } else if (startsWith(text, pos, "PM", true)) {
                pm = true;
            } else {
                return std::nullopt;
            }
            pos += 2;
            continue;
        }
        if (t.field == 'E') {
            // Full names go first, so "Monday" is consumed whole rather than only its "Mon". The
            // weekday is checked for form only, not against the date.
            if (matchName(text, pos, kWeekdays.data(), 7, false) < 0 &&
                matchName(text, pos, kWeekdays.data(), 7, true) < 0) {
                return std::nullopt;
            }
            continue;
        }
        if (t.field == 'M' && t.width >= 3) {
            int month = matchName(text, pos, kMonths.data(), 12, false);
            if (month < 0) {
                month = matchName(text, pos, kMonths.data(), 12, true);
            }
            if (month < 0) {
                return std::nullopt;
            }
            f.month = month + 1;
            continue;
        }
        // A numeric field: exactly its width when another numeric field follows at
        // once, else 1+ digits.
        const bool fixed = k + 1 < tokens.size() && tokens[k + 1].field != 0 && tokens[k + 1].numeric();
        // At most 9 digits keeps the value below 10^9, so the int casts below fit.
        const std::size_t maxDigits = fixed ? static_cast<std::size_t>(t.width) : 9;
        std::size_t start = pos;
        long long value = 0;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        const std::size_t digits = pos - start;
        if (digits == 0 || (fixed && digits != static_cast<std::size_t>(t.width))) {
            return std::nullopt;
        }
        switch (t.field) {
            case 'y':
                // A "yy" field that reads more than two digits takes them as the full year.
                if (t.width == 2 && digits == 2) {
                    // Two-digit years fall within 80 years before and 20 after the current
                    // year.
                    const Fields now = breakDown(MainLoop::main().clock().secondsSince1970(), zoneOffset());
                    // With the current year 2024, "30" gives 2030, which is kept. "50" gives 2050,
                    // which is at least 2044, so it becomes 1950. The current year comes from the
                    // main loop's clock, so a manual clock fixes the century in tests.
                    long long year = now.year - now.year % 100 + value;
                    if (year >= now.year + 20) {
                        year -= 100;
                    } else if (year < now.year - 80) {
                        year += 100;
                    }
                    f.year = year;
                } else {
                    f.year = value;
                }
                break;
            case 'M':
                f.month = static_cast<int>(value);
                break;
            case 'd':
                f.day = static_cast<int>(value);
                break;
            case 'H':
                f.hour = static_cast<int>(value);
                break;
            case 'h':
                hour12 = static_cast<int>(value);
                break;
            case 'm':
                f.minute = static_cast<int>(value);
                break;
            case 's':
                f.second = static_cast<int>(value);
                break;
            case 'S':
                f.fraction = static_cast<double>(value) / std::pow(10.0, static_cast<double>(digits));
                break;
            default:
                break;
        }
    }
    // Text left over after the last token fails the whole read.
    if (pos != text.size()) {
        return std::nullopt;
    }
    if (hour12) {
        if (*hour12 < 1 || *hour12 > 12) {
            return std::nullopt;
        }
        // 12 AM gives 0, 12 PM gives 12 and 5 PM gives 17; without an 'a' field the hour is taken
        // as AM.
        f.hour = *hour12 % 12 + (pm.value_or(false) ? 12 : 0);
    } else if (pm && *pm && f.hour < 12) {
        f.hour += 12;
    }
    // The day is checked against the month's real length, leap years included, so 2023-02-29 is
    // rejected. Values are never negative, since only digits are read.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month) || f.hour > 23 ||
        f.minute > 59 || f.second > 59) {
        return std::nullopt;
    }
    const std::optional<int> offset = zoneOffset();
    if (offset) {
        const long long days = daysFromCivil(f.year, f.month, f.day);
        // With offset 3600 (GMT+1), local midnight on 1970-01-01 gives 0 - 3600 = -3600.
        return static_cast<double>(days * 86400 + f.hour * 3600 + f.minute * 60 + f.second - *offset) +
               f.fraction;
    }
    std::tm tm{};
    tm.tm_year = static_cast<int>(f.year - 1900);
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // -1 lets mktime decide for itself whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return static_cast<double>(t) + f.fraction;
}

}  // namespace platform::foundation
