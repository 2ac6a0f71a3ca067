/*
 * Drives InteractiveSession with a scripted CountingApp to pin down the prompt loop: what it
 * prints after each line, how a failure is reported, and which lines end the session. session
 * writes all the input into a pipe and closes the write end before running, so the reader meets
 * end of input after the last line.
 */
#include "tools/vomo/InteractiveSession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/LoopTest.h"

namespace vomo::tools {
namespace {

/// Counts screens: "go" changes it, "fail" fails, "quit" and "relaunch" end.
struct CountingApp : CommandExecutor {
    std::vector<std::string> ran;
    int screenNumber = 1;
    Outcome execute(const Command& command) override {
        ran.push_back(command.name);
        Outcome outcome;
        outcome.ok = command.name != "fail";
        outcome.message = outcome.ok ? "" : "no such thing";
        if (command.name == "go")
            ++screenNumber;
        if (command.name == "quit")
            outcome.then = Outcome::Then::Quit;
        if (command.name == "relaunch")
            outcome.then = Outcome::Then::Relaunch;
        return outcome;
    }
    std::string screen() override { return "screen " + std::to_string(screenNumber) + "\n"; }
};

class InteractiveSessionTest : public test::LoopTest {
  protected:
    /// Runs a session on `typed` and answers how it ended.
    ScriptRunner::End session(const std::string& typed) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_EQ(write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        close(fds[1]);
        ScriptRunner runner(app, out);
        runner.printScreen(true);  // as the driver does after the launch
        InteractiveSession interactive(runner, loop(), out);
        const auto end = interactive.run(fds[0]);
        close(fds[0]);
        return end;
    }

    CountingApp app;
    std::ostringstream out;
};

TEST_F(InteractiveSessionTest, AFailureIsReportedAndThePromptGoesOnUntilQuit) {
    // The blank third line runs nothing but still prints a prompt, the failure is reported with
    // its line number 2, and the go after quit never runs.
    EXPECT_EQ(session("go\nfail\n\ngo\nquit\ngo\n"), ScriptRunner::End::Quit);
    EXPECT_EQ(app.ran, (std::vector<std::string>{"go", "fail", "go", "quit"}));
    EXPECT_EQ(out.str(),
              "screen 1\nvomo> screen 2\nvomo> ! line 2: no such thing\nvomo> vomo> screen 3\nvomo> ");
}

TEST_F(InteractiveSessionTest, TheEndOfInputAndARelaunchEndTheSession) {
    EXPECT_EQ(session("go\n"), ScriptRunner::End::Finished);
    // The same app serves both sessions, so ran holds the first session's go and the second's
    // relaunch; the go after relaunch never runs.
    EXPECT_EQ(session("relaunch\ngo\n"), ScriptRunner::End::Relaunch);
    EXPECT_EQ(app.ran, (std::vector<std::string>{"go", "relaunch"}));
}

}  // namespace
}  // namespace vomo::tools
