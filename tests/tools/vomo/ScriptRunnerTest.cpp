/*
 * Tests ScriptRunner, which takes script lines one at a time from a NextLine callback, runs each
 * command through a CommandExecutor, and writes a transcript to a stream. RecordingApp stands in
 * for the app; its screen text changes only on go. The tests check the transcript, the stop at the
 * first failing or unparsable line, and the line number and End returned for each way a run ends.
 */
#include "tools/vomo/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vomo::tools {
namespace {

/// Plays the app: "go" changes the screen, "stay" leaves it, "fail" fails, "quit" and "relaunch" end.
struct RecordingApp : CommandExecutor {
    std::vector<std::string> ran;
    // Raised by go and shown by screen(), so the runner can tell when the screen changed.
    int screenNumber = 1;
    Outcome execute(const Command& command) override {
        ran.push_back(command.text);
        Outcome outcome;
        if (command.name == "go") {
            ++screenNumber;
        } else if (command.name == "fail") {
            outcome.ok = false;
            outcome.message = "nothing on screen shows \"x\"";
        } else if (command.name == "quit") {
            outcome.then = Outcome::Then::Quit;
        } else if (command.name == "relaunch") {
            outcome.then = Outcome::Then::Relaunch;
        } else if (command.name == "say") {
            outcome.message = "later payments: fail";
        }
        return outcome;
    }
    std::string screen() override { return "screen " + std::to_string(screenNumber) + "\n"; }
};

ScriptRunner::NextLine linesOf(std::vector<std::string> lines) {
    // The position lives in a shared_ptr, so every copy of the returned callback advances the same
    // counter.
    auto at = std::make_shared<std::size_t>(0);
    return [lines = std::move(lines), at]() -> std::optional<std::string> {
        if (*at >= lines.size())
            return std::nullopt;
        return lines[(*at)++];
    };
}

TEST(ScriptRunnerTest, PrintsEachCommandAndTheScreenOnlyWhenItChanged) {
    RecordingApp app;
    std::ostringstream out;
    ScriptRunner runner(app, out);
    auto result = runner.run(linesOf({"# comment", "go", "", "stay", "say", "go"}));
    EXPECT_EQ(result.end, ScriptRunner::End::Finished);
    EXPECT_EQ(result.line, 6);
    EXPECT_EQ(app.ran, (std::vector<std::string>{"go", "stay", "say", "go"}));
    // The screen is printed only after go, because stay and say leave its text unchanged. say's
    // message is printed on its own line after the command.
    EXPECT_EQ(out.str(), "> go\nscreen 2\n> stay\n> say\nlater payments: fail\n> go\nscreen 3\n");
}

TEST(ScriptRunnerTest, StopsAtTheFirstFailureShowingWhatItSaw) {
    struct Case {
        std::vector<std::string> lines;
        std::string lastRun;
        long line;
        std::string said;
    };
    const Case cases[] = {
        {{"go", "fail", "go"},
         "fail",
         2,
         "! line 2: nothing on screen shows \"x\"\nwhat it saw:\nscreen 2\n"},
        {{"go", R"(tap "open)", "go"}, "go", 2, "! line 2: unterminated quote\nwhat it saw:\nscreen 2\n"},
    };
    for (const auto& c : cases) {
        RecordingApp app;
        std::ostringstream out;
        ScriptRunner runner(app, out);
        auto result = runner.run(linesOf(c.lines));
        EXPECT_EQ(result.end, ScriptRunner::End::Failed);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(app.ran.back(), c.lastRun);
        const std::string text = out.str();
        // Only the end of the output is compared, because the lines before it echo the earlier
        // commands.
        ASSERT_GE(text.size(), c.said.size());
        EXPECT_EQ(text.substr(text.size() - c.said.size()), c.said);
    }
}

TEST(ScriptRunnerTest, QuitAndRelaunchEndTheRunAtTheirLineCountedAfterTheLinesBefore) {
    for (const auto& [word, end] :
         {std::pair{"quit", ScriptRunner::End::Quit}, std::pair{"relaunch", ScriptRunner::End::Relaunch}}) {
        RecordingApp app;
        std::ostringstream out;
        ScriptRunner runner(app, out);
        // The second argument offsets line numbers: quit or relaunch on the script's second line
        // reports 12, and the go after it never runs.
        auto result = runner.run(linesOf({"go", word, "go"}), 10);
        EXPECT_EQ(result.end, end) << word;
        EXPECT_EQ(result.line, 12) << word;
        EXPECT_EQ(app.ran.size(), 2u) << word;
    }
}

}  // namespace
}  // namespace vomo::tools
