#pragma once

#include <sys/types.h>

namespace vomo::tools {

/// Puts the calling thread ahead of the process's other threads for the object's life: its nice value
/// lowered by `kAhead` (Linux weighs a thread's share of a busy core by it), and given back at the end.
///
/// For the thread that holds what every other thread of its kind waits for (the write turn): with more
/// threads ready to run than cores, the scheduler shares the cores out evenly, and a holder put off its
/// core keeps all of those waiting behind it. A system that does not let the process lower a nice value
/// (no CAP_SYS_NICE, RLIMIT_NICE at 0) leaves the thread as it is.
class ThreadPriority {
  public:
    static constexpr int kAhead = 10;

    ThreadPriority();
    ~ThreadPriority();
    ThreadPriority(const ThreadPriority&) = delete;
    ThreadPriority& operator=(const ThreadPriority&) = delete;

    /// Whether the thread was put ahead.
    bool raised() const { return raised_; }

  private:
    pid_t thread_ = 0;
    int nice_ = 0;
    bool raised_ = false;
};

}  // namespace vomo::tools
