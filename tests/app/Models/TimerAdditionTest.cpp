/*
 * Checks TimerAddition's pause and resume on a repeating one-second timer driven by the test
 * loop's simulated clock. Each firing records the clock time in tenths, so the tests can check
 * exactly when a resumed timer fires again and that an invalidated timer stays dead.
 */
#include "app/Models/TimerAddition.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Timer.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::foundation::Timer;
using vomo::TimerAddition;

class TimerAdditionTest : public vomo::test::LoopTest {
  protected:
    std::vector<int> ticks;  // tenths of a second
    std::shared_ptr<Timer> everySecond() {
        // Rounds the firing time to the nearest tenth, so a firing at 1.0 s is recorded as 10.
        return loop().scheduleTimer(
            1, true, [this](Timer&) { ticks.push_back(static_cast<int>(clock().now() * 10 + 0.5)); });
    }
};

// Fires at 1.0 s, is paused at 1.5 s and stays silent through 61.5 s. Resuming fires at once at
// 61.5 s (615), and the next firing follows one interval later at 62.5 s (625).
TEST_F(TimerAdditionTest, PausedTimerWaitsUntilResumed) {
    auto timer = everySecond();
    advance(1.5);
    TimerAddition::pauseTimer(*timer);
    advance(60);
    EXPECT_EQ(ticks, (std::vector<int>{10}));
    EXPECT_TRUE(timer->isValid());

    TimerAddition::resumeTimer(*timer);
    loop().runUntilIdle();
    advance(1);
    EXPECT_EQ(ticks, (std::vector<int>{10, 615, 625}));
}

// Paused at 0 and resumed at 5 s with a delay of 2.5, the timer first fires at 7.5 s (75), then
// every second, giving 8.5 s (85) before the clock stops at 8.9 s.
TEST_F(TimerAdditionTest, ResumingAfterAnIntervalFiresThen) {
    auto timer = everySecond();
    TimerAddition::pauseTimer(*timer);
    advance(5);
    TimerAddition::resumeTimerAfterTimeInterval(*timer, 2.5);
    advance(3.9);
    EXPECT_EQ(ticks, (std::vector<int>{75, 85}));
}

// Resuming must not revive an invalidated timer, and pausing it must not fail.
TEST_F(TimerAdditionTest, InvalidTimerIsLeftAlone) {
    auto timer = everySecond();
    timer->invalidate();
    TimerAddition::resumeTimer(*timer);
    TimerAddition::pauseTimer(*timer);
    advance(3);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
