#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace vomo::tools {

/// A thread with a stack of the size its starter asks for: `std::thread` takes the system's default (8 MB
/// of address space on Linux) and lets nobody choose. The system's guard page stays below the stack, so a
/// thread that outgrows its stack dies at once rather than writing over whatever lies beyond it. Joined
/// when it goes, as a `std::jthread` is.
class SizedThread {
  public:
    SizedThread() noexcept = default;
    /// Starts `body` on a thread whose stack holds `stackBytes` (rounded up to whole pages). When no thread
    /// can start (the system has no thread or memory to spare, or takes no stack of that size), the result
    /// is not joinable and `body` never runs.
    SizedThread(std::function<void()> body, std::size_t stackBytes) noexcept;
    ~SizedThread();
    SizedThread(SizedThread&& other) noexcept;
    /// Joins the thread this one held first.
    SizedThread& operator=(SizedThread&& other) noexcept;

    bool joinable() const noexcept { return started_; }
    /// Whether the calling thread is this one.
    bool isCurrent() const noexcept;
    /// Waits for the thread to end; nothing for one that is not joinable.
    void join() noexcept;

  private:
    pthread_t thread_{};
    bool started_ = false;
};

}  // namespace vomo::tools
