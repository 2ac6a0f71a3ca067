/*
 * Converts back-end clock readings to the shops' local calendar and clock by adding the fixed
 * offset and splitting the result into whole days and seconds. floorDiv rounds toward negative
 * infinity, so readings before 1970 still land on the right day. civil turns the day count into
 * year, month and day, the formatters print its fields, and date and hourMinute cut their text out
 * of dateTime's fixed layout.
 */
#include "tools/backend/ShopTime.h"

#include <cstdio>

namespace vomo::tools {

namespace {

struct Civil {
    std::int64_t year;
    int month, day, hour, minute, second;
};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // This is truncating division, lowered by one when there is a remainder and the signs differ,
    // e.g. floorDiv(-1, 86400) is -1, not 0.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

/// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's civil_from_days).
Civil civil(std::int64_t secondsSince1970) {
    const std::int64_t local = secondsSince1970 + ShopTime::kOffset;
    const std::int64_t days = floorDiv(local, ShopTime::kDay);
    const std::int64_t rest = local - days * ShopTime::kDay;
    // Traced for reading 0: local is 28800, so days is 0 and rest is 28800 (08:00:00). Then z is
    // 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, giving day 1, month 1 and year 369 +
    // 1600 + 1 = 1970.
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

}  // namespace

std::string ShopTime::dateTime(std::int64_t secondsSince1970) {
    const auto c = civil(secondsSince1970);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(c.year), c.month,
                  c.day, c.hour, c.minute, c.second);
    return buf;
}

std::string ShopTime::date(std::int64_t secondsSince1970) {
    return dateTime(secondsSince1970).substr(0, 10);
}

std::string ShopTime::monthDay(std::int64_t secondsSince1970) {
    const auto c = civil(secondsSince1970);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d月%02d日", c.month, c.day);
    return buf;
}

std::string ShopTime::compactDate(std::int64_t secondsSince1970) {
    const auto c = civil(secondsSince1970);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld%02d%02d", static_cast<long long>(c.year), c.month, c.day);
    return buf;
}

std::string ShopTime::hourMinute(std::int64_t secondsSince1970) {
    return dateTime(secondsSince1970).substr(11, 5);
}

std::int64_t ShopTime::secondOfDay(std::int64_t secondsSince1970) {
    const std::int64_t local = secondsSince1970 + kOffset;
    return local - floorDiv(local, kDay) * kDay;
}

std::int64_t ShopTime::startOfDay(std::int64_t secondsSince1970) {
    return secondsSince1970 - secondOfDay(secondsSince1970);
}

std::int64_t ShopTime::parseHourMinute(const std::string& text) {
    int hour = 0, minute = 0;
    char tail = 0;
    // The text must be exactly five characters and yield exactly two fields. "7:300" reads a
    // trailing character and is refused, "07:30" gives 27000, and "24:00" is allowed as 86400, the
    // end of a day.
    if (text.size() != 5 || std::sscanf(text.c_str(), "%2d:%2d%c", &hour, &minute, &tail) != 2)
        return -1;
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || (hour == 24 && minute != 0))
        return -1;
    return hour * 3600 + minute * 60;
}

}  // namespace vomo::tools
