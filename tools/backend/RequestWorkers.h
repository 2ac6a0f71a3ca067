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
    explicit RequestWorkers(std::size_t most = 1) : most_(most < 1 ? 1 : most) {}
    ~RequestWorkers();
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    /// How many threads there may be; before the first `run`.
    void setMost(std::size_t most) { most_ = most < 1 ? 1 : most; }
    void run(std::function<void()> work);
    /// Waits for the work given so far to end, and ends the threads (a later `run` starts them again).
    void stop();

  private:
    void serve();

    std::size_t most_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> work_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace vomo::tools
