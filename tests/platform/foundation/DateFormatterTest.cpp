/*
 * Checks DateFormatter in both directions: stringFromDate writes a seconds-since-1970 double
 * through a pattern, and dateFromString parses text back to seconds, or to nullopt when the text
 * does not fit. The fixture sets the default zone to +8 hours before each test and clears it with
 * nullopt afterwards. Two-digit years are resolved against the test loop's clock. The last test
 * uses no fixture, so no default zone is installed and the formatter follows the process TZ.
 */
#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/LoopTest.h"

namespace {

using platform::foundation::DateFormatter;

// Zone offset in seconds east of GMT: 8 × 3600 = 28800. Each parsed expectation below is the GMT
// instant of the local wall time in this zone.
constexpr int kChina = 8 * 3600;

class DateFormatterTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Set after the base SetUp, so every fixture test starts in the +8 zone; TearDown clears
        // it so tests outside the fixture see the system zone.
        DateFormatter::setDefaultTimeZone(kChina);
    }
    void TearDown() override {
        DateFormatter::setDefaultTimeZone(std::nullopt);
        LoopTest::TearDown();
    }
};

TEST_F(DateFormatterTest, WritesPatternsInTheDevicesZone) {
    // 2016-03-05 14:07:09.25 in China is 06:07:09.25 GMT.
    const double date = 1457158029.25;
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2016-03-05 14:07:09"},
        {"yyyy年M月d日", "2016年3月5日"},
        {"yy/MM/dd h:mm a", "16/03/05 2:07 PM"},
        {"EEE, MMM d", "Sat, Mar 5"},
        {"EEEE d MMMM", "Saturday 5 March"},
        {"HH:mm:ss.SSS", "14:07:09.250"},
        {"'at' HH'h' ''mm''", "at 14h '07'"},
        {"yyyyMMddHHmmss", "20160305140709"},
    };
    // One formatter is reused for every pattern, so setDateFormat must fully replace the previous
    // pattern.
    DateFormatter formatter;
    for (const auto& c : cases) {
        formatter.setDateFormat(c.pattern);
        EXPECT_EQ(formatter.stringFromDate(date), c.expected) << c.pattern;
    }
    DateFormatter gmt("yyyy-MM-dd HH:mm");
    // An explicit offset of 0 overrides the +8 default for this formatter only.
    gmt.setTimeZoneOffset(0);
    EXPECT_EQ(gmt.stringFromDate(date), "2016-03-05 06:07");
    // -1 s is one second before the epoch, so it must round down into the previous minute and day;
    // rounding toward zero would give 00:00 instead.
    EXPECT_EQ(gmt.stringFromDate(-1), "1969-12-31 23:59");
    // A value too large for any calendar, and NaN, format as an empty string rather than as a
    // wrong date.
    EXPECT_EQ(gmt.stringFromDate(1e30), "");
    EXPECT_EQ(gmt.stringFromDate(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST_F(DateFormatterTest, ReadsWhatMatchesAndRejectsTheRest) {
    struct Case {
        const char* pattern;
        const char* text;
        std::optional<double> expected;
    };
    // Expectations are in seconds since 1970: 1457107200 is local midnight in the +8 zone, and
    // 14:07:09 that day is 1457107200 + 50829 = 1457158029. A time-only pattern counts from the
    // epoch's local day, so "12:00 AM" gives -28800 and "02:07 PM" gives 14×3600 + 7×60 - 28800 =
    // 22020.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2016-03-05 14:07:09", 1457158029},
        {"yyyy-M-d H:m:s", "2016-3-5 14:7:9", 1457158029},
        {"yyyy-MM-dd", "2016-3-5", 1457107200},  // one or more digits per field
        {"yyyyMMddHHmmss", "20160305140709", 1457158029},
        {"yyyy年MM月dd日", "2016年03月05日", 1457107200},
        {"hh:mm a", "02:07 PM", 22020},
        {"hh:mm a", "12:00 AM", -28800},
        {"HH:mm:ss.SSS", "00:00:01.5", -28798.5},
        {"EEE MMM d yyyy", "Sat Mar 5 2016", 1457107200},
        {"yyyy-MM-dd", "2016-02-30", std::nullopt},
        {"yyyy-MM-dd", "2015-02-29", std::nullopt},
        {"yyyy-MM-dd", "2016-02-29", 1456675200},
        {"yyyy-MM-dd", "2016-03-05 ", std::nullopt},
        {"yyyy-MM-dd", "2016/03/05", std::nullopt},
        {"yyyy-MM-dd", "", std::nullopt},
        {"HH:mm", "24:00", std::nullopt},
        {"yyyyMMdd", "201603", std::nullopt},
        {"yyyyMMdd", "2016035", 1457107200},  // the last field of a run takes what is left
    };
    // Rejections cover an impossible day, February 29 in a non-leap year, trailing text, a wrong
    // separator, empty input and hour 24. In a digit run with no separators, every field but the
    // last takes its pattern width, so "2016035" reads day 5 while "201603" leaves the day empty.
    DateFormatter formatter;
    for (const auto& c : cases) {
        formatter.setDateFormat(c.pattern);
        EXPECT_EQ(formatter.dateFromString(c.text), c.expected) << c.pattern << " / " << c.text;
    }
}

TEST_F(DateFormatterTest, ReformatsThroughTwoPatterns) {
    DateFormatter in("yyyy-MM-dd HH:mm:ss");
    DateFormatter out("MM月dd日 HH:mm");
    // Parsing and formatting both use the +8 default, so the wall-clock fields come out unchanged.
    auto date = in.dateFromString("2016-12-31 23:59:00");
    ASSERT_TRUE(date);
    EXPECT_EQ(out.stringFromDate(*date), "12月31日 23:59");
}

TEST_F(DateFormatterTest, TwoDigitYearsPivotOnTheClock) {
    // The pivot comes from the test clock, not from the host. With "now" set here, "42" maps to
    // 2042 and "44" to 1944, so the century cut-off lies between them.
    clock().setEpoch(1'700'000'000);  // 2023
    clock().set(0);
    DateFormatter formatter("yy-MM-dd");
    // A two-digit pattern writes back the same two digits it read, whichever century was chosen.
    EXPECT_EQ(formatter.stringFromDate(*formatter.dateFromString("42-01-01")), "42-01-01");
    DateFormatter full("yyyy");
    EXPECT_EQ(full.stringFromDate(*formatter.dateFromString("42-06-01")), "2042");
    EXPECT_EQ(full.stringFromDate(*formatter.dateFromString("44-06-01")), "1944");
}

// No fixture, so no default zone: the formatter must take the process TZ, set here to a +8 zone so
// the same numbers as above hold.
TEST(DateFormatterLocalZoneTest, FollowsTheSystemZoneByDefault) {
    const char* old = std::getenv("TZ");
    // Copied because the pointer getenv returns may be overwritten by the setenv below.
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Shanghai", 1);
    // tzset makes the C library reread TZ; without it, the new zone might not be used.
    tzset();
    DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(formatter.stringFromDate(1457158029), "2016-03-05 14:07:09");
    EXPECT_EQ(formatter.dateFromString("2016-03-05 14:07:09"), 1457158029.0);
    // Restores TZ to its earlier value, or removes it if it was unset, so later tests see the
    // original zone.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
