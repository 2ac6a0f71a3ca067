#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "tools/backend/SizedThread.h"

// AddressSanitizer's red zones, and a build without optimisation, make frames
// several times larger.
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

/// The threads that do the requests' work, apart from the threads that move the
/// connections' bytes: a request that waits for the database, or works on it,
/// holds one of these and no other client's connection. A thread starts when
/// work finds none free, up to `most`; they end with `stop`.
class RequestWorkers {
  public:
    /// How a thread is started: a `SizedThread` with a stack of `kStackBytes`,
    /// unless a test makes the start fail (a thread that did not start, or an
    /// exception).
    using Start = std::function<SizedThread(std::function<void()>)>;

    /// A request thread's stack, against std::thread's 8 MB. The deepest a
    /// request thread went while the back end's tests ran was 40 KB in the
    /// optimised build (a sample picture drawn with FreeType and written as PNG)
    /// and 80 KB in the sanitizer build (the mall's home page; AddressSanitizer's
    /// red zones and no optimisation make frames larger). So 256 KB, and 1 MB
    /// where frames are larger: six times what was seen and more, for the paths
    /// the tests do not take. Beyond it lies a guard page.
    static constexpr std::size_t kStackBytes = VOMO_LARGE_FRAMES ? 1024 * 1024 : 256 * 1024;

    explicit RequestWorkers(std::size_t most = 1) : most_(most < 1 ? 1 : most) {}
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    /// How many threads there may be; before the first `run`.
    void setMost(std::size_t most) { most_ = most < 1 ? 1 : most; }
    void setStart(Start start) { start_ = std::move(start); }
    /// Gives `work` to a thread. False when there is none and none can be started
    /// (the system has no thread or memory to spare): `work` is then not taken,
    /// and will never run. Throws nothing.
    bool run(std::function<void()> work) noexcept;
    /// Waits for the work given so far to end, and ends the threads (a later
    /// `run` starts them again).
    void stop();

  private:
    void serve();

    std::size_t most_;
    Start start_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
    std::vector<SizedThread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace vomo::tools

#undef VOMO_LARGE_FRAMES
