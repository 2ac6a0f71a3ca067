#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vomo::tools {

/// What the back end keeps or logs of a text a client sent before it knows whom the text comes from: a
/// bounded start of it, so that requests without a session cannot fill the disk with their fields.
struct BoundedText {
    /// Bytes of a client's text kept in a record (an unsigned payment notice's order number).
    static constexpr std::size_t kKeptBytes = 32;
    /// Bytes of a client's text written in a log line (a refused notice's order, an unknown address).
    static constexpr std::size_t kLoggedBytes = 96;

    /// At most `bytes` of `text`, cut before a UTF-8 character that does not fit whole.
    static std::string cut(std::string_view text, std::size_t bytes = kKeptBytes);
    /// `text` for a log line: whole when it fits in `bytes`, else its start and its length
    /// ("VO2026…(204800 bytes)").
    static std::string logged(std::string_view text, std::size_t bytes = kLoggedBytes);
};

}  // namespace vomo::tools
