#pragma once

namespace platform::foundation {

/// Where the main loop and every countdown read time from. The app runs on `SteadyClock`; tests install a
/// `ManualClock` so that delays and timeouts pass without waiting.
class Clock {
  public:
    virtual ~Clock() = default;
    /// Monotonic seconds; only differences matter.
    virtual double now() const = 0;
    /// Seconds since 1970 (UTC), for timestamps sent to the back end or shown.
    virtual double secondsSince1970() const = 0;
    virtual bool isManual() const { return false; }
};

}  // namespace platform::foundation
