// Measures the app's launch to its first screen against a program that does nothing: both are this same
// program, started afresh for every launch (so both pay for loading the same libraries), one launching the
// app on the manual clock until its first screen is drawn into the screen's description, the other
// returning at once. A returning shopper's launch: the data folder is kept from launch to launch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App/AppDelegate.h"
#include "bench/support/FigureTable.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ManualClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--launch-child=";

std::string& self() {
    static std::string path;
    return path;
}

/// The app's launch in a child: the first screen goes to standard output (a null device here).
int launchTheApp() {
    auto& loop = platform::foundation::MainLoop::main();
    loop.setClock(std::make_shared<platform::foundation::ManualClock>());
    auto& application = platform::ui::Application::sharedApplication();
    application.setDelegate(std::make_shared<vomo::AppDelegate>());
    application.launch();
    loop.runUntilIdle();
    const std::string screen = platform::ui::ScreenDriver::dump();
    std::fwrite(screen.data(), 1, screen.size(), stdout);
    application.setDelegate(nullptr);
    return screen.empty() ? 1 : 0;
}

/// Starts this program as a child doing `what`, its output to the null device, and waits for it.
bool runChild(const char* what) {
    const std::string flag = std::string(kChildFlag) + what;
    char* argv[] = {self().data(), const_cast<char*>(flag.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self().c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void launches(benchmark::State& state, const char* what) {
    for (auto _ : state) {
        if (!runChild(what)) {
            state.SkipWithError("the child failed");
            break;
        }
    }
}

void Launch_ToFirstScreen(benchmark::State& state) {
    launches(state, "app");
}
BENCHMARK(Launch_ToFirstScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

void Launch_DoNothing(benchmark::State& state) {
    launches(state, "nothing");
}
BENCHMARK(Launch_DoNothing)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0) {
        return std::strcmp(argv[1] + std::strlen(kChildFlag), "app") == 0 ? launchTheApp() : 0;
    }
    self() = std::filesystem::canonical("/proc/self/exe").string();
    // The app's data in a folder of its own, kept from launch to launch; its requests go to a closed port.
    std::string home = (std::filesystem::temp_directory_path() / "vomo-bench-launch-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        return 1;
    }
    setenv("VOMO_HOME", home.c_str(), 1);
    setenv("VOMO_BASE_URL", "http://127.0.0.1:1/", 1);
    setenv("VOMO_IMAGE_BASE_URL", "http://127.0.0.1:1/img/", 1);
    runChild("app");  // the first launch ever shows the guide; the measured ones are a returning shopper's
    const int status = vomo::bench::FigureTable::runMain(
        argc, argv,
        {vomo::bench::FigureTable::ratio("launch to the first screen / a program that does nothing",
                                         "Launch_ToFirstScreen/real_time", "Launch_DoNothing/real_time",
                                         "≤ 1.2")});
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
