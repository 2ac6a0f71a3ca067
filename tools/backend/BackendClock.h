#pragma once

#include <cstdint>
#include <mutex>

namespace vomo::tools {

/// The back end's own time: every flash-sale slot, limited-purchase window, coupon validity and order step
/// is computed from it. Real (the system's wall clock) by default; a manual clock moves only when told, so
/// tests and the driver's `wait` can let minutes pass in no time. Read by the server's threads and moved
/// by the driver's, hence the lock. A manual clock's reading is kept with the data by every commit that
/// changes rows (see `Database`), so that a back end started again on the same data goes on from at least
/// the last time it stored, also after a crash.
class BackendClock {
  public:
    /// Where a new manual clock starts: Wednesday 2026-05-20 10:30:00 in the shops' time zone (UTC+8),
    /// mid-morning, when every sample shop is open and the morning flash sale runs.
    static constexpr std::int64_t kManualStart = 1'779'244'200;

    /// A real clock.
    BackendClock() = default;
    /// A manual clock standing at `secondsSince1970`.
    static BackendClock manual(std::int64_t secondsSince1970 = kManualStart);

    bool isManual() const;
    /// Whole seconds since 1970 (UTC).
    std::int64_t now() const;
    /// Moves a manual clock on; a real clock ignores it. Negative steps are ignored: time never runs back.
    void advance(std::int64_t seconds);
    /// Sets a manual clock; a real clock ignores it.
    void set(std::int64_t secondsSince1970);

    BackendClock(const BackendClock& other);
    BackendClock& operator=(const BackendClock& other);

  private:
    mutable std::mutex mutex_;
    bool manual_ = false;
    std::int64_t manualNow_ = 0;
};

}  // namespace vomo::tools
