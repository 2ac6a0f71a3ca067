#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoopMode.h"

namespace platform::foundation {

class MainLoop;

/// A one-shot or repeating timer on the main loop, made by `MainLoop::scheduleTimer` (default mode), or
/// made directly and handed to `MainLoop::addTimer` with its modes. The loop keeps a scheduled timer
/// alive until it is invalidated (or, for a one-shot timer, has fired), as the platform's run loop does;
/// a timer made with an owner also stops by itself once that owner is gone, so it never calls an object
/// that no longer exists. A timer that falls due while the loop runs in none of its modes waits, and
/// fires once the loop is back in one of them.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Fire = std::function<void(Timer&)>;

    Timer(double interval, bool repeats, Fire fire, std::weak_ptr<const void> owner, bool hasOwner);

    void invalidate();
    bool isValid() const;
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    /// Whether the timer fires while the loop runs in `mode`.
    bool runsIn(RunLoopMode mode) const { return (modes_ & static_cast<int>(mode)) != 0; }
    /// Runs the action now, as if it fell due; a one-shot timer is then spent.
    void fire();

  private:
    friend class MainLoop;
    bool ownerGone() const;

    double interval_;
    bool repeats_;
    Fire fire_;
    std::weak_ptr<const void> owner_;
    bool hasOwner_;
    bool valid_ = true;
    double due_ = 0;
    int modes_ = 0;
    bool scheduled_ = false;
    bool parked_ = false;
};

}  // namespace platform::foundation
