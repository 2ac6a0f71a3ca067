#pragma once

#include <optional>
#include <string>

namespace vomo::tools {

/// The time zone of the driver's phone. The app formats and reads every date in the device's zone, which
/// here is the C library's local zone of this process; the phone takes its own (by default the service's
/// region, whose back end states its times in China time), whatever zone the machine is set to.
class PhoneTimeZone {
  public:
    static constexpr const char* kDefault = "Asia/Shanghai";

    /// The zone named by the option, else by VOMO_TZ, else the default.
    static std::string chosen(const std::string& option);
    /// Makes `zone` (a name of the zone database, such as "Europe/Berlin" or "UTC") the local zone of this
    /// process; why not when the database has no such zone.
    static std::optional<std::string> apply(const std::string& zone);
};

}  // namespace vomo::tools
