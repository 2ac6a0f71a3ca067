#pragma once

#include <optional>
#include <string>

namespace platform::foundation {

/// What the app may ask about the phone it runs on. Made once from this machine (host name, `uname`
/// machine, a vendor identifier derived from the machine id) with a phone's system facts; tests install
/// their own with `setCurrent`.
struct DeviceInfo {
    /// The user-visible device name.
    std::string name;
    std::string systemName = "iOS";
    std::string systemVersion = "9.3.5";
    std::string model = "iPhone";
    /// The `uname` machine field ("iPhone7,2" on a phone).
    std::string machine;
    /// 36 upper-case hexadecimal characters with hyphens; nil when the system has none to give.
    std::optional<std::string> identifierForVendor;
};

class Device {
  public:
    /// Valid until the next `setCurrent` or `reset`.
    static const DeviceInfo& current();
    static void setCurrent(DeviceInfo info);
    /// Goes back to this machine's facts.
    static void reset();
    /// The facts of this machine, freshly read.
    static DeviceInfo fromSystem();
};

}  // namespace platform::foundation
