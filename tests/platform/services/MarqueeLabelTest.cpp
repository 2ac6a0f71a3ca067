/*
 * Checks that a marquee label scrolls only text wider than itself and moves it at a pace set by a
 * speed step. It also checks that the text starts over on each new text or explicit restart, stops
 * after a set number of passes, and leaves no loop work pending once the label is dropped. Time
 * moves only through advance, so offsets are checked to within 0.6 points.
 */
#include "platform/ui/MarqueeLabel.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

class MarqueeLabelTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // The label is 50 points wide, so with 5-point characters "short" (25 points) fits and 20
        // characters (100 points) overflow.
        label = MarqueeLabel::create(Rect(25, 0, 50, 30));
        label->font = Font::systemFontOfSize(10);  // ASCII advances 5 points
    }
    std::shared_ptr<MarqueeLabel> label;
};

TEST_F(MarqueeLabelTest, OnlyATextWiderThanTheLabelScrolls) {
    label->setText("short");  // 25 points
    EXPECT_FALSE(label->isScrolling());
    advance(1);
    EXPECT_EQ(label->scrollOffset(), 0);
    label->setText("abcdefghijabcdefghij");  // 100 points
    EXPECT_TRUE(label->isScrolling());
    // Both setText calls count as restarts, including the one whose text did not scroll.
    EXPECT_EQ(label->restartCount(), 2);
}

TEST_F(MarqueeLabelTest, TheSpeedSettingSetsThePaceAndTheTextStartsOver) {
    struct Case {
        int speed;
        double seconds;
        double offset;  // one pass is 100 + 20 points
    };
    // Speed 0 moves 30 points a second and each step up or down doubles or halves that. At speed 0
    // a 120-point pass takes 4 seconds, so 4.5 seconds is 135 points, or 15 points into the second
    // pass.
    const Case cases[] = {
        {-1, 2, 30},   // 15 points a second
        {0, 2, 60},    // 30
        {1, 1.5, 90},  // 60
        {0, 4.5, 15},  // 135 points: one pass done, 15 into the next
        {-5, 2, 15},   // kept at the slowest setting, -2: 7.5 points a second
    };
    for (const auto& c : cases) {
        label->setSpeed(c.speed);
        // Setting the text again restarts the scroll at offset 0, so cases run on the same label
        // do not add up.
        label->setText("abcdefghijabcdefghij");
        advance(c.seconds);
        EXPECT_NEAR(label->scrollOffset(), c.offset, 0.6) << "speed " << c.speed << " after " << c.seconds;
    }
}

TEST_F(MarqueeLabelTest, RestartGoesBackToTheBeginning) {
    label->setText("abcdefghijabcdefghij");
    advance(1);
    ASSERT_GT(label->scrollOffset(), 0);
    label->restartLabel();
    EXPECT_EQ(label->scrollOffset(), 0);
    EXPECT_EQ(label->restartCount(), 2);
    advance(1);
    EXPECT_NEAR(label->scrollOffset(), 30, 0.6);
}

TEST_F(MarqueeLabelTest, ARepeatCountStopsAfterThatManyPasses) {
    label->repeatCount = 1;
    label->setText("abcdefghijabcdefghij");
    advance(4.1);  // one pass takes 4 seconds
    EXPECT_FALSE(label->isScrolling());
    EXPECT_EQ(label->scrollOffset(), 0);
}

TEST_F(MarqueeLabelTest, ADroppedLabelStopsItsScroll) {
    label->setText("abcdefghijabcdefghij");
    label.reset();
    advance(1);
    // With its only owner gone, the label's scroll must leave nothing queued on the loop.
    EXPECT_EQ(loop().pendingCount(), 0u);
}

}  // namespace
}  // namespace platform::ui
