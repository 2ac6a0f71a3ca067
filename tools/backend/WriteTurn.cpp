#include "tools/backend/WriteTurn.h"

namespace vomo::tools {

bool WriteTurn::take(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (!held_ && waiting_.empty()) {
        held_ = true;
        return true;
    }
    if (refusing_)
        return false;
    const auto mine = waiting_.emplace(waiting_.end());
    const bool granted =
        mine->woken.wait_for(lock, patience, [&] { return mine->granted || refusing_; }) && mine->granted;
    // Granted: the pass that woke it left the turn held, for this writer.
    waiting_.erase(mine);
    return granted;
}

bool WriteTurn::tryTake() {
    std::lock_guard lock(mutex_);
    if (held_ || !waiting_.empty())
        return false;
    held_ = true;
    return true;
}

void WriteTurn::pass() {
    std::lock_guard lock(mutex_);
    // Only the holder passes, and a writer granted the turn leaves the line before it can pass it on: the
    // first in line is waiting still. Woken under the lock, as its entry goes with it once it runs.
    if (waiting_.empty()) {
        held_ = false;
        return;
    }
    waiting_.front().granted = true;
    waiting_.front().woken.notify_one();
}

void WriteTurn::refuseWaits(bool on) {
    std::lock_guard lock(mutex_);
    refusing_ = on;
    for (auto& waiter : waiting_)
        waiter.woken.notify_one();
}

std::size_t WriteTurn::waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

}  // namespace vomo::tools
