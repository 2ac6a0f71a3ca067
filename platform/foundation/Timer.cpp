#include "platform/foundation/Timer.h"

namespace platform::foundation {

Timer::Timer(double interval, bool repeats, Fire fire, std::weak_ptr<const void> owner, bool hasOwner)
    : interval_(interval),
      repeats_(repeats),
      fire_(std::move(fire)),
      owner_(std::move(owner)),
      hasOwner_(hasOwner) {}

void Timer::invalidate() {
    valid_ = false;
    // Drop the action at once: it may hold the only reference to its target.
    fire_ = nullptr;
}

bool Timer::isValid() const {
    return valid_ && !ownerGone();
}

bool Timer::ownerGone() const {
    return hasOwner_ && owner_.expired();
}

void Timer::fire() {
    if (!isValid()) {
        invalidate();
        return;
    }
    auto keep = shared_from_this();
    auto action = fire_;
    if (!repeats_) {
        invalidate();
    }
    if (action) {
        action(*this);
    }
}

}  // namespace platform::foundation
