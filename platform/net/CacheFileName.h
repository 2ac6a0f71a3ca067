#pragma once

#include <string>

namespace platform::net {

/// File names for the flat cache folders: one file per address.
class CacheFileName {
  public:
    /// The MD5 of the key in lower-case hex: 32 characters, safe in any folder.
    static std::string forKey(const std::string& key);
};

}  // namespace platform::net
