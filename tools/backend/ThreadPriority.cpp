#include "tools/backend/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vomo::tools {

ThreadPriority::ThreadPriority() : thread_(gettid()) {
    // Both calls act on the calling thread alone on Linux (0 and a thread's id name that thread).
    policy_ = sched_getscheduler(0);
    if (policy_ < 0 || sched_getparam(0, &param_) != 0)
        return;
    // A thread that runs in real time already is left as it is.
    if (policy_ != SCHED_OTHER && policy_ != SCHED_BATCH)
        return;
    sched_param realTime{};
    realTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (sched_setscheduler(0, SCHED_FIFO, &realTime) == 0) {
        standing_ = Standing::RealTime;
        return;
    }
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread_));
    if (nice == -1 && errno != 0)
        return;
    nice_ = nice;
    const int ahead = std::max(-20, nice - kAhead);
    if (ahead < nice && setpriority(PRIO_PROCESS, static_cast<id_t>(thread_), ahead) == 0)
        standing_ = Standing::Nice;
}

ThreadPriority::~ThreadPriority() {
    switch (standing_) {
        case Standing::RealTime:
            // The nice value was kept meanwhile.
            sched_setscheduler(0, policy_, &param_);
            break;
        case Standing::Nice:
            setpriority(PRIO_PROCESS, static_cast<id_t>(thread_), nice_);
            break;
        case Standing::Unchanged:
            break;
    }
}

}  // namespace vomo::tools
