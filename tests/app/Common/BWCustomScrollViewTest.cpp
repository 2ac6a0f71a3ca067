#include "app/Common/BWCustomScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/PanGestureRecognizer.h"

namespace {

using platform::ui::Point;

TEST(BWCustomScrollViewTest, EdgeSwipeRightAtTheStartIsLeftToSwipeBack) {
    struct Case {
        Point start;
        Point move;
        double offset;
        bool scrolls;
    };
    const std::vector<Case> cases = {
        // The finger is where it has moved to when the pan decides: 5 + 15 = 20 from the edge.
        {{5, 100}, {15, 0}, 0, false},  // right from the edge at the start: swipe back
        {{30, 100}, {15, 0}, 0, true},  // 45 from the edge: too far
        {{5, 100}, {-3, 0}, 0, true},   // leftward
        {{5, 100}, {15, 0}, 50, true},  // content not at its start
    };
    for (const Case& c : cases) {
        auto view = vomo::BWCustomScrollView::create({0, 0, 375, 300});
        view->setContentSize({375 * 3, 300});
        view->setContentOffset({c.offset, 0});
        auto& pan = view->panGestureRecognizer();
        EXPECT_EQ(pan.beginPan(c.start, c.move), c.scrolls)
            << c.start.x << " " << c.move.x << " " << c.offset;
        if (pan.isPanning())
            pan.cancelPan();
    }
}

TEST(BWCustomScrollViewTest, OnlyItsOwnPanIsRecognisedWithOthers) {
    auto view = vomo::BWCustomScrollView::create({0, 0, 375, 300});
    platform::ui::PanGestureRecognizer other;
    EXPECT_FALSE(view->panBack(other));
    EXPECT_FALSE(
        view->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, view->panGestureRecognizer()));
}

}  // namespace
