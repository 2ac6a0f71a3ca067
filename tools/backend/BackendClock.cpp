/*
 * Implements a clock that reads either the system time or a stored manual reading. Every member
 * takes the mutex, so server threads and the driver can share one clock. A manual reading changes
 * only through `advance` and `set`; both do nothing on a real clock.
 */
#include "tools/backend/BackendClock.h"

#include <chrono>

namespace vomo::tools {

BackendClock BackendClock::manual(std::int64_t secondsSince1970) {
    BackendClock clock;
    clock.manual_ = true;
    clock.manualNow_ = secondsSince1970;
    return clock;
}

// A mutex cannot be copied: only the source is locked, and the copy gets a fresh mutex of its own.
BackendClock::BackendClock(const BackendClock& other) {
    std::lock_guard lock(other.mutex_);
    manual_ = other.manual_;
    manualNow_ = other.manualNow_;
}

BackendClock& BackendClock::operator=(const BackendClock& other) {
    if (this == &other)
        return *this;
    // Both mutexes are taken without deadlock; the self-check above keeps one mutex from being
    // locked twice.
    std::scoped_lock lock(mutex_, other.mutex_);
    manual_ = other.manual_;
    manualNow_ = other.manualNow_;
    return *this;
}

bool BackendClock::isManual() const {
    std::lock_guard lock(mutex_);
    return manual_;
}

std::int64_t BackendClock::now() const {
    std::lock_guard lock(mutex_);
    if (manual_)
        return manualNow_;
    // `duration_cast` truncates to whole seconds.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void BackendClock::advance(std::int64_t seconds) {
    std::lock_guard lock(mutex_);
    // Zero and negative steps are ignored, while `set` has no such check and can move a manual
    // clock back.
    if (manual_ && seconds > 0)
        manualNow_ += seconds;
}

void BackendClock::set(std::int64_t secondsSince1970) {
    std::lock_guard lock(mutex_);
    if (manual_)
        manualNow_ = secondsSince1970;
}

}  // namespace vomo::tools
