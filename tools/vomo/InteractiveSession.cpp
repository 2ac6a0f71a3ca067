/*
 * Runs the terminal prompt with two threads that share one queue under a mutex. A reader thread
 * pushes each typed line, or an empty entry at the end of input, and wakes the main loop. The main
 * thread turns the loop until a line is queued or a quarter second passes, then runs the line or,
 * when nothing was typed, asks the runner to print the screen. endInput pushes the same end marker
 * from the main loop.
 */
#include "tools/vomo/InteractiveSession.h"

#include <atomic>
#include <thread>

#include "platform/foundation/MainLoop.h"
#include "tools/vomo/LineReader.h"

namespace vomo::tools {

namespace {
constexpr const char* kPrompt = "vomo> ";
constexpr double kLookSeconds = 0.25;
}  // namespace

void InteractiveSession::endInput() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::nullopt);
}

ScriptRunner::End InteractiveSession::run(int fd) {
    std::atomic<bool> stop{false};
    // The 0.1 s wait lets the thread notice `stop` within about that long while no input arrives,
    // so the join at the end does not hang.
    std::thread reader([this, fd, &stop] {
        LineReader lines(fd);
        while (!stop) {
            if (!lines.waitReadable(0.1))
                continue;
            auto line = lines.next();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(line);
            }
            // Wakes the loop so that it takes the line at once.
            loop_.postFromAnyThread([] {});
            if (!line)
                return;
        }
    });

    // There are two layers of optional: an empty outer one means the queue is empty, and an empty
    // inner one means the input ended.
    auto take = [this]() -> std::optional<std::optional<std::string>> {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lines_.empty())
            return std::nullopt;
        auto line = lines_.front();
        lines_.pop_front();
        return line;
    };
    auto waiting = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return !lines_.empty();
    };

    out_ << kPrompt << std::flush;
    ScriptRunner::End end = ScriptRunner::End::Finished;
    long number = 0;
    bool going = true;
    while (going) {
        loop_.runUntil(waiting, kLookSeconds);
        auto line = take();
        if (!line) {
            // Nothing typed: show what changed by itself.
            if (runner_.printScreen(false))
                out_ << kPrompt << std::flush;
            continue;
        }
        if (!*line) {
            out_ << "\n";
            break;
        }
        // Only a `quit` or `relaunch` that worked ends the session; an empty or failed outcome
        // gets a new prompt.
        auto outcome = runner_.runLine(**line, ++number, false);
        if (outcome && outcome->ok && outcome->then == CommandExecutor::Outcome::Then::Quit) {
            end = ScriptRunner::End::Quit;
            going = false;
        } else if (outcome && outcome->ok && outcome->then == CommandExecutor::Outcome::Then::Relaunch) {
            end = ScriptRunner::End::Relaunch;
            going = false;
        } else {
            out_ << kPrompt << std::flush;
        }
    }
    stop = true;
    reader.join();
    return end;
}

}  // namespace vomo::tools
