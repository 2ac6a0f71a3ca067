#pragma once

#include <string>

#include "tools/vomo/Command.h"

namespace vomo::tools {

/// What runs the driver's commands: the app itself, or a stand-in in the script runner's tests.
class CommandExecutor {
  public:
    struct Outcome {
        enum class Then { Go, Quit, Relaunch };
        bool ok = true;
        /// What to tell the shopper (an error when not ok); may be empty.
        std::string message;
        Then then = Then::Go;
        /// Print the screen even when it has not changed (`show`).
        bool showScreen = false;
    };

    virtual ~CommandExecutor() = default;
    virtual Outcome execute(const Command& command) = 0;
    /// The screen as the shopper sees it now.
    virtual std::string screen() = 0;
};

}  // namespace vomo::tools
