#pragma once

#include <string>

namespace platform::foundation {

/// The app's own property-list facts. The defaults describe this build; the app or a test may install
/// others with `setCurrent`.
struct BundleInfo {
    /// "CFBundleVersion", the build number.
    std::string build = "1";
    /// "CFBundleShortVersionString".
    std::string shortVersion = "1.0";
    std::string bundleIdentifier = "com.vomo.app";
    /// The URL scheme registered for the app (payment call-backs come back through it).
    std::string urlScheme = "vomo";
};

class Bundle {
  public:
    /// Valid until the next `setCurrent` or `reset`.
    static const BundleInfo& current();
    static void setCurrent(BundleInfo info);
    static void reset();
    /// The value of an information key: "CFBundleVersion", "CFBundleShortVersionString",
    /// "CFBundleIdentifier"; empty for any other key.
    static std::string objectForInfoDictionaryKey(const std::string& key);
};

}  // namespace platform::foundation
