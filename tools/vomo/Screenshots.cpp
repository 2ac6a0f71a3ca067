/*
 * Wraps another command executor and pictures the screen around its commands. `shot` and `frames`
 * are answered here with the shared renderer; every other command goes to `inner`, and afterwards
 * the screen may be saved as a numbered PNG in the folder, or in the failure folder when the
 * command failed. `next_` is the number counter shared by `startNumbering`, `launched` and
 * `execute`, so `startNumbering` has to run before `launched` for a fresh run's old pictures to be
 * cleared before new ones are written.
 */
#include "tools/vomo/Screenshots.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Utf8Text.h"

namespace vomo::tools {

namespace fs = std::filesystem;

namespace {

/// Pictures the driver numbered: "0007-tap-加入购物车.png".
bool isNumberedPicture(const std::string& name, int* number = nullptr) {
    // The number needs four or more digits and the name must end in ".png", so "12-x.png" and
    // "0007-tap.jpg" are neither counted nor removed.
    static const std::regex pattern("^([0-9]{4,})-.*\\.png$");
    std::smatch match;
    if (!std::regex_match(name, match, pattern))
        return false;
    if (number != nullptr)
        *number = std::stoi(match[1].str());
    return true;
}

}  // namespace

Screenshots::Screenshots(CommandExecutor& inner, std::string folder, std::string failureFolder,
                         bool savesFailures)
    : inner_(inner),
      folder_(std::move(folder)),
      failureFolder_(std::move(failureFolder)),
      savesFailures_(savesFailures),
      renderer_(std::make_unique<platform::render::ScreenRenderer>()) {}

Screenshots::~Screenshots() = default;

int Screenshots::nextNumberIn(const std::string& folder) {
    int highest = 0;
    std::error_code error;
    // With the error_code overload a missing or unreadable folder just yields no entries, so the
    // result is 1.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        int number = 0;
        if (isNumberedPicture(entry.path().filename().string(), &number))
            highest = std::max(highest, number);
    }
    // Example: a folder holding "0003-a.png" and "0012-b.png" gives 13.
    return highest + 1;
}

void Screenshots::startNumbering(int next) {
    // Values below 1 become 1. Only a fresh run (1) goes on to clear the folder; a relaunched
    // script keeps its pictures.
    next_ = std::max(1, next);
    if (folder_.empty() || next_ > 1)
        return;
    std::error_code error;
    fs::create_directories(folder_, error);
    // The paths are collected first and removed after the walk, so the folder is not changed while
    // the iterator is still reading it.
    std::vector<fs::path> old;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (isNumberedPicture(entry.path().filename().string()))
            old.push_back(entry.path());
    }
    for (const auto& path : old)
        fs::remove(path, error);
}

std::string Screenshots::fileNameFor(int number, const Command& command) {
    std::string words = command.name;
    for (const auto& arg : command.args)
        words += "-" + arg;
    std::string safe;
    for (char32_t c : platform::ui::Utf8Text::codePoints(words)) {
        // The limit is checked before each code point is added, so a multi-byte character is never
        // split, and a name can end a few bytes past 60: at 59 bytes, a 3-byte character makes 62.
        if (safe.size() >= 60)
            break;
        // Control characters, path separators, characters some file systems refuse, the space and
        // 0x7F each become a single "_".
        const bool bad = c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                         c == '<' || c == '>' || c == '|' || c == ' ' || c == 0x7F;
        safe += bad ? std::string("_") : platform::ui::Utf8Text::encode(c);
    }
    char prefix[16];
    // %04d pads to at least four digits: 7 gives "0007-" and 12345 gives "12345-", which
    // nextNumberIn still reads.
    std::snprintf(prefix, sizeof prefix, "%04d-", number);
    return prefix + safe + ".png";
}

void Screenshots::launched() {
    if (folder_.empty())
        return;
    // The launch picture takes a number as well, so after a fresh launch the first command's
    // picture is 0002.
    save((fs::path(folder_) / fileNameFor(next_++, Command{"launch", {}, {}})).string());
}

std::optional<std::string> Screenshots::save(const std::string& path) {
    const fs::path file(path);
    // A bare file name has no parent and needs no folder; a failure here is ignored and shows up
    // as writePng's error.
    if (file.has_parent_path()) {
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
    }
    return renderer_->renderScreen().writePng(path);
}

CommandExecutor::Outcome Screenshots::frames(const Command& command) {
    Outcome outcome;
    long count = 0;
    if (command.args.size() == 1) {
        char* end = nullptr;
        // The whole argument must be a base-10 number: "" or "5x" leaves count at 0 and fails the
        // usage check.
        count = std::strtol(command.args[0].c_str(), &end, 10);
        if (end == command.args[0].c_str() || *end != '\0')
            count = 0;
    }
    if (count < 1 || count > 1000) {
        outcome.ok = false;
        outcome.message = "usage: frames N (1 to 1000)";
        return outcome;
    }
    // The drawing thread's own CPU time: what other programs on the machine do moves it far less than
    // the clock on the wall.
    auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    std::vector<double> ms;
    int width = 0;
    int height = 0;
    for (long i = 0; i < count; ++i) {
        const double start = cpuSeconds();
        const auto& picture = renderer_->renderScreen(2);
        ms.push_back((cpuSeconds() - start) * 1000);
        width = picture.width();
        height = picture.height();
    }
    // Sorted, the middle element is the median (the upper middle for an even count: 4 timings give
    // ms[2]) and the front is the fastest. ms is never empty here because count is at least 1.
    std::sort(ms.begin(), ms.end());
    char line[160];
    std::snprintf(line, sizeof line, "frames %ld at %dx%d: median %.3f ms, fastest %.3f ms", count, width,
                  height, ms[ms.size() / 2], ms.front());
    outcome.message = line;
    return outcome;
}

CommandExecutor::Outcome Screenshots::execute(const Command& command) {
    // Both `frames` and `shot` are answered here without reaching `inner` and take no number.
    if (command.name == "frames")
        return frames(command);
    if (command.name == "shot") {
        Outcome outcome;
        if (command.args.size() != 1 || command.args[0].empty()) {
            outcome.ok = false;
            outcome.message = "usage: shot FILE.png";
            return outcome;
        }
        if (auto error = save(command.args[0])) {
            outcome.ok = false;
            outcome.message = *error;
        } else {
            outcome.message = "saved " + command.args[0];
        }
        return outcome;
    }
    Outcome outcome = inner_.execute(command);
    // A number is used up even when no picture is saved (quit, relaunch, or a failure without
    // savesFailures), so the numbers in the folder can skip.
    const int number = next_++;
    const Command named =
        outcome.ok ? command : Command{"failed-" + command.name, command.args, command.text};
    std::string written;
    // Only a command that lets the script go on gets a picture; a failed one gets it only when
    // savesFailures is set.
    if (!folder_.empty() && (outcome.ok || savesFailures_) && outcome.then == Outcome::Then::Go) {
        written = (fs::path(folder_) / fileNameFor(number, named)).string();
        if (auto error = save(written)) {
            written.clear();
            // A command that worked but whose picture could not be saved turns into a failure
            // carrying save's reason. A failed command keeps its own message.
            if (outcome.ok) {
                outcome.ok = false;
                outcome.message = *error;
            }
        }
    }
    if (!outcome.ok && savesFailures_) {
        // The failure folder is used only when nothing went into the numbered folder (no folder,
        // or its save failed), with the same file name.
        if (written.empty() && !failureFolder_.empty()) {
            written = (fs::path(failureFolder_) / fileNameFor(number, named)).string();
            if (save(written))
                written.clear();
        }
        if (!written.empty())
            outcome.message += "\n(the screen it failed on: " + written + ")";
    }
    return outcome;
}

}  // namespace vomo::tools
