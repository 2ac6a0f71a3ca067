#include "tools/backend/WriteTurn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vomo::tools {
namespace {

using std::chrono::milliseconds;

TEST(WriteTurnTest, OneHolderAtATimeAndTheTurnComesBackWhenPassed) {
    WriteTurn turn;
    ASSERT_TRUE(turn.take(milliseconds(0)));
    EXPECT_FALSE(turn.tryTake());
    EXPECT_FALSE(turn.take(milliseconds(0))) << "no patience, no turn while another holds it";
    turn.pass();
    EXPECT_TRUE(turn.tryTake()) << "a writer that gave up waiting left the line";
    turn.pass();
}

TEST(WriteTurnTest, AWaitingWriterGetsTheTurnTheMomentItIsPassed) {
    WriteTurn turn;
    ASSERT_TRUE(turn.take(milliseconds(0)));
    bool got = false;
    // A patience far beyond any test's: the waiter is woken by the pass, not by its patience running out.
    std::thread waiter([&] {
        got = turn.take(std::chrono::hours(1));
        if (got)
            turn.pass();
    });
    turn.pass();
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(turn.tryTake());
    turn.pass();
}

TEST(WriteTurnTest, RefusedWaitsEndAtOnceWhileAFreeTurnIsStillTaken) {
    WriteTurn turn;
    ASSERT_TRUE(turn.take(milliseconds(0)));
    bool got = true;
    // A patience far beyond the test's bound: the waiter gives up because waits are refused.
    std::thread waiter([&] { got = turn.take(std::chrono::minutes(10)); });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (turn.waiting() == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
    ASSERT_EQ(turn.waiting(), 1U);
    turn.refuseWaits(true);
    waiter.join();
    EXPECT_FALSE(got) << "the waiter in line gave up";
    EXPECT_FALSE(turn.take(std::chrono::minutes(10))) << "a writer that finds the turn taken does not wait";
    turn.pass();
    EXPECT_TRUE(turn.take(std::chrono::minutes(10))) << "a free turn is taken";
    turn.pass();
    turn.refuseWaits(false);
    EXPECT_TRUE(turn.tryTake());
    turn.pass();
}

}  // namespace
}  // namespace vomo::tools
