#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "tools/vomo/CommandExecutor.h"

namespace vomo::tools {

/// Runs the driver's commands one line at a time and prints what happens: each command, its message and
/// the screen whenever it changed. A script (a file, or standard input that is not a terminal) stops at
/// the first command that fails, printing what it saw; the interactive prompt goes on.
class ScriptRunner {
  public:
    using NextLine = std::function<std::optional<std::string>()>;

    enum class End { Finished, Failed, Quit, Relaunch };
    struct Result {
        End end = End::Finished;
        long line = 0;  // the number of the last line read
    };

    ScriptRunner(CommandExecutor& executor, std::ostream& out) : executor_(executor), out_(out) {}

    /// Reads lines from `next` until it has none, a command fails, or one quits or relaunches. Lines are
    /// numbered from `linesBefore` + 1 (a relaunched script resumes after the lines already run).
    Result run(const NextLine& next, long linesBefore = 0);
    /// Runs one line; nothing when it holds no command. `echo` prints the command first (scripts do).
    std::optional<CommandExecutor::Outcome> runLine(const std::string& line, long number, bool echo);
    /// Prints the screen when it differs from the last one printed (or always, with `force`); returns
    /// whether it printed.
    bool printScreen(bool force);

  private:
    CommandExecutor& executor_;
    std::ostream& out_;
    std::string lastScreen_;
};

}  // namespace vomo::tools
