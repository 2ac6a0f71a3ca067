/*
 * Tests View's animation helpers. The animations block runs at once, so the end state can be read
 * as soon as the call returns. The completion runs on a later turn of the LoopTest loop, with
 * finished true. Each call is added to a static list of recorded animations with its duration,
 * delay, options and spring values.
 */
#include <gtest/gtest.h>

#include "platform/ui/View.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

class AnimationTest : public vomo::test::LoopTest {};

TEST_F(AnimationTest, TheEndStateIsAtOnceAndTheCompletionOnALaterTurn) {
    // The recorded list is static and keeps growing across tests, so it is cleared first.
    View::clearRecordedAnimations();
    auto v = View::create(Rect(0, 0, 10, 10));
    v->setAlpha(0);
    std::vector<std::string> order;
    View::animateWithDuration(
        0.5,
        [&] {
            v->setAlpha(1);
            order.push_back("animations");
        },
        [&](bool finished) { order.push_back(finished ? "finished" : "stopped"); });
    order.push_back("returned");
    EXPECT_EQ(v->alpha(), 1);
    // The completion has not run yet when animateWithDuration returns.
    EXPECT_EQ(order, (std::vector<std::string>{"animations", "returned"}));
    // One loop turn is enough to run the completion.
    loop().runOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"animations", "returned", "finished"}));

    // The overload with delay and options records both; options is kept unsigned.
    View::animateWithDuration(0.25, 0.1, 7, [] {});
    ASSERT_EQ(View::recordedAnimations().size(), 2u);
    EXPECT_EQ(View::recordedAnimations()[0].duration, 0.5);
    EXPECT_EQ(View::recordedAnimations()[1].duration, 0.25);
    EXPECT_EQ(View::recordedAnimations()[1].delay, 0.1);
    EXPECT_EQ(View::recordedAnimations()[1].options, 7u);
}

TEST_F(AnimationTest, SpringAnimationRecordsItsDampingAndVelocity) {
    View::clearRecordedAnimations();
    auto v = View::create(Rect(0, 0, 10, 10));
    bool done = false;
    View::animateWithDurationDelayUsingSpringWithDamping(
        0.35, 0, 0.7, 0.5, 0, [&] { v->setAlpha(0); }, [&](bool) { done = true; });
    EXPECT_EQ(v->alpha(), 0);
    ASSERT_EQ(View::recordedAnimations().size(), 1u);
    EXPECT_EQ(View::recordedAnimations()[0].duration, 0.35);
    EXPECT_EQ(View::recordedAnimations()[0].springDamping, 0.7);
    EXPECT_EQ(View::recordedAnimations()[0].initialSpringVelocity, 0.5);
    EXPECT_FALSE(done);
    loop().runOnce();
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, NestedAnimationsCompleteInTheOrderTheyStarted) {
    std::vector<int> done;
    View::animateWithDuration(
        0.3, [] {},
        [&](bool) {
            done.push_back(1);
            View::animateWithDuration(
                0.3, [] {}, [&](bool) { done.push_back(3); });
        });
    View::animateWithDuration(
        0.3, [] {}, [&](bool) { done.push_back(2); });
    EXPECT_TRUE(done.empty());
    // A completion queued while another completion runs waits for the next turn. The first turn
    // runs 1 and then 2; the nested 3 runs only on the second turn.
    loop().runOnce();
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    loop().runOnce();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace platform::ui
