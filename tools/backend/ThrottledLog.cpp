/*
 * Says the count of a kind of event in the log at most once every ten seconds, under one mutex.
 * For example, events at 0 s, 3 s and 12 s give a line of 1 at 0 s and a line of 2 at 12 s.
 */
#include "tools/backend/ThrottledLog.h"

#include <utility>

#include "platform/foundation/Log.h"

namespace vomo::tools {

namespace {

constexpr auto kSaidEvery = std::chrono::seconds(10);

}  // namespace

ThrottledLog::ThrottledLog(std::string what, std::function<Clock::time_point()> now)
    : what_(std::move(what)), now_(std::move(now)) {}

void ThrottledLog::count(const std::string& detail, std::size_t events) {
    std::lock_guard lock(mutex_);
    count_ += events;
    lastDetail_ = detail;
    const auto now = now_();
    // The first event ever is said at once, since said_ is still false.
    if (!said_ || now - saidAt_ >= kSaidEvery)
        say(now);
}

void ThrottledLog::flush() {
    std::lock_guard lock(mutex_);
    // Nothing is said when every count has already been logged.
    if (count_ > 0)
        say(now_());
}

void ThrottledLog::say(Clock::time_point now) {
    platform::foundation::logLine("vomo-backend: " + std::to_string(count_) + " " + what_ +
                                  " (the last: " + lastDetail_ + ")");
    count_ = 0;
    said_ = true;
    saidAt_ = now;
}

}  // namespace vomo::tools
