#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "tools/backend/SizedThread.h"

// AddressSanitizer's red zones, and a build without optimisation, make frames several times larger.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
#define VOMO_LARGE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOMO_LARGE_FRAMES 1
#endif
#endif
#ifndef VOMO_LARGE_FRAMES
#define VOMO_LARGE_FRAMES 0
#endif

namespace vomo::tools {

/// The threads that do the requests' work, apart from the threads that move the connections' bytes: a
/// request that waits for the database, or works on it, holds one of these and no other client's
/// connection. A thread starts when work finds none free, up to `most`, and ends when it has waited for
/// work for the idle time (a storm of writes waiting for a lock leaves no thousand threads behind), or
/// with `stop`.
class RequestWorkers {
  public:
    /// How a thread is started: a `SizedThread` with a stack of `kStackBytes`, unless a test makes the start
    /// fail (a thread that did not start, or an exception).
    using Start = std::function<SizedThread(std::function<void()>)>;

    /// A request thread's stack, against std::thread's 8 MB. The deepest a request thread went while the
    /// back end's tests ran was 40 KB in the optimised build (a sample picture drawn with FreeType and
    /// written as PNG) and 80 KB in the sanitizer build (the mall's home page; AddressSanitizer's red
    /// zones and no optimisation make frames larger). So 256 KB, and 1 MB where frames are larger: six
    /// times what was seen and more, for the paths the tests do not take. Beyond it lies a guard page.
    static constexpr std::size_t kStackBytes = VOMO_LARGE_FRAMES ? 1024 * 1024 : 256 * 1024;
    /// How long a thread waits for work before it ends.
    static constexpr std::chrono::milliseconds kIdleTime{30'000};

    explicit RequestWorkers(std::size_t most = 1) : most_(most < 1 ? 1 : most) {}
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    /// How many threads there may be; before the first `run`.
    void setMost(std::size_t most) { most_ = most < 1 ? 1 : most; }
    void setStart(Start start) { start_ = std::move(start); }
    /// How long a thread waits for work before it ends; before the first `run`.
    void setIdleTime(std::chrono::milliseconds idle) { idleTime_ = idle; }
    /// Gives `work` to a thread. False when there is none and none can be started (the system has no
    /// thread or memory to spare): `work` is then not taken, and will never run. Throws nothing.
    bool run(std::function<void()> work) noexcept;
    /// Waits for the work given so far to end, and ends the threads (a later `run` starts them again).
    void stop();

  private:
    void serve();
    /// The calling thread's handle, taken from those serving and kept in `ended_`; the thread that ended
    /// before it is given back, to be joined once the lock is let go.
    SizedThread leave();

    std::size_t most_;
    std::chrono::milliseconds idleTime_ = kIdleTime;
    Start start_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
    std::vector<SizedThread> threads_;
    /// The last thread that ended for idleness, until the next one to end or `stop` joins it: the threads
    /// of a storm that ends hold no stacks once idle, no thread outlives `stop`, and `run` (on the event
    /// loop) never waits for a thread's end.
    SizedThread ended_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace vomo::tools

#undef VOMO_LARGE_FRAMES
