#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Cookie.h"

namespace platform::net {

/// A list of cookies as bytes (kept in the user defaults) and back: name, value, domain, path, expiry,
/// secure and http-only survive the round trip.
class CookieArchive {
  public:
    static std::string archive(const std::vector<Cookie>& cookies);
    /// Nothing when the bytes are not an archive this version can read. Entries without a name or a
    /// domain are skipped.
    static std::optional<std::vector<Cookie>> unarchive(std::string_view bytes);
};

}  // namespace platform::net
