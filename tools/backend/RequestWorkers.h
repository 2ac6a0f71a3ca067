#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vomo::tools {

/// The threads that do the requests' work, apart from the threads that move the connections' bytes: a
/// request that waits for the database, or works on it, holds one of these and no other client's
/// connection. A thread starts when work finds none free, up to `most`; they end with `stop`.
class RequestWorkers {
  public:
    /// How a thread is started: `std::thread` itself, unless a test makes the start fail.
    using Start = std::function<std::thread(std::function<void()>)>;

    explicit RequestWorkers(std::size_t most = 1) : most_(most < 1 ? 1 : most) {}
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    /// How many threads there may be; before the first `run`.
    void setMost(std::size_t most) { most_ = most < 1 ? 1 : most; }
    void setStart(Start start) { start_ = std::move(start); }
    /// Gives `work` to a thread. False when there is none and none can be started (the system has no
    /// thread or memory to spare): `work` is then not taken, and will never run. Throws nothing.
    bool run(std::function<void()> work) noexcept;
    /// Waits for the work given so far to end, and ends the threads (a later `run` starts them again).
    void stop();

  private:
    void serve();

    std::size_t most_;
    Start start_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace vomo::tools
