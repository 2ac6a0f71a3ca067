#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

/// Writes and reads dates (seconds since 1970) with a Unicode date pattern, in
/// a time zone. Supported fields: y (yy: two digits), M (MMM, MMMM: English
/// month names), d, H, h, m, s, S (fraction digits), a (AM/PM), E (EEE, EEEE:
/// English weekday names). Other ASCII letters are not fields and, like every
/// other character, stand for themselves; text between single quotes is literal
/// ('' is a quote).
///
/// Output pads numbers to the field's width. Reading takes one or more digits
/// per numeric field (exactly the width when another numeric field follows at
/// once), needs the whole text to match, rejects impossible dates (February 30)
/// and fills fields the pattern lacks from 1970-01-01 00:00:00.
///
/// The time zone is the device's: the system's local zone unless
/// `setDefaultTimeZone` fixed an offset (tests do, so that they do not depend
/// on the machine's zone); one formatter may also set its own.
class DateFormatter {
  public:
    DateFormatter() = default;
    explicit DateFormatter(std::string pattern) : pattern_(std::move(pattern)) {}

    void setDateFormat(std::string pattern) { pattern_ = std::move(pattern); }
    const std::string& dateFormat() const { return pattern_; }
    /// A fixed offset from GMT in seconds for this formatter; nil follows the
    /// default zone.
    void setTimeZoneOffset(std::optional<int> secondsFromGMT) { offset_ = secondsFromGMT; }

    /// The empty text for a date that is not finite or lies beyond about 30 million years.
    std::string stringFromDate(double secondsSince1970) const;
    /// Nil when the text does not match the pattern.
    std::optional<double> dateFromString(std::string_view text) const;

    /// The device's time zone as a fixed offset from GMT; nil means the system's
    /// local zone.
    static void setDefaultTimeZone(std::optional<int> secondsFromGMT);

  private:
    std::optional<int> zoneOffset() const;

    std::string pattern_;
    std::optional<int> offset_;
};

}  // namespace platform::foundation
