/*
 * Reads lines through a callback, parses each one, hands the command to the executor and prints
 * the echo, the message or the error, and the screen. `run` stops at the first failure, quit or
 * relaunch and returns the number of the last line read, so a relaunched script can resume after
 * it. `printScreen` remembers the last screen printed in `lastScreen_`, so an unchanged screen is
 * not printed again.
 */
#include "tools/vomo/ScriptRunner.h"

#include "tools/vomo/CommandParser.h"

namespace vomo::tools {

using Then = CommandExecutor::Outcome::Then;

ScriptRunner::Result ScriptRunner::run(const NextLine& next, long linesBefore) {
    Result result;
    result.line = linesBefore;
    while (auto line = next()) {
        // The count goes up before the line runs and includes lines holding no command, so
        // reported numbers match the script's lines.
        ++result.line;
        auto outcome = runLine(*line, result.line, true);
        // A line with no command and no parse error is skipped without ending the run.
        if (!outcome)
            continue;
        if (!outcome->ok) {
            // On failure the current screen is printed whether or not it changed.
            out_ << "what it saw:\n" << executor_.screen();
            out_.flush();
            result.end = End::Failed;
            return result;
        }
        if (outcome->then == Then::Quit) {
            result.end = End::Quit;
            return result;
        }
        if (outcome->then == Then::Relaunch) {
            result.end = End::Relaunch;
            return result;
        }
    }
    result.end = End::Finished;
    return result;
}

std::optional<CommandExecutor::Outcome> ScriptRunner::runLine(const std::string& line, long number,
                                                              bool echo) {
    auto parsed = CommandParser::parse(line);
    // Nothing to run and nothing wrong: the line is not echoed.
    if (!parsed.command && parsed.error.empty())
        return std::nullopt;
    if (echo)
        out_ << "> " << (parsed.command ? parsed.command->text : line) << "\n";
    CommandExecutor::Outcome outcome;
    if (parsed.command) {
        outcome = executor_.execute(*parsed.command);
    } else {
        // A parse error is reported like a failed command, with its line number, and stops a
        // script the same way.
        outcome.ok = false;
        outcome.message = parsed.error;
    }
    if (!outcome.ok) {
        out_ << "! line " << number << ": " << outcome.message << "\n";
    } else {
        if (!outcome.message.empty())
            out_ << outcome.message << (outcome.message.back() == '\n' ? "" : "\n");
        // The screen is printed only when the command lets things go on; `showScreen` prints it
        // even when unchanged.
        if (outcome.then == Then::Go)
            printScreen(outcome.showScreen);
    }
    out_.flush();
    return outcome;
}

bool ScriptRunner::printScreen(bool force) {
    std::string screen = executor_.screen();
    if (screen == lastScreen_ && !force)
        return false;
    out_ << screen;
    // A newline is added so the next output starts on its own line. An empty screen equals the
    // starting `lastScreen_`, so it prints only when forced.
    if (!screen.empty() && screen.back() != '\n')
        out_ << "\n";
    out_.flush();
    lastScreen_ = std::move(screen);
    return true;
}

}  // namespace vomo::tools
