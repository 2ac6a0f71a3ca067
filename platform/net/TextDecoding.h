#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

/// Turns a reply body into text using the charset its Content-Type names.
class TextDecoding {
  public:
    /// The media type of a Content-Type value, lower case and without parameters ("text/html").
    static std::string mimeType(std::string_view contentType);
    /// The charset parameter of a Content-Type value, lower case and unquoted; empty when none is named.
    static std::string charset(std::string_view contentType);
    /// The body as UTF-8: converted from the named charset (through iconv), or checked as UTF-8 when none
    /// is named or the name is unknown. Nothing for an empty body or bytes that do not decode.
    static std::optional<std::string> decode(std::string_view body, std::string_view contentType);
    static bool isValidUtf8(std::string_view text);
};

}  // namespace platform::net
