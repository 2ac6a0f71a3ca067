#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::foundation {

/// Base64 of RFC 4648 (standard alphabet, "=" padding) over bytes held in a std::string.
class Base64 {
  public:
    /// One line, no line breaks.
    static std::string encode(std::string_view bytes);
    /// Breaks the text with a line feed after each 4-character group that brings the line to at least
    /// `lineLength` characters (0 means no breaks); no line feed follows the last group.
    static std::string encode(std::string_view bytes, std::size_t lineLength);
    /// Decodes, skipping every character outside the alphabet (line breaks, blanks) and stopping at the
    /// first "="; trailing bits of an incomplete group are dropped.
    static std::string decode(std::string_view text);
};

}  // namespace platform::foundation
