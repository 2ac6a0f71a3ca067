/*
 * Driver::run prepares the phone's setting in order: time zone, optional manual clock, places and
 * location answer, log file, back end and the app's addresses. It then launches the app and feeds
 * commands from a script file, from piped standard input or from an interactive session.
 * Afterwards it sends the app to the background, ends it, stops the back end and turns the result
 * into an exit code. Setup problems give 2 and run failures 1. A Relaunch result replaces the
 * process through execv with the same options; a script then resumes at the line reached.
 */
#include "tools/vomo/Driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/App/AppDelegate.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ManualClock.h"
#include "platform/render/Artwork.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "tools/vomo/AppCommands.h"
#include "tools/vomo/BackendConnection.h"
#include "tools/vomo/InteractiveSession.h"
#include "tools/vomo/LineReader.h"
#include "tools/vomo/PhoneTimeZone.h"
#include "tools/vomo/PlacesFile.h"
#include "tools/vomo/Screenshots.h"
#include "tools/vomo/ScriptRunner.h"
#include "tools/vomo/Settler.h"
#include "tools/vomo/WindowSession.h"

namespace vomo::tools {

namespace foundation = platform::foundation;

namespace {

/// How long a command waits for its control to show up.
constexpr double kPatienceSeconds = 5;

/// The app's and the back end's log lines go to a file in the app's data folder, off the screen. The log
/// names the shopper's addresses and requests: it is the owner's alone, as every file of the app.
std::string openLog(std::FILE*& file) {
    // Creates the Logs folder if needed and opens the log for appending with the private file
    // mode.
    const auto folder = foundation::Container::libraryDirectory() / "Logs";
    foundation::Files::createDirectory(folder);
    const auto path = (folder / "vomo.log").string();
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, foundation::Files::kPrivateFileMode);
    if (fd >= 0) {
        ::fchmod(fd, foundation::Files::kPrivateFileMode);
        file = ::fdopen(fd, "a");
        // If fdopen fails, the descriptor is closed and logging stays where it was; the path is
        // returned either way.
        if (file == nullptr)
            ::close(fd);
    }
    if (file != nullptr)
        foundation::setLogOutput(file);
    return path;
}

}  // namespace

int Driver::run() {
    if (options_.help) {
        out_ << DriverOptions::usage() << "\n" << AppCommands::help();
        return 0;
    }
    if (auto problem = PhoneTimeZone::apply(PhoneTimeZone::chosen(options_.timeZone))) {
        err_ << "vomo: " << *problem << "\n";
        return 2;
    }
    auto& loop = foundation::MainLoop::main();
    std::shared_ptr<foundation::ManualClock> manualClock;
    if (options_.manualClock) {
        manualClock = std::make_shared<foundation::ManualClock>();
        // The main loop then reads its time from this clock, which moves only when driven.
        loop.setClock(manualClock);
    }

    PlacesFile places;
    const std::string placesPath =
        options_.placesFile.empty() ? PlacesFile::defaultPath() : options_.placesFile;
    if (auto error = places.load(placesPath)) {
        err_ << "vomo: " << error->description << "\n";
        return 2;
    }
    if (auto error = places.install(platform::services::MapScript::shared(), options_.at)) {
        err_ << "vomo: " << error->description << "\n";
        return 2;
    }
    // The shopper allows the app to locate the phone when it asks.
    platform::services::LocationSystem::shared().setPromptAnswer(
        platform::services::kAuthorizationStatusAuthorizedWhenInUse);

    std::FILE* logFile = nullptr;
    const std::string logPath = openLog(logFile);
    // The deleter points logging back to stderr before closing the file, so no log line goes to a
    // closed stream.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logCloser(logFile, [](std::FILE* f) {
        foundation::setLogOutput(stderr);
        return f != nullptr ? std::fclose(f) : 0;
    });

    BackendConnection backend;
    if (auto error = backend.open(options_.backendUrl, options_.manualClock)) {
        err_ << "vomo: the sample back end did not start: " << error->description << "\n";
        return 1;
    }
    // The app and the back end must agree on the date: flash-sale slots, coupon validity and order times
    // are computed on both sides.
    if (auto backendNow = backend.manualSecondsSince1970(); backendNow && manualClock)
        manualClock->setEpoch(*backendNow - manualClock->now());
    backend.pointAppAtIt();
    // Runs after pointAppAtIt, so it checks the addresses just exported.
    if (auto problem = AppConfig::signOnAddressProblem()) {
        err_ << "vomo: " << *problem << "\n";
        return 2;
    }
    out_ << "vomo: back end " << backend.baseUrl()
         << (backend.inProcess() ? " (sample, in this process)" : "") << "; phone at "
         << places.find(options_.at)->name << "; log " << logPath << "\n";

    Settler settler(loop);
    AppCommands commands(settler, kPatienceSeconds);
    // The hooks capture the back end by reference; they are used only inside run, while it lives.
    commands.onWait([&backend](double seconds) { backend.passTime(seconds); });
    commands.onSms([&backend](const std::string& mobile) { return backend.lastTextTo(mobile); });
    // Without a terminal on standard input, commands come from a pipe and run as a script.
    const bool script = !options_.scriptFile.empty() || !isatty(STDIN_FILENO);
    // A failing script leaves the picture of its screen with the log, unless a pictures folder was given.
    Screenshots shots(commands, options_.shotsFolder,
                      (foundation::Container::libraryDirectory() / "Logs").string(), script);
    // A resumed run continues numbering from the pictures already in the folder instead of
    // starting at 1.
    shots.startNumbering(options_.resumeLine > 0 ? Screenshots::nextNumberIn(options_.shotsFolder) : 1);
    ScriptRunner runner(shots, out_);

    // Screens lay out by the size of their named pictures, which the phone reads from its image set.
    platform::ui::Image::setNamedSizeLookup([](const std::string& name) {
        return platform::render::Artwork::declaredSize(platform::render::Artwork::defaultFolder(), name);
    });
    auto& application = platform::ui::Application::sharedApplication();
    // The phone has the Alipay app (its stand-in), so the app's Alipay path runs.
    application.setCanOpenScheme("alipay", true);
    application.setDelegate(std::make_shared<vomo::AppDelegate>());
    application.launch();
    // Settles before printing, so the first screen shown is the one the app came to rest on.
    settler.settle();
    runner.printScreen(true);
    shots.launched();

    std::unique_ptr<WindowSession> window;
    if (options_.window) {
        std::string error;
        window = WindowSession::open(error);
        if (!window) {
            err_ << "vomo: " << error << "\n";
            // Drops the delegate and stops the back end before leaving with 1.
            application.setDelegate(nullptr);
            backend.close();
            return 1;
        }
        window->attach(loop);
    }

    ScriptRunner::Result result;
    if (!options_.scriptFile.empty()) {
        std::ifstream script(options_.scriptFile);
        if (!script) {
            err_ << "vomo: cannot read the script " << options_.scriptFile << "\n";
            return 2;
        }
        std::string line;
        // Skips the lines already run before a relaunch; resumeLine is passed on so that line
        // numbers keep counting from there.
        for (long skipped = 0; skipped < options_.resumeLine && std::getline(script, line); ++skipped) {
        }
        result = runner.run(
            [&]() -> std::optional<std::string> {
                if (std::getline(script, line))
                    return line;
                return std::nullopt;
            },
            options_.resumeLine);
    } else if (!isatty(STDIN_FILENO)) {
        LineReader input(STDIN_FILENO);
        result = runner.run([&] { return input.next(); });
    } else {
        out_ << "Type help for the commands.\n";
        InteractiveSession session(runner, loop, out_);
        if (window)
            window->onClose = [&session] { session.endInput(); };
        result.end = session.run(STDIN_FILENO);
        if (window)
            window->onClose = nullptr;
    }

    // Closes the window before the app leaves the foreground.
    window.reset();
    // The shopper leaves the app, and the process ends.
    application.enterBackground();
    application.terminate();
    settler.settle(2);
    application.setDelegate(nullptr);
    // Runs pending work after the delegate is dropped, and before the back end it may still call
    // is stopped.
    loop.runUntilIdle();
    backend.close();

    switch (result.end) {
        case ScriptRunner::End::Failed:
            return 1;
        case ScriptRunner::End::Relaunch:
            // The log must be flushed and closed here: execv replaces the process, and nothing
            // would close it afterwards.
            logCloser.reset();
            return relaunch(result.line);
        case ScriptRunner::End::Quit:
        case ScriptRunner::End::Finished:
            break;
    }
    return 0;
}

int Driver::relaunch(long line) {
    DriverOptions next = options_;
    // Only a script file can be resumed at a line; piped or typed input starts over at 0.
    next.resumeLine = next.scriptFile.empty() ? 0 : line;
    std::vector<std::string> args = next.toArgs();
    std::vector<char*> argv;
    // argv borrows the strings of `args` and executable_, which stay alive until execv; the list
    // ends with a null pointer as execv requires.
    argv.push_back(executable_.data());
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    out_ << "vomo: relaunching\n";
    out_.flush();
    // Flushes every C stream, since execv throws away unwritten buffers.
    std::fflush(nullptr);
    ::execv(executable_.c_str(), argv.data());
    // execv comes back only when it failed, with errno telling why.
    err_ << "vomo: cannot relaunch " << executable_ << ": " << std::strerror(errno) << "\n";
    return 1;
}

}  // namespace vomo::tools
