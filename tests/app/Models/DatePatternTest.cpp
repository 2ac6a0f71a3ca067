/*
 * Checks date reformatting through Utils::getDateWithDateString, which reads text with one pattern
 * and writes it with another, and through DatePattern::parse and format directly. Parsing must use
 * up the whole text and reject impossible days, months and hours. Any pattern letter the formatter
 * does not know also makes it fail. Every failure gives nullopt, never a partial result.
 */
#include "app/Models/DatePattern.h"

#include <gtest/gtest.h>

#include "app/Models/Utils.h"

namespace {

using vomo::Utils;

TEST(DatePatternTest, ReformatsFromOnePatternToAnother) {
    struct Case {
        const char* date;
        const char* in;
        const char* out;
        std::optional<std::string> expected;
    };
    // Weekday names are computed from the date, so E and EEEE give the short and long forms. With
    // the half-day marker a, hh converts to and from 24-hour HH: 12 with the first marker reads as
    // hour 0, and hour 0 writes back as 12. Text in single quotes is literal, and '' stands for
    // one quote. Fractional seconds are padded or cut to the number of S letters. A two-digit yy
    // year comes back as four digits.
    const Case cases[] = {
        {"2016-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", "yyyy年M月d日 HH:mm", "2016年3月5日 14:07"},
        {"20160305", "yyyyMMdd", "yyyy-MM-dd", "2016-03-05"},
        {"2016-3-5", "yyyy-MM-dd", "MM/dd", "03/05"},  // fewer digits than the width still read
        {"2016-02-29", "yyyy-MM-dd", "E", "周一"},
        {"1970-01-01", "yyyy-MM-dd", "EEEE", "星期四"},
        {"2000-01-01", "yyyy-MM-dd", "EEE yy", "周六 00"},
        {"2016-03-05 02:07 下午", "yyyy-MM-dd hh:mm a", "HH:mm", "14:07"},
        {"12:30 上午", "hh:mm a", "HH:mm a", "00:30 上午"},
        {"00:30", "HH:mm", "h:mm a", "12:30 上午"},
        {"13:05", "HH:mm", "hh:mm a", "01:05 下午"},
        {"2016'03", "yyyy''MM", "'year' yyyy", "year 2016"},
        {"09.5", "ss.S", "ss.SSS", "09.500"},
        {"09.123456", "ss.SSSSSS", "ss.SS", "09.12"},
        {"16-03-05", "yy-MM-dd", "yyyy", "2016"},
        // Text that does not match the input pattern whole, or an impossible date.
        {"2016-02-30", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"2017-02-29", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"2016-13-01", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"2016-03-05 24:00", "yyyy-MM-dd HH:mm", "yyyy", std::nullopt},
        {"13:00 下午", "hh:mm a", "HH", std::nullopt},
        {"2016-03-05x", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"2016/03/05", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"201603", "yyyyMMdd", "yyyy", std::nullopt},
        // Patterns with letters this formatter does not know.
        {"2016-03-05", "yyyy-MM-dd zzz", "yyyy", std::nullopt},
        {"2016-03-05", "yyyy-MM-dd", "yyyy QQQ", std::nullopt},
        {"2016-03-05", "yyyy-MM-dd", "MMMM", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::getDateWithDateString(c.date, c.in, c.out), c.expected)
            << c.date << " | " << c.in << " -> " << c.out;
    }
}

// Fields the input pattern does not contain default to year 1970, month 1, day 1 and second 0.
// Formatting shows those defaults alongside the parsed hour and minute.
TEST(DatePatternTest, FieldsMissingFromTheInputTakeTheirStart) {
    const auto date = vomo::DatePattern::parse("14:07", "HH:mm");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year, 1970);
    EXPECT_EQ(date->month, 1);
    EXPECT_EQ(date->day, 1);
    EXPECT_EQ(date->second, 0);
    EXPECT_EQ(vomo::DatePattern::format(*date, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 14:07:00");
}

}  // namespace
