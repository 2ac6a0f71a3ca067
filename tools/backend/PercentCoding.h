#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vomo::tools {

/// Percent escaping as the app's request layer and web forms use it.
class PercentCoding {
  public:
    /// Undoes one level of escaping. With `plusIsSpace` (form bodies) a '+' reads as a blank; in query
    /// tails it stays a '+', since the app sends it unescaped. A '%' not followed by two hexadecimal
    /// digits makes the whole text invalid (nullopt).
    static std::optional<std::string> decode(std::string_view text, bool plusIsSpace = false);
    /// Escapes everything but ASCII letters, digits and - . _ ~ (for building addresses and forms).
    static std::string encode(std::string_view text);
};

}  // namespace vomo::tools
