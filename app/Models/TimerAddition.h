#pragma once

namespace platform::foundation {
class Timer;
}

namespace vomo {

/// Pausing and resuming a timer by moving its next firing. No screen calls them. A timer that
/// is no longer valid is left alone.
class TimerAddition {
  public:
    TimerAddition() = delete;

    /// Moves the next firing to the distant future.
    static void pauseTimer(platform::foundation::Timer& timer);
    /// Fires on the next turn of the loop, then goes on at its interval.
    static void resumeTimer(platform::foundation::Timer& timer);
    /// Fires `interval` seconds from now, then goes on at its interval.
    static void resumeTimerAfterTimeInterval(platform::foundation::Timer& timer, double interval);
};

}  // namespace vomo
