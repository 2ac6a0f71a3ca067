#pragma once

#include <cstdint>
#include <string>

namespace vomo::tools {

/// The shops' local time (China, UTC+8 all year) of back-end clock readings, whatever the machine's own
/// time zone: opening hours, flash-sale slots, service dates and every time the replies show.
class ShopTime {
  public:
    static constexpr std::int64_t kOffset = 8 * 3600;
    static constexpr std::int64_t kDay = 86400;

    /// "2026-05-20 10:30:00".
    static std::string dateTime(std::int64_t secondsSince1970);
    /// "2026-05-20".
    static std::string date(std::int64_t secondsSince1970);
    /// "05月20日".
    static std::string monthDay(std::int64_t secondsSince1970);
    /// "20260520".
    static std::string compactDate(std::int64_t secondsSince1970);
    /// "10:30".
    static std::string hourMinute(std::int64_t secondsSince1970);
    /// Seconds since local midnight, 0 to 86399.
    static std::int64_t secondOfDay(std::int64_t secondsSince1970);
    /// The clock reading of the local midnight that begins the day of `secondsSince1970`.
    static std::int64_t startOfDay(std::int64_t secondsSince1970);
    /// "07:30" as seconds after midnight; -1 when the text is no such time.
    static std::int64_t parseHourMinute(const std::string& text);
};

}  // namespace vomo::tools
