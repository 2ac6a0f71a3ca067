#include "tools/backend/RequestWorkers.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>

namespace vomo::tools {
namespace {

using namespace std::chrono_literals;

/// What the threads and the work given to them did, under one lock.
struct Counts {
    /// Threads started, and those still serving (their serving has not returned).
    int started = 0;
    int serving = 0;
    /// Work that ran, and work waiting at the gate now.
    int ran = 0;
    int atGate = 0;
    bool gateOpen = false;
    bool stopCalled = false;
};

/// Watches the threads a `RequestWorkers` starts and the work it runs. Declared before the workers, so that
/// their threads are gone before it is.
class Watch {
  public:
    void update(const std::function<void(Counts&)>& change) {
        {
            std::lock_guard lock(mutex_);
            change(counts_);
        }
        changed_.notify_all();
    }

    /// Waits until `check` holds, for far longer than it takes.
    bool waitUntil(const std::function<bool(const Counts&)>& check) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return check(counts_); });
    }

    Counts now() {
        std::lock_guard lock(mutex_);
        return counts_;
    }

    std::function<void()> counted() {
        return [this] { update([](Counts& c) { ++c.ran; }); };
    }

    /// Work that waits at the gate until it opens.
    std::function<void()> held() {
        return [this] {
            update([](Counts& c) { ++c.atGate; });
            waitUntil([](const Counts& c) { return c.gateOpen; });
            update([](Counts& c) {
                --c.atGate;
                ++c.ran;
            });
        };
    }

    /// Starts threads as the back end does, counted. With `endOnStop` a thread's body ends, after its
    /// serving, only once `stop` is called: a `stop` that did not join it would return before it ended.
    RequestWorkers::Start start(bool endOnStop = false) {
        return [this, endOnStop](std::function<void()> serving) {
            SizedThread thread(
                [this, endOnStop, serving = std::move(serving)] {
                    update([](Counts& c) { ++c.serving; });
                    serving();
                    update([](Counts& c) { --c.serving; });
                    if (endOnStop)
                        waitUntil([](const Counts& c) { return c.stopCalled; });
                    ++ended;
                },
                RequestWorkers::kStackBytes);
            if (thread.joinable())
                update([](Counts& c) { ++c.started; });
            return thread;
        };
    }

    /// Threads whose body has ended altogether; read without the lock, so that a thread ending just then
    /// is not waited for.
    std::atomic<int> ended{0};

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    Counts counts_;
};

/// Opens the gate and stops `workers`.
void stop(Watch& watch, RequestWorkers& workers) {
    watch.update([](Counts& c) {
        c.gateOpen = true;
        c.stopCalled = true;
    });
    workers.stop();
}

TEST(RequestWorkersTest, ThreadsIdleForTheIdleTimeEndAndLaterWorkStartsThemAgain) {
    for (const int busy : {1, 8}) {
        SCOPED_TRACE(busy);
        Watch watch;
        RequestWorkers workers(static_cast<std::size_t>(busy));
        workers.setIdleTime(1ms);
        workers.setStart(watch.start());
        for (int i = 0; i < busy; ++i)
            ASSERT_TRUE(workers.run(watch.held()));
        ASSERT_TRUE(watch.waitUntil([&](const Counts& c) { return c.atGate == busy; }));
        watch.update([](Counts& c) { c.gateOpen = true; });
        EXPECT_TRUE(watch.waitUntil([&](const Counts& c) { return c.ran == busy && c.serving == 0; }));

        // Every thread there may be had ended: the work finds none, and one starts for it.
        ASSERT_TRUE(workers.run(watch.counted()));
        EXPECT_TRUE(watch.waitUntil([&](const Counts& c) { return c.ran == busy + 1; }));
        EXPECT_EQ(watch.now().started, busy + 1);
        stop(watch, workers);
    }
}

TEST(RequestWorkersTest, StopWaitsForTheWorkGivenAndEveryThreadsEndAndALaterRunStartsAgain) {
    Watch watch;
    RequestWorkers workers(2);
    workers.setStart(watch.start(true));
    ASSERT_TRUE(workers.run(watch.held()));
    ASSERT_TRUE(watch.waitUntil([](const Counts& c) { return c.atGate == 1; }));
    ASSERT_TRUE(workers.run(watch.counted()));
    ASSERT_TRUE(workers.run(watch.counted()));

    stop(watch, workers);
    const auto stopped = watch.now();
    EXPECT_EQ(stopped.ran, 3);
    EXPECT_EQ(watch.ended, stopped.started);

    ASSERT_TRUE(workers.run(watch.counted()));
    EXPECT_TRUE(watch.waitUntil([](const Counts& c) { return c.ran == 4; }));
    EXPECT_EQ(watch.now().started, stopped.started + 1);
}

TEST(RequestWorkersTest, StopJoinsAThreadThatEndedForIdleness) {
    Watch watch;
    RequestWorkers workers;
    workers.setIdleTime(1ms);
    workers.setStart(watch.start(true));
    ASSERT_TRUE(workers.run(watch.counted()));
    ASSERT_TRUE(watch.waitUntil([](const Counts& c) { return c.ran == 1 && c.serving == 0; }));
    stop(watch, workers);
    EXPECT_EQ(watch.ended, 1);
}

TEST(RequestWorkersTest, ARequestThreadHasTheChosenStackWithAGuardBelowIt) {
    Watch watch;
    RequestWorkers workers;
    std::size_t stack = 0;
    std::size_t guard = 0;
    ASSERT_TRUE(workers.run([&] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &stack);
            pthread_attr_getguardsize(&attributes, &guard);
            pthread_attr_destroy(&attributes);
        }
        watch.update([](Counts& c) { ++c.ran; });
    }));
    ASSERT_TRUE(watch.waitUntil([](const Counts& c) { return c.ran == 1; }));
    EXPECT_EQ(stack, RequestWorkers::kStackBytes);
    EXPECT_GE(guard, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

TEST(RequestWorkersTest, RunRefusesWorkOnlyWhenNoThreadIsThereAndNoneCanStart) {
    struct Case {
        const char* what;
        RequestWorkers::Start failingStart;
    };
    const Case cases[] = {
        {"no thread to spare",
         [](std::function<void()>) -> SizedThread {
             throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
         }},
        {"no memory to spare", [](std::function<void()>) -> SizedThread { throw std::bad_alloc(); }},
        {"a thread that did not start", [](std::function<void()>) { return SizedThread(); }},
        // Past any address space there is.
        {"a stack the system cannot give",
         [](std::function<void()> serving) { return SizedThread(std::move(serving), std::size_t{1} << 50); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Watch watch;
        std::atomic<bool> failing{true};
        RequestWorkers workers(2);
        workers.setIdleTime(1ms);
        const auto counting = watch.start();
        workers.setStart([&](std::function<void()> serving) {
            return failing ? c.failingStart(std::move(serving)) : counting(std::move(serving));
        });

        EXPECT_FALSE(workers.run(watch.counted()));

        failing = false;
        ASSERT_TRUE(workers.run(watch.held()));
        ASSERT_TRUE(watch.waitUntil([](const Counts& seen) { return seen.atGate == 1; }));
        failing = true;
        // The busy thread takes it in its turn.
        EXPECT_TRUE(workers.run(watch.counted()));
        watch.update([](Counts& seen) { seen.gateOpen = true; });
        EXPECT_TRUE(watch.waitUntil([](const Counts& seen) { return seen.ran == 2 && seen.serving == 0; }));

        // The thread ended for idleness: there is none again.
        EXPECT_FALSE(workers.run(watch.counted()));
        failing = false;
        ASSERT_TRUE(workers.run(watch.counted()));
        EXPECT_TRUE(watch.waitUntil([](const Counts& seen) { return seen.ran == 3; }));
        stop(watch, workers);
        EXPECT_EQ(watch.now().ran, 3);
    }
}

}  // namespace
}  // namespace vomo::tools
