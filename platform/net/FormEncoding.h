#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

/// The application/x-www-form-urlencoded body of a POST.
class FormEncoding {
  public:
    /// Percent-escapes every byte of the UTF-8 text except the RFC 3986 unreserved characters (ASCII
    /// letters, digits, '-', '.', '_', '~'), with upper-case hex.
    static std::string escapeUnreserved(std::string_view text);
    /// "key=value" pairs joined by '&', keys in ascending byte order (fields of one key keep their order),
    /// keys and values escaped as above.
    static std::string encode(std::vector<std::pair<std::string, std::string>> fields);
};

}  // namespace platform::net
