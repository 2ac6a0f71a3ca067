#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vomo {

/// Reads and writes dates with Unicode date patterns, as the phone's date formatter does in a Chinese
/// locale, for re-formatting a date text from one pattern to another. Supported pattern letters: y, M
/// (numeric), d, H, h, m, s, S, a (上午/下午) and E (周日..周六, 星期日..星期六 for EEEE); other ASCII
/// letters make the pattern unusable; everything else, and text in single quotes, is literal. There are no
/// time zones here: a date is read and written in the same local time.
class DatePattern {
  public:
    struct Date {
        int year = 1970;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };

    /// The date `text` spells in `pattern`, or nil when the text does not match it whole or names an
    /// impossible date. A numeric field takes one or more digits, or exactly its width when another
    /// numeric field follows at once ("yyyyMMdd").
    static std::optional<Date> parse(std::string_view text, std::string_view pattern);
    /// `date` written in `pattern` (numeric fields zero-padded to the pattern's width), or nil for an
    /// unusable pattern.
    static std::optional<std::string> format(const Date& date, std::string_view pattern);

  private:
    struct Token {
        char letter = 0;  // 0 for literal text
        int width = 0;
        std::string literal;
    };
    static std::optional<std::vector<Token>> tokenize(std::string_view pattern);
};

}  // namespace vomo
