#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"

namespace platform::net {

/// Checks addresses the way the platform's URL parser does before anything is sent: libcurl would
/// happily put a blank or raw UTF-8 on the wire, the platform refuses to make an address of them.
class UrlSyntax {
  public:
    /// True when every character may appear in an address: ASCII letters and digits, the RFC 3986
    /// unreserved, reserved and sub-delimiter characters, and '%' followed by two hex digits. A blank,
    /// any control or non-ASCII byte, '"', '<', '>', '\\', '^', '`', '{', '|', '}' make it invalid, as
    /// does a second '#'.
    static bool isValid(std::string_view url);
    /// The lower-case scheme of an absolute address ("http"), empty when there is none.
    static std::string scheme(std::string_view url);
    /// The host of an absolute address, lower case, without port or user; empty when there is none.
    static std::string host(std::string_view url);
    /// The path of an absolute address ("/" when it has none), without query or fragment.
    static std::string path(std::string_view url);
    /// Why the HTTP client cannot send to `url`: bad address (-1000) when it is empty, holds characters an
    /// address cannot carry or has no host; unsupported address (-1002) for a scheme other than http and
    /// https. Nothing when it can be sent.
    static std::optional<foundation::Error> checkForSending(std::string_view url);
};

}  // namespace platform::net
