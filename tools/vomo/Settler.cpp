/*
 * Runs the main loop on the driver's behalf. `settle` runs until the loop is idle and no HTTP
 * request is in flight, within a real-time limit. `pass` moves a manual clock, or runs the loop on
 * the real one, and then settles. `waitFor` repeats `pass` in short steps until a condition holds.
 */
#include "tools/vomo/Settler.h"

#include <chrono>

#include "platform/foundation/MainLoop.h"
#include "platform/net/HttpClient.h"

namespace vomo::tools {

namespace {

// waitFor's step; a patience of 1 second takes about 20 steps.
constexpr double kStepSeconds = 0.05;

bool quiet() {
    return platform::net::HttpClient::requestsInFlight() == 0;
}

}  // namespace

bool Settler::manualClock() const {
    return loop_.clock().isManual();
}

bool Settler::settle(double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    // The deadline is kept in real time even when the loop's clock is manual.
    const auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
    while (true) {
        loop_.runUntilIdle();
        if (quiet())
            return true;
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // A completion arriving makes the loop busy again; run it and look once more.
        loop_.runUntil(quiet, left);
    }
}

void Settler::pass(double seconds) {
    if (seconds > 0) {
        if (manualClock()) {
            loop_.advance(seconds);
        } else {
            // The condition never holds, so the loop runs for the whole stretch of real time.
            loop_.runUntil([] { return false; }, seconds);
        }
    }
    settle();
}

bool Settler::waitFor(const std::function<bool()>& found, double patienceSeconds) {
    for (double waited = 0;; waited += kStepSeconds) {
        if (found())
            return true;
        // `found` is checked before the patience test, so a condition that already holds returns
        // true without passing time, and a patience of 0 checks once.
        if (waited >= patienceSeconds)
            return false;
        pass(kStepSeconds);
    }
}

}  // namespace vomo::tools
