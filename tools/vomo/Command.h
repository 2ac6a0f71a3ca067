#pragma once

#include <string>
#include <vector>

namespace vomo::tools {

/// One command of the terminal driver as the shopper wrote it: its name and its arguments, with the line
/// it came from (for messages).
struct Command {
    std::string name;
    std::vector<std::string> args;
    std::string text;
};

}  // namespace vomo::tools
