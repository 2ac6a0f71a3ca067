// vomo-backend: runs the sample back end on its own until interrupted.

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/backend/BackendServer.h"

namespace {

// Set only by onSignal and read by the wait loop in main. It is a volatile sig_atomic_t so that
// the handler's write is seen once sigsuspend returns.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

// Prints the accepted options to stderr and returns 2, which main hands back as the exit status of
// every bad command line.
int usage() {
    std::fprintf(stderr,
                 "usage: vomo-backend --port N --data DIR [--clock real|manual] [--workers N]\n"
                 "  --port 0 picks a free port\n"
                 "  --clock manual: time moves only by POST /vomo/clock/advance?seconds=N (tests)\n"
                 "  --workers N: requests at work at once (default: one per core)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vomo::tools::BackendServer::Options options;
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value. A flag given last with nothing after it is a usage error,
        // not an option without a value.
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            // The end pointer must reach the terminator, so "80x" and "" are refused. Port 0
            // passes and asks the server for a free port.
            if (value.empty() || *end != '\0' || port < 0 || port > 65535)
                return usage();
            options.port = static_cast<int>(port);
            havePort = true;
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--clock") {
            if (value != "real" && value != "manual")
                return usage();
            options.manualClock = value == "manual";
        } else if (arg == "--workers") {
            char* end = nullptr;
            const long workers = std::strtol(value.c_str(), &end, 10);
            // Accepts 1 to 1024. "0", "-3" and "8k" all end in usage.
            if (value.empty() || *end != '\0' || workers < 1 || workers > 1024)
                return usage();
            options.workers = static_cast<std::size_t>(workers);
        } else {
            return usage();
        }
    }
    // Both --port and --data are required, and only --clock and --workers may be left out.
    if (!havePort || options.dataDir.empty())
        return usage();

    // The server's threads inherit this mask, so the signals reach only the wait below.
    sigset_t stopSignals;
    // The mask from before the block is kept, so that sigsuspend can wait with it.
    sigset_t previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Blocked before the server starts, so none of its threads runs onSignal. The signals stay
    // pending until sigsuspend lets them in.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

    vomo::tools::BackendServer server;
    if (auto error = server.start(options)) {
        std::fprintf(stderr, "vomo-backend: %s\n", error->description.c_str());
        return 1;
    }
    // The port and then the base URL, one per line, flushed at once so that a process reading the
    // pipe sees them before any request.
    std::printf("%d\n%s\n", server.port(), server.baseUrl().c_str());
    std::fflush(stdout);

    // The flag is checked while the signals are blocked, so one that comes between the check and
    // the wait stays pending and ends the wait. No stop request is lost.
    while (!stopRequested)
        sigsuspend(&previous);
    server.stop();
    return 0;
}
