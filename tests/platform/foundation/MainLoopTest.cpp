/*
 * Tests MainLoop through the LoopTest fixture, whose manual clock is moved by advance, so firing
 * times are exact. Posted tasks run on the next turn in order, and delayed tasks and timers fire
 * in time order. Timers stop when invalidated, spent, or their owner is gone, and setFireDate
 * moves, pauses (infinity) or resumes a timer. A second group covers run-loop modes: in Tracking
 * only timers added to Common fire. A Default timer that falls due meanwhile fires once, late, on
 * return to Default. Frame callbacks run in either mode.
 */
#include "platform/foundation/MainLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::foundation::Timer;

class MainLoopTest : public vomo::test::LoopTest {};

TEST_F(MainLoopTest, PostedTasksRunInOrderOnTheNextTurn) {
    std::vector<std::string> order;
    loop().post([&] {
        order.push_back("a");
        // A task posted while tasks run waits for the next runOnce, so "c" appears only after the
        // second turn.
        loop().post([&] { order.push_back("c"); });
    });
    loop().post([&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty());
    loop().runOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    loop().runOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MainLoopTest, AdvanceRunsDelayedTasksAndTimersInTimeOrder) {
    std::vector<std::string> order;
    loop().postAfter(0.3, [&] { order.push_back("0.3"); });
    loop().postAfter(0.1, [&] { order.push_back("0.1"); });
    auto timer = loop().scheduleTimer(0.2, true, [&](Timer&) {
        // now() * 10 + 0.5 truncated gives rounded tenths, e.g. 0.2 s gives "tick@2".
        order.push_back("tick@" + std::to_string(static_cast<int>(clock().now() * 10 + 0.5)));
    });
    advance(0.05);
    EXPECT_TRUE(order.empty());
    // The clock reaches 0.65: the timer at 0.2, 0.4 and 0.6 interleaves with the tasks at 0.1 and
    // 0.3.
    advance(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"0.1", "tick@2", "0.3", "tick@4", "tick@6"}));
    timer->invalidate();
    advance(1);
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(MainLoopTest, CancelledTaskNeverRuns) {
    bool ran = false;
    auto id = loop().postAfter(1, [&] { ran = true; });
    loop().cancel(id);
    advance(2);
    EXPECT_FALSE(ran);
}

TEST_F(MainLoopTest, TimerStopsOnceItsOwnerIsGone) {
    int fired = 0;
    auto owner = std::make_shared<int>(0);
    // The timer is tied to owner: it fires at 1 and 2 within 2.5 s, and after owner is reset it
    // never fires again and reports itself invalid.
    auto timer = loop().scheduleTimer(1, true, owner, [&](Timer&) { ++fired; });
    advance(2.5);
    EXPECT_EQ(fired, 2);
    owner.reset();
    advance(5);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(MainLoopTest, OneShotTimerIsSpentAfterFiring) {
    int fired = 0;
    auto timer = loop().scheduleTimer(1, false, [&](Timer&) { ++fired; });
    advance(3);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(MainLoopTest, TimerInvalidatedFromItsOwnActionFiresOnce) {
    int fired = 0;
    loop().scheduleTimer(1, true, [&](Timer& t) {
        ++fired;
        t.invalidate();
    });
    advance(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(MainLoopTest, WorkerThreadPostsArriveOnTheLoop) {
    bool arrived = false;
    const auto mainId = std::this_thread::get_id();
    std::thread worker(
        [&] { loop().postFromAnyThread([&] { arrived = std::this_thread::get_id() == mainId; }); });
    EXPECT_TRUE(runUntil([&] { return arrived; }, 5));
    worker.join();
}

TEST_F(MainLoopTest, RunUntilGivesUpAfterItsBound) {
    EXPECT_FALSE(runUntil([] { return false; }, 0.05));
}

TEST_F(MainLoopTest, FrameCallbackRunsSixtyTimesASecond) {
    int frames = 0;
    auto link = loop().addFrameCallback([&] { ++frames; });
    // The tiny extra keeps rounding in the summed frame intervals from leaving the sixtieth frame
    // just past 1.0.
    advance(1.0 + 1e-9);
    EXPECT_EQ(frames, 60);
    link->invalidate();
}

}  // namespace

namespace {

using platform::foundation::RunLoopMode;

TEST_F(MainLoopTest, MovingAFireDateDelaysPausesAndResumesATimer) {
    std::vector<int> ticks;  // tenths of a second
    auto timer = loop().scheduleTimer(
        1, true, [&](Timer&) { ticks.push_back(static_cast<int>(clock().now() * 10 + 0.5)); });
    advance(1.5);
    // Called at 1.5, this moves the next firing to 3.5, and repeats follow every second from
    // there, so 3.5 and 4.5 fall before the clock reaches 4.5.
    loop().setFireDate(timer, clock().now() + 2);  // next at 3.5, then every second from there
    advance(3);
    EXPECT_EQ(ticks, (std::vector<int>{10, 35, 45}));

    ticks.clear();
    // Infinity pauses the timer while the clock runs on to 104.5.
    loop().setFireDate(timer, std::numeric_limits<double>::infinity());
    advance(100);
    EXPECT_TRUE(ticks.empty());
    // A fire date of now makes the timer due at once, so runUntilIdle fires it at 104.5 without
    // moving the clock, and the one-second grid restarts there.
    loop().setFireDate(timer, clock().now());
    loop().runUntilIdle();
    EXPECT_EQ(ticks, (std::vector<int>{1045}));
    advance(1);
    EXPECT_EQ(ticks, (std::vector<int>{1045, 1055}));
}

TEST_F(MainLoopTest, ATimerMayMoveItsOwnNextFiring) {
    std::vector<int> ticks;
    loop().scheduleTimer(1, true, [&](Timer& t) {
        ticks.push_back(static_cast<int>(clock().now() * 10 + 0.5));
        if (ticks.size() == 1) {
            // Moving its own next firing from inside the action: it fires at 1, then at 6, and
            // resumes every second at 7 and 8.
            loop().setFireDate(t.shared_from_this(), clock().now() + 5);
        }
    });
    advance(8);
    EXPECT_EQ(ticks, (std::vector<int>{10, 60, 70, 80}));
}

TEST_F(MainLoopTest, MovingAnInvalidOrUnscheduledTimerDoesNothing) {
    int fired = 0;
    auto spent = loop().scheduleTimer(1, true, [&](Timer&) { ++fired; });
    spent->invalidate();
    loop().setFireDate(spent, clock().now());
    // A hand-built Timer never added to the loop is not scheduled, so setFireDate has nothing to
    // move; pendingCount of 0 shows neither timer left work queued.
    auto loose = std::make_shared<Timer>(
        1, true, [&](Timer&) { ++fired; }, std::weak_ptr<const void>{}, false);
    loop().setFireDate(loose, clock().now());
    advance(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

class RunLoopModeTest : public vomo::test::LoopTest {};

TEST_F(RunLoopModeTest, OnlyCommonModeTimersFireWhileTracking) {
    std::vector<std::string> fired;
    auto defaultTimer = loop().scheduleTimer(1, true, [&](Timer&) {
        fired.push_back("default@" + std::to_string(static_cast<int>(clock().now() * 10 + 0.5)));
    });
    auto commonTimer = loop().scheduleTimer(1, true, [&](Timer&) {
        fired.push_back("common@" + std::to_string(static_cast<int>(clock().now() * 10 + 0.5)));
    });
    loop().addTimer(commonTimer, RunLoopMode::Common);
    loop().addTimer(commonTimer, RunLoopMode::Common);  // adding twice is harmless

    advance(1.5);
    loop().setMode(RunLoopMode::Tracking);  // the shopper starts dragging
    // The default timer fired at 1 before tracking began; the common one fires at 1, 2 and 3.
    advance(1.7);                           // to 3.2
    EXPECT_EQ(fired, (std::vector<std::string>{"default@10", "common@10", "common@20", "common@30"}));

    fired.clear();
    loop().setMode(RunLoopMode::Default);  // the drag ends: the waiting timer fires once, late
    loop().runUntilIdle();
    // The default timer missed firings at 2 and 3 but fires only once, at 3.2.
    EXPECT_EQ(fired, std::vector<std::string>{"default@32"});

    fired.clear();
    advance(1);  // both back on their one-second grid
    EXPECT_EQ(fired, (std::vector<std::string>{"common@40", "default@40"}));
    defaultTimer->invalidate();
    commonTimer->invalidate();
}

TEST_F(RunLoopModeTest, TimerMadeByHandStartsWhenAdded) {
    int fired = 0;
    auto timer = std::make_shared<Timer>(
        1, false, [&](Timer&) { ++fired; }, std::weak_ptr<const void>{}, false);
    advance(5);
    EXPECT_EQ(fired, 0);
    loop().setMode(RunLoopMode::Tracking);
    loop().addTimer(timer, RunLoopMode::Common);
    advance(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopModeTest, WaitingTimerWhoseOwnerGoesNeverFires) {
    int fired = 0;
    auto owner = std::make_shared<int>(0);
    loop().scheduleTimer(1, true, owner, [&](Timer&) { ++fired; });
    loop().setMode(RunLoopMode::Tracking);
    advance(3);
    // The owner goes while the timer is waiting for Default, so it never fires, even after the
    // mode returns, and nothing remains pending.
    owner.reset();
    loop().setMode(RunLoopMode::Default);
    advance(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopModeTest, AWaitingTimerMovedLaterNoLongerWaits) {
    std::vector<int> ticks;
    auto timer = loop().scheduleTimer(
        1, true, [&](Timer&) { ticks.push_back(static_cast<int>(clock().now() * 10 + 0.5)); });
    loop().setMode(RunLoopMode::Tracking);
    advance(1.5);  // due at 1, waiting for the default mode
    // Moving the fire date to 3.5 ends its wait, so returning to Default does not fire it; it
    // fires at 3.5 instead.
    loop().setFireDate(timer, clock().now() + 2);
    loop().setMode(RunLoopMode::Default);
    loop().runUntilIdle();
    EXPECT_TRUE(ticks.empty());
    advance(2.5);
    EXPECT_EQ(ticks, (std::vector<int>{35}));
}

TEST_F(RunLoopModeTest, FrameCallbacksRunWhileTracking) {
    int frames = 0;
    loop().setMode(RunLoopMode::Tracking);
    auto link = loop().addFrameCallback([&] { ++frames; });
    // Half a second at sixty frames a second gives 30 frames, even in Tracking.
    advance(0.5 + 1e-9);
    EXPECT_EQ(frames, 30);
    link->invalidate();
}

}  // namespace
