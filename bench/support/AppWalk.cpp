/*
 * Sets up a fresh data folder for the app, launches it in this process on a manual clock with a
 * back end, and then drives it with the driver's text commands. The constructor creates the folder
 * and exports it as VOMO_HOME. `launch` must come next: it builds the back end, the `Settler` and
 * the `AppCommands` that `run` and `settle` depend on. The destructor undoes the launch in reverse
 * order, restores logging to stderr and deletes the folder.
 */
#include "bench/support/AppWalk.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "app/App/AppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ManualClock.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/Application.h"
#include "tools/vomo/AppCommands.h"
#include "tools/vomo/BackendConnection.h"
#include "tools/vomo/CommandParser.h"
#include "tools/vomo/PlacesFile.h"
#include "tools/vomo/Settler.h"

namespace vomo::bench {

namespace foundation = platform::foundation;

namespace {
/// How long a command waits for its control to show up, as in the driver.
constexpr double kAppWalkPatienceSeconds = 5;
}  // namespace

const char* const AppWalk::kBackendFolder = tools::BackendConnection::kDataFolder;

AppWalk::AppWalk(const std::string& name, std::string backendUrl) : backendUrl_(std::move(backendUrl)) {
    // mkdtemp replaces the trailing XXXXXX in place, so `pattern` becomes the path of the folder
    // it created; without a folder there is nowhere to run, hence the abort.
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    home_ = pattern;
    // The overwrite flag 1 replaces any VOMO_HOME already set, so the app launched later uses this
    // walk's folder.
    setenv("VOMO_HOME", home_.c_str(), 1);
}

AppWalk::~AppWalk() {
    // Only a launch that reached its end has an app to tear down; a launch that failed earlier
    // leaves `launched_` false.
    if (launched_) {
        // The shopper leaves the app, as at the end of a driver session.
        auto& application = platform::ui::Application::sharedApplication();
        application.enterBackground();
        application.terminate();
        // Lets the loop work through what backgrounding and terminating set off, while the
        // delegate is still installed.
        settler_->settle(2);
        application.setDelegate(nullptr);
        foundation::MainLoop::main().runUntilIdle();
    }
    // The wait callback of `commands_` calls into `backend_`, so the commands go before the back
    // end closes.
    commands_.reset();
    if (backend_)
        backend_->close();
    // Undoes the nullptr that `launch` set.
    foundation::setLogOutput(stderr);
    std::error_code ignored;
    // The error_code overload keeps a removal failure from throwing out of a destructor.
    std::filesystem::remove_all(home_, ignored);
}

bool AppWalk::launch() {
    auto& loop = foundation::MainLoop::main();
    auto clock = std::make_shared<foundation::ManualClock>();
    loop.setClock(clock);
    tools::PlacesFile places;
    // Both calls are treated as failing when they return something truthy, and either failure ends
    // the launch.
    if (places.load(tools::PlacesFile::defaultPath()) ||
        places.install(platform::services::MapScript::shared(), {})) {
        failure_ = "the places file could not be read";
        return false;
    }
    platform::services::LocationSystem::shared().setPromptAnswer(
        platform::services::kAuthorizationStatusAuthorizedWhenInUse);
    // What is measured is the app, not its log.
    foundation::setLogOutput(nullptr);
    backend_ = std::make_unique<tools::BackendConnection>();
    // An empty URL is what asks `open` for a back end in this process.
    if (auto error = backend_->open(backendUrl_, backendUrl_.empty())) {
        failure_ = "the back end did not start: " + error->description;
        return false;
    }
    // The clock's epoch is set to the back end's seconds minus the clock's current reading, which
    // lines the two up.
    if (auto backendNow = backend_->manualSecondsSince1970(); backendNow)
        clock->setEpoch(*backendNow - clock->now());
    backend_->pointAppAtIt();
    settler_ = std::make_unique<tools::Settler>(loop);
    commands_ = std::make_unique<tools::AppCommands>(*settler_, kAppWalkPatienceSeconds);
    // Each wait a command makes passes the same number of seconds to the back end.
    commands_->onWait([this](double seconds) { backend_->passTime(seconds); });
    auto& application = platform::ui::Application::sharedApplication();
    application.setDelegate(std::make_shared<vomo::AppDelegate>());
    application.launch();
    // Set before settling, so the destructor still tears down the app even if this settle does not
    // finish quiet.
    launched_ = true;
    settler_->settle();
    return true;
}

bool AppWalk::settle() {
    // False before `launch`, when there is no settler.
    return settler_ && settler_->settle();
}

bool AppWalk::run(const std::string& script) {
    if (!commands_) {
        failure_ = "the app was not launched";
        return false;
    }
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        const auto parsed = tools::CommandParser::parse(line);
        // A line that yields neither a command nor an error is skipped, and the walk goes on.
        if (!parsed.command) {
            if (parsed.error.empty())
                continue;
            failure_ = line + ": " + parsed.error;
            return false;
        }
        const auto outcome = commands_->execute(*parsed.command);
        if (!outcome.ok) {
            failure_ = line + ": " + outcome.message;
            return false;
        }
    }
    return true;
}

}  // namespace vomo::bench
