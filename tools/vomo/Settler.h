#pragma once

#include <functional>

namespace platform::foundation {
class MainLoop;
}

namespace vomo::tools {

/// Runs the app's main loop for the driver between the shopper's actions: until the app is quiet (every
/// request answered, nothing due), for a stretch of time, or until something shows up. On the real clock
/// time passes in real time; on a manual clock the driver moves it, so a script runs without waiting.
class Settler {
  public:
    explicit Settler(platform::foundation::MainLoop& loop) : loop_(loop) {}

    /// Runs the loop until no request is in flight and nothing is due now, at most `limitSeconds` of real
    /// time. Returns whether the app became quiet.
    bool settle(double limitSeconds = 15);
    /// Lets `seconds` pass (running what falls due), then settles.
    void pass(double seconds);
    /// Lets time pass in short steps until `found` holds, at most `patienceSeconds` (of the loop's clock).
    /// Returns whether it held.
    bool waitFor(const std::function<bool()>& found, double patienceSeconds);

    bool manualClock() const;

  private:
    platform::foundation::MainLoop& loop_;
};

}  // namespace vomo::tools
