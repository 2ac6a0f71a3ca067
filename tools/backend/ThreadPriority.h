#pragma once

#include <sched.h>
#include <sys/types.h>

namespace vomo::tools {

/// Puts the calling thread ahead of the process's other threads for the object's life, and gives the old
/// standing back at the end: the lowest real-time priority (first in first out), which no ordinary
/// thread puts off its core; where that is not permitted, its nice value lowered by `kAhead` (Linux
/// weighs a thread's share of a busy core by it).
///
/// For the thread that holds what other threads wait for (a worker of the database, the write turn):
/// with more threads ready to run than cores, the scheduler shares the cores out evenly, and a holder put
/// off its core keeps all of those waiting behind it. A system that permits neither (no CAP_SYS_NICE,
/// RLIMIT_RTPRIO and RLIMIT_NICE at 0) leaves the thread as it is.
class ThreadPriority {
  public:
    static constexpr int kAhead = 10;

    ThreadPriority();
    ~ThreadPriority();
    ThreadPriority(const ThreadPriority&) = delete;
    ThreadPriority& operator=(const ThreadPriority&) = delete;

    enum class Standing { Unchanged, RealTime, Nice };
    Standing standing() const { return standing_; }

  private:
    pid_t thread_ = 0;
    int policy_ = SCHED_OTHER;
    sched_param param_{};
    int nice_ = 0;
    Standing standing_ = Standing::Unchanged;
};

}  // namespace vomo::tools
