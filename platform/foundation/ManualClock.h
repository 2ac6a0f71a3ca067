#pragma once

#include "platform/foundation/Clock.h"

namespace platform::foundation {

/// A clock that moves only when told. `MainLoop::advance` moves it and runs what falls due on the way.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0, double epoch = 1'700'000'000) : now_(start), epoch_(epoch) {}

    double now() const override { return now_; }
    double secondsSince1970() const override { return epoch_ + now_; }
    bool isManual() const override { return true; }

    void set(double now) { now_ = now; }
    void setEpoch(double secondsSince1970AtStart) { epoch_ = secondsSince1970AtStart; }

  private:
    double now_;
    double epoch_;
};

}  // namespace platform::foundation
