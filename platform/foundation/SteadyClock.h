#pragma once

#include "platform/foundation/Clock.h"

namespace platform::foundation {

/// The real clock: steady time for the loop, the system's wall clock for timestamps.
class SteadyClock final : public Clock {
  public:
    double now() const override;
    double secondsSince1970() const override;
};

}  // namespace platform::foundation
