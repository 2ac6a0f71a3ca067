#include "tools/backend/WriteTurn.h"

#include <algorithm>

namespace vomo::tools {

bool WriteTurn::take(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (!held_ && waiting_.empty()) {
        held_ = true;
        return true;
    }
    const auto ticket = nextTicket_++;
    waiting_.push_back(ticket);
    if (changed_.wait_for(lock, patience, [&] { return !held_ && waiting_.front() == ticket; })) {
        waiting_.pop_front();
        held_ = true;
        return true;
    }
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), ticket));
    // The one behind may now be first in line, with the turn free.
    changed_.notify_all();
    return false;
}

bool WriteTurn::tryTake() {
    std::lock_guard lock(mutex_);
    if (held_ || !waiting_.empty())
        return false;
    held_ = true;
    return true;
}

void WriteTurn::pass() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

}  // namespace vomo::tools
