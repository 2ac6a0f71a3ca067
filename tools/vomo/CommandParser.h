#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/vomo/Command.h"

namespace vomo::tools {

/// Reads one line of the driver's command language: words separated by blanks; a word in double quotes
/// may hold blanks, and inside quotes \" is a quote, \\ a backslash and \n a return key. A line that is
/// blank or starts with '#' holds no command. The name is the first word, lower-cased.
class CommandParser {
  public:
    struct Result {
        std::optional<Command> command;  // none for a blank line, a comment or an error
        std::string error;               // why the line could not be read; empty when it could
    };

    static Result parse(std::string_view line);
};

}  // namespace vomo::tools
