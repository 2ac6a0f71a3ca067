#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

/// Generic passwords by (service, account), kept in `Library/Keychains/keychain.json` of the container,
/// readable by the owner only (folder 0700, file 0600), written atomically. A missing file holds nothing;
/// a corrupt one reads as empty and is logged.
class Keychain {
  public:
    static std::optional<std::string> passwordForService(std::string_view service, std::string_view account);
    /// Adds or updates the item; false (and a log line) when the file cannot be written.
    static bool setPassword(std::string_view password, std::string_view service, std::string_view account);
    /// Removes the item; false when there was none or the file cannot be written.
    static bool deletePassword(std::string_view service, std::string_view account);
};

}  // namespace platform::foundation
