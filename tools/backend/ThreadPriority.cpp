#include "tools/backend/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vomo::tools {

ThreadPriority::ThreadPriority() : thread_(gettid()) {
    // On Linux a nice value belongs to a thread: PRIO_PROCESS with a thread's id sets that thread's alone.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread_));
    if (nice == -1 && errno != 0)
        return;
    nice_ = nice;
    const int ahead = std::max(-20, nice - kAhead);
    raised_ = ahead < nice && setpriority(PRIO_PROCESS, static_cast<id_t>(thread_), ahead) == 0;
}

ThreadPriority::~ThreadPriority() {
    if (raised_)
        setpriority(PRIO_PROCESS, static_cast<id_t>(thread_), nice_);
}

}  // namespace vomo::tools
