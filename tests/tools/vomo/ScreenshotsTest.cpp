/*
 * Tests Screenshots, a CommandExecutor that wraps the app. It passes commands on and saves a
 * numbered PNG after each one, named from the number and the command, and it handles shot and
 * frames itself. FakeApp stands in for the app and records what reached it. The constructor takes
 * the app, the picture folder, the folder for failure pictures, and a flag; with false, a failure
 * leaves no picture. The tests cover naming, numbering for fresh and resumed runs, where a
 * failure's picture goes, and commands the app never sees.
 */
#include "tools/vomo/Screenshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/TempHome.h"
#include "tools/vomo/CommandParser.h"

namespace vomo::tools {
namespace {

namespace fs = std::filesystem;

/// Plays the app: every command works but "fail"; "quit" ends.
struct FakeApp : CommandExecutor {
    // The text of each command that reached the app, in order.
    std::vector<std::string> ran;
    Outcome execute(const Command& command) override {
        ran.push_back(command.text);
        Outcome outcome;
        // Only the command's name is examined; its arguments are ignored.
        if (command.name == "fail") {
            outcome.ok = false;
            outcome.message = "nothing on screen shows \"x\"";
        } else if (command.name == "quit") {
            outcome.then = Outcome::Then::Quit;
        }
        return outcome;
    }
    std::string screen() override { return "screen\n"; }
};

Command parse(const std::string& line) {
    // The parsed command is dereferenced unchecked, so every line the tests pass here must parse.
    return *CommandParser::parse(line).command;
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    // The error_code overload makes a missing folder give an empty set instead of throwing.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

bool isPng(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // If the file is missing or shorter than eight bytes, head keeps its zero bytes and cannot
    // match the PNG signature.
    std::string head(8, '\0');
    file.read(head.data(), 8);
    return head == std::string("\x89PNG\r\n\x1a\n", 8);
}

TEST(ScreenshotsTest, NamesAPictureByItsNumberAndItsCommand) {
    struct Case {
        const char* line;
        int number;
        const char* name;
    };
    // The name and each argument are joined by '-'. Inside an argument, a space, ':', '|', '/' or
    // '\' becomes '_', while '#' and brackets stay. The number is padded to four digits, but a
    // larger number is kept whole, as 10000 shows.
    const Case cases[] = {
        {"tap 加入购物车", 7, "0007-tap-加入购物车.png"},
        {"see \"TabBar: [首页] | 购物车\"", 12, "0012-see-TabBar__[首页]___购物车.png"},
        {"type #12 a/b\\c", 3, "0003-type-#12-a_b_c.png"},
        {"back", 10000, "10000-back.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Screenshots::fileNameFor(c.number, parse(c.line)), c.name) << c.line;
    // A long command is cut, never in the middle of a character.
    const std::string longName = Screenshots::fileNameFor(
        1, parse("see 这是一段很长很长的文字用来检查文件名不会变得太长而且不会截断在字符中间"));
    // size() counts bytes, and each of these characters takes three bytes in UTF-8.
    EXPECT_LT(longName.size(), 90u);
    EXPECT_EQ(longName.substr(longName.size() - 4), ".png");
}

TEST(ScreenshotsTest, EveryCommandLeavesANumberedPictureAndShotSavesOneWhereAsked) {
    test::TempHome home;
    const fs::path folder = fs::path(home.path()) / "shots";
    FakeApp app;
    Screenshots shots(app, folder.string(), home.path(), true);
    // Numbering starts at 1, and launched() takes 0001 under the name launch.
    shots.startNumbering(1);
    shots.launched();
    EXPECT_TRUE(shots.execute(parse("tap 跳过")).ok);
    // shot saves to the path it is given, making the missing folder, and takes no number, so back
    // becomes 0003.
    const auto outcome =
        shots.execute(parse("shot " + (fs::path(home.path()) / "here" / "home.png").string()));
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(shots.execute(parse("back")).ok);
    EXPECT_EQ(filesIn(folder),
              (std::set<std::string>{"0001-launch.png", "0002-tap-跳过.png", "0003-back.png"}));
    EXPECT_TRUE(isPng(folder / "0002-tap-跳过.png"));
    EXPECT_TRUE(isPng(fs::path(home.path()) / "here" / "home.png"));
    EXPECT_EQ(app.ran, (std::vector<std::string>{"tap 跳过", "back"})) << "shot is the pictures' own command";
    // shot with no path fails.
    EXPECT_FALSE(shots.execute(parse("shot")).ok);
    // A folder that cannot be made (a file is in the way) is reported, not ignored.
    std::ofstream(fs::path(home.path()) / "file") << "x";
    const auto blocked = shots.execute(parse("shot " + (fs::path(home.path()) / "file" / "x.png").string()));
    EXPECT_FALSE(blocked.ok);
    // The failure message names the picture that could not be saved.
    EXPECT_NE(blocked.message.find("x.png"), std::string::npos) << blocked.message;
}

TEST(ScreenshotsTest, AFailingScriptLeavesThePictureOfTheScreenItFailedOn) {
    test::TempHome home;
    FakeApp app;
    // With a folder the failure is a numbered picture there; without, it goes to the failure folder.
    for (const bool withFolder : {true, false}) {
        const fs::path folder = fs::path(home.path()) / (withFolder ? "shots" : "none");
        const fs::path failures = fs::path(home.path()) / "logs";
        Screenshots shots(app, withFolder ? folder.string() : "", failures.string(), true);
        shots.startNumbering(1);
        EXPECT_TRUE(shots.execute(parse("tap 跳过")).ok);
        const auto outcome = shots.execute(parse("fail x"));
        EXPECT_FALSE(outcome.ok);
        // The failure picture takes the next number, 0002 after the tap, and is named failed-
        // followed by the command and its argument.
        const fs::path picture = (withFolder ? folder : failures) / "0002-failed-fail-x.png";
        EXPECT_TRUE(isPng(picture)) << picture;
        EXPECT_NE(outcome.message.find(picture.string()), std::string::npos) << outcome.message;
        // The app's own failure text comes first, and the picture's path follows it.
        EXPECT_EQ(outcome.message.find("nothing on screen shows"), 0u) << "the failure is told first";
        // Removes the failure folder so the round without a picture folder starts with nothing
        // left from the first round.
        fs::remove_all(failures);
    }
    // At the prompt a mistyped command leaves nothing.
    const fs::path failures = fs::path(home.path()) / "prompt";
    // With the flag false, the app's message passes through unchanged and no failure folder is
    // made.
    Screenshots prompt(app, "", failures.string(), false);
    EXPECT_EQ(prompt.execute(parse("fail x")).message, "nothing on screen shows \"x\"");
    EXPECT_FALSE(fs::exists(failures));
}

TEST(ScreenshotsTest, FramesDrawsTheScreenAndTellsTheTimeOfAFrameWithoutReachingTheApp) {
    FakeApp app;
    // With no folders given, frames draws and times the screen without saving anything.
    Screenshots shots(app, "", "", false);
    const auto drawn = shots.execute(parse("frames 3"));
    EXPECT_TRUE(drawn.ok) << drawn.message;
    EXPECT_TRUE(drawn.message.starts_with("frames 3 at 750x1334: median ")) << drawn.message;
    EXPECT_TRUE(drawn.message.ends_with(" ms")) << drawn.message;
    // These are all refused with the same usage text: no count, 0, a count above 1000, a
    // non-number, trailing characters, and a second argument.
    for (const char* bad : {"frames", "frames 0", "frames 1001", "frames x", "frames 2x", "frames 1 2"}) {
        const auto outcome = shots.execute(parse(bad));
        EXPECT_FALSE(outcome.ok) << bad;
        EXPECT_EQ(outcome.message, "usage: frames N (1 to 1000)") << bad;
    }
    // frames is handled by Screenshots alone, so nothing reached the app.
    EXPECT_TRUE(app.ran.empty());
}

TEST(ScreenshotsTest, AFreshRunStartsAgainAndARelaunchedOneCountsOn) {
    test::TempHome home;
    const fs::path folder = fs::path(home.path()) / "shots";
    fs::create_directories(folder);
    // Two numbered pictures, a text file, and a PNG without a number prefix.
    for (const char* name : {"0001-launch.png", "0042-tap-x.png", "notes.txt", "cover.png"})
        std::ofstream(folder / name) << "x";
    // The next number is one past the highest numbered picture (42 gives 43), not a count of
    // files. A missing folder starts at 1.
    EXPECT_EQ(Screenshots::nextNumberIn(folder.string()), 43);
    EXPECT_EQ(Screenshots::nextNumberIn((folder / "missing").string()), 1);

    FakeApp app;
    Screenshots resumed(app, folder.string(), home.path(), true);
    // Resuming keeps the earlier pictures and continues numbering from 43.
    resumed.startNumbering(Screenshots::nextNumberIn(folder.string()));
    resumed.launched();
    EXPECT_TRUE(fs::exists(folder / "0043-launch.png"));
    EXPECT_TRUE(fs::exists(folder / "0042-tap-x.png"));

    Screenshots fresh(app, folder.string(), home.path(), true);
    fresh.startNumbering(1);
    // The numbered pictures of the earlier run go; what the driver did not number stays.
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"notes.txt", "cover.png"}));
    // quit reports success but leaves no numbered picture behind.
    EXPECT_TRUE(fresh.execute(parse("quit")).ok);
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"notes.txt", "cover.png"})) << "no picture of a quit";
}

}  // namespace
}  // namespace vomo::tools
