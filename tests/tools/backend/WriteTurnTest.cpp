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

}  // namespace
}  // namespace vomo::tools
