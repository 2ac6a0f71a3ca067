/*
 * Checks that a ThreadPriority object moves the calling thread ahead only while the object lives,
 * and that afterwards the thread's former scheduling policy and nice value are back. The check
 * runs on a fresh thread so that the test thread is left untouched. The expectations follow
 * whichever standing the object reports.
 */
#include "tools/backend/ThreadPriority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace vomo::tools {
namespace {

// On Linux, getpriority with PRIO_PROCESS and a thread id reads the nice value of that one thread,
// not the whole process.
int niceOfThisThread() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

TEST(ThreadPriorityTest, PutsTheThreadAheadForItsLifeAndGivesTheOldStandingBack) {
    // On a thread of its own, in a standing of its own (batch, nice 3), which any thread may take.
    std::thread([] {
        // SCHED_BATCH accepts only a static priority of 0, which the zeroed parameter gives; a pid
        // of 0 targets the calling thread.
        sched_param none{};
        ASSERT_EQ(sched_setscheduler(0, SCHED_BATCH, &none), 0);
        ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 3), 0);
        {
            const ThreadPriority ahead;
            // Which branch runs depends on what the process is permitted, so each branch checks
            // the policy and nice value that match the reported standing.
            switch (ahead.standing()) {
                case ThreadPriority::Standing::RealTime:
                    EXPECT_EQ(sched_getscheduler(0), SCHED_FIFO);
                    break;
                case ThreadPriority::Standing::Nice:
                    EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
                    EXPECT_EQ(niceOfThisThread(), 3 - ThreadPriority::kAhead);
                    break;
                case ThreadPriority::Standing::Unchanged:
                    EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
                    EXPECT_EQ(niceOfThisThread(), 3);
                    break;
            }
        }
        // Runs after the destructor, so these checks prove that the old standing was restored.
        EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
        EXPECT_EQ(niceOfThisThread(), 3);
    }).join();
}

}  // namespace
}  // namespace vomo::tools
