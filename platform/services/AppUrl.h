#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::services {

/// An address that one app opens in another ("scheme://host/path?key=value&..."), taken apart and put
/// together the way the outside apps' hand-overs need: the query's keys and values are percent-escaped
/// when built and unescaped when read.
struct AppUrl {
    std::string scheme;
    std::string host;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;

    /// Null when the text has no "scheme://".
    static std::optional<AppUrl> parse(std::string_view text);
    std::string toString() const;
    /// The first value of `key`, if present.
    std::optional<std::string> value(std::string_view key) const;
};

}  // namespace platform::services
