#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "tools/vomo/ScriptRunner.h"

namespace platform::foundation {
class MainLoop;
}

namespace vomo::tools {

/// The prompt on a terminal: the app's main loop keeps running while the shopper types (a reader thread
/// hands each line over), commands run between turns of the loop, and a screen that changes by itself (a
/// countdown, a reply) is printed again. A failed command is reported and the prompt goes on.
class InteractiveSession {
  public:
    InteractiveSession(ScriptRunner& runner, platform::foundation::MainLoop& loop, std::ostream& out)
        : runner_(runner), loop_(loop), out_(out) {}

    /// Runs until `quit`, `relaunch` or the end of input.
    ScriptRunner::End run(int fd);
    /// Ends the session as the end of input does (the shopper closed the window). Main loop only.
    void endInput();

  private:
    ScriptRunner& runner_;
    platform::foundation::MainLoop& loop_;
    std::ostream& out_;
    std::mutex mutex_;
    std::deque<std::optional<std::string>> lines_;  // nullopt: the input ended
};

}  // namespace vomo::tools
