#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace vomo::tools {

/// A kind of event said in the log at most once every ten seconds: the first at once, those that follow
/// counted, and said with the next line, or when the listener stops (`flush`).
class ThrottledLog {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ThrottledLog(std::string what, std::function<Clock::time_point()> now = &Clock::now);

    /// `events` more at once (connections let go together count each); `detail` is said of the last.
    void count(const std::string& detail, std::size_t events = 1);
    /// Says those counted and not said yet, if any: no more will come to say them with.
    void flush();

  private:
    /// Under the lock.
    void say(Clock::time_point now);

    const std::string what_;
    const std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::size_t count_ = 0;
    std::string lastDetail_;
    bool said_ = false;
    Clock::time_point saidAt_;
};

}  // namespace vomo::tools
