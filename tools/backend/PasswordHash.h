#pragma once

#include <string>
#include <string_view>

namespace vomo::tools {

/// How member passwords are kept: the SHA-256 of a per-member salt followed by the password, as
/// lower-case hexadecimal. The database never holds a password itself.
class PasswordHash {
  public:
    static std::string of(std::string_view salt, std::string_view password);
    static std::string newSalt();
};

}  // namespace vomo::tools
