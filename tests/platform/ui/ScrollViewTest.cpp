/*
 * Tests the scroll view's drag model through the delegate calls that ScrollLog records as text, in
 * the order they arrive. The cases cover dragging, bouncing past the top, paging, a target
 * rewritten by the delegate, clamping the offset when content shrinks, content size observers,
 * refused pans, pan states, and animated offsets that finish on a later loop turn. Each fixture
 * test starts with a 320 by 400 view over 1000 points of content, with the log as delegate. A last
 * standalone test checks a tap recogniser whose delegate filters touches by the touched view.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

class ScrollLog : public ScrollViewDelegate {
  public:
    std::vector<std::string> log;
    std::optional<Point> rewriteTarget;
    // Formats a point as whole numbers, for example "(0,50)".
    static std::string at(Point p) {
        return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    }
    void scrollViewDidScroll(ScrollView& s) override { log.push_back("didScroll " + at(s.contentOffset())); }
    void scrollViewWillBeginDragging(ScrollView&) override { log.push_back("willBeginDragging"); }
    // Logs the proposed resting point, then replaces it when rewriteTarget is set; the paging test
    // uses this to land at 123.
    void scrollViewWillEndDragging(ScrollView&, Point, Point& target) override {
        log.push_back("willEndDragging " + at(target));
        if (rewriteTarget)
            target = *rewriteTarget;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        log.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "stop"));
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView& s) override {
        log.push_back("didEndDecelerating " + at(s.contentOffset()));
    }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override {
        log.push_back("didEndScrollingAnimation");
    }
};

class ScrollViewTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        scroll = ScrollView::create(Rect(0, 0, 320, 400));
        scroll->setContentSize(Size{320, 1000});
        scroll->setDelegate(&log);
    }
    std::shared_ptr<ScrollView> scroll;
    ScrollLog log;
};

TEST_F(ScrollViewTest, ADragUpScrollsAndStopsWhereReleased) {
    // Two steps split the 100-point upward drag into halves, giving scrolls at 50 and 100. Zero
    // velocity leaves it where it was released.
    EXPECT_TRUE(scroll->drag(Point{0, -100}, Point{}, 2));
    EXPECT_EQ(log.log, (std::vector<std::string>{"willBeginDragging", "didScroll (0,50)", "didScroll (0,100)",
                                                 "willEndDragging (0,100)", "didEndDragging stop"}));
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
}

TEST_F(ScrollViewTest, APullDownPastTheTopBouncesBackThroughDeceleration) {
    scroll->contentInset.top = 64;
    scroll->setContentOffset(Point{0, -64});
    log.log.clear();
    // The 60-point pull goes from -64 to -124. The target is the inset edge -64, reached through
    // deceleration.
    scroll->drag(Point{0, 60});
    EXPECT_EQ(log.log,
              (std::vector<std::string>{"willBeginDragging", "didScroll (0,-124)", "willEndDragging (0,-64)",
                                        "didEndDragging decelerate", "willBeginDecelerating",
                                        "didScroll (0,-64)", "didEndDecelerating (0,-64)"}));

    // Without bounce the content stops at the edge.
    scroll->bounces = false;
    log.log.clear();
    // Without bounce the pull cannot pass -64, so there is no didScroll and no deceleration.
    scroll->drag(Point{0, 60});
    EXPECT_EQ(log.log, (std::vector<std::string>{"willBeginDragging", "willEndDragging (0,-64)",
                                                 "didEndDragging stop"}));
}

TEST_F(ScrollViewTest, PagingSnapsAndTheDelegateMayRewriteTheTarget) {
    scroll->pagingEnabled = true;
    scroll->setContentSize(Size{320 * 3, 400});
    // Pages are 320 wide; a leftward velocity carries a 100-point drag on to the next page, at
    // 320.
    scroll->drag(Point{-100, 0}, Point{-1, 0});  // a flick to the left goes to the next page
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
    // From 320, a 100-point drag with no velocity reaches 420, and the nearest page is still 320.
    scroll->drag(Point{-100, 0}, Point{});  // a slow drag returns to the nearest page
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));

    scroll->pagingEnabled = false;
    log.rewriteTarget = Point{123, 0};
    // With paging off, the delegate's rewritten target wins over where the drag ended.
    scroll->drag(Point{10, 0});
    EXPECT_EQ(scroll->contentOffset(), (Point{123, 0}));
}

TEST_F(ScrollViewTest, ContentThatGetsShorterPullsTheOffsetBackWithinIt) {
    struct Case {
        const char* what;
        EdgeInsets inset;
        Point offset;
        Size content;
        Point expected;
    };
    // The largest offset is content minus view height plus the bottom inset: 700 - 400 = 300, or
    // 344 with a 44 inset. Content shorter than the view goes to -64, the top inset, and 640-wide
    // content in a 320-wide view caps x at 320.
    const Case cases[] = {
        {"past the new end: to the end", {}, {0, 550}, {320, 700}, {0, 300}},
        {"the end with the bottom inset", {0, 0, 44, 0}, {0, 600}, {320, 700}, {0, 344}},
        {"shorter than the view: to the top", {64, 0, 0, 0}, {0, 550}, {320, 200}, {0, -64}},
        {"emptied: to the top", {64, 0, 0, 0}, {0, 300}, {320, 0}, {0, -64}},
        {"still within: kept", {}, {0, 250}, {320, 700}, {0, 250}},
        {"across too", {}, {640, 0}, {640, 400}, {320, 0}},
        {"above the top: kept (a pull is the header's)", {64, 0, 0, 0}, {0, -120}, {320, 200}, {0, -120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scroll = ScrollView::create(Rect(0, 0, 320, 400));
        scroll->contentInset = c.inset;
        // Large content first, so any starting offset can be set before shrinking.
        scroll->setContentSize(Size{960, 1000});
        scroll->setContentOffset(c.offset);
        scroll->setDelegate(&log);
        log.log.clear();
        scroll->setContentSize(c.content);
        EXPECT_EQ(scroll->contentOffset(), c.expected);
        // The delegate hears the move as any scroll.
        EXPECT_EQ(log.log.empty(), c.offset == c.expected);
    }
}

TEST_F(ScrollViewTest, ADragUnderWayKeepsItsOffsetWhenTheContentChanges) {
    class Shrinker : public ScrollViewDelegate {
      public:
        void scrollViewDidScroll(ScrollView& s) override {
            // Shrinks the content once, while the drag is still under way.
            if (s.isDragging() && s.contentOffset().y > 500 && !afterShrink) {
                s.setContentSize(Size{320, 600});
                afterShrink = s.contentOffset();
            }
        }
        std::optional<Point> afterShrink;
    } shrinker;
    scroll->setDelegate(&shrinker);
    scroll->setContentOffset(Point{0, 450});
    // From 450, the two 50-point steps reach 500 and then 550; only 550 passes the check and
    // triggers the shrink. With 600 points of content in a 400-point view the largest offset is
    // 200, which the release applies.
    ASSERT_TRUE(scroll->drag(Point{0, -100}, Point{}, 2));
    EXPECT_EQ(shrinker.afterShrink, (Point{0, 550})) << "kept while the finger is down";
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 200})) << "the release brings it back within the content";
    scroll->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, SizeObserversHearEveryChangeUntilRemoved) {
    int heard = 0;
    const int owner = 0;
    // The owner's address is the key the observers are filed under.
    scroll->addContentSizeObserver(&owner, [&heard](ScrollView&) { ++heard; });
    scroll->setContentSize(Size{320, 1000});
    EXPECT_EQ(heard, 0) << "the same size is no change";
    scroll->setContentSize(Size{320, 1200});
    EXPECT_EQ(heard, 1);
    scroll->removeContentOffsetObservers(&owner);
    scroll->setContentSize(Size{320, 800});
    EXPECT_EQ(heard, 1);
}

TEST_F(ScrollViewTest, DragsThatCannotScrollReportNothing) {
    scroll->scrollEnabled = false;
    // With scrolling disabled, a drag is refused outright.
    EXPECT_FALSE(scroll->drag(Point{0, -50}));
    scroll->scrollEnabled = true;

    // A view that refuses its pan (a drag left to the navigation's swipe-back) does not scroll.
    struct Refuser : GestureRecognizerDelegate {
        Point seen;
        bool gestureRecognizerShouldBegin(GestureRecognizer& g) override {
            // The delegate sees the pan's full translation before it begins.
            seen = static_cast<PanGestureRecognizer&>(g).translationInView(nullptr);
            // Only pans that do not move right may begin, so the 30-point rightward drag is
            // refused and nothing is logged.
            return seen.x <= 0;
        }
    } refuser;
    scroll->panGestureRecognizer().delegate = &refuser;
    EXPECT_FALSE(scroll->drag(Point{30, 0}));
    EXPECT_EQ(refuser.seen, (Point{30, 0}));
    EXPECT_TRUE(log.log.empty());
    // Cleared before the local delegate goes out of scope.
    scroll->panGestureRecognizer().delegate = nullptr;
}

TEST_F(ScrollViewTest, ThePanReportsItsStatesAndTranslation) {
    std::vector<std::string> states;
    scroll->panGestureRecognizer().addTarget([&](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        // Logs each callback's state number and vertical translation; the two-step 40-point drag
        // reports three callbacks, the first at half the translation.
        states.push_back(std::to_string(int(g.state())) + ":" +
                         std::to_string(int(pan.translationInView(nullptr).y)));
    });
    scroll->drag(Point{0, -40}, Point{}, 2);
    EXPECT_EQ(states, (std::vector<std::string>{"1:-20", "2:-40", "3:-40"}));
}

TEST_F(ScrollViewTest, AnimatedOffsetsEndOnALaterTurn) {
    scroll->setContentOffset(Point{0, 30}, true);
    // The animated change reports didScroll at once; the end of the animation comes on the next
    // loop turn.
    EXPECT_EQ(log.log, (std::vector<std::string>{"didScroll (0,30)"}));
    loop().runOnce();
    EXPECT_EQ(log.log.back(), "didEndScrollingAnimation");

    scroll->setContentOffset(Point{0, 60}, true);
    scroll.reset();  // gone before the animation ends: nothing is called
    loop().runUntilIdle();
    EXPECT_EQ(log.log.back(), "didScroll (0,60)");
}

TEST(TapGestures, TheDelegateFiltersByTheTouchedView) {
    auto dimming = View::create(Rect(0, 0, 320, 568));
    auto panel = View::create(Rect(0, 300, 320, 268));
    dimming->addSubview(panel);
    auto tap = std::make_shared<TapGestureRecognizer>();
    dimming->addGestureRecognizer(tap);
    struct OnlyOutside : GestureRecognizerDelegate {
        View* panel = nullptr;
        bool shouldReceiveTouch(GestureRecognizer&, View& touched) override {
            return !touched.isDescendantOfView(panel);
        }
    } filter;
    filter.panel = panel.get();
    tap->delegate = &filter;
    int dismissed = 0;
    Point where;
    tap->addTarget([&](GestureRecognizer& g) {
        ++dismissed;
        where = g.locationInView(panel.get());
    });

    // (10,400) falls inside the panel, which starts at y 300, so the filter refuses it and the tap
    // fails.
    EXPECT_FALSE(tap->simulateTap(Point{10, 400}));
    // (10,100) lies outside the panel; in the panel's coordinates it is 100 - 300 = -200 in y.
    EXPECT_TRUE(tap->simulateTap(Point{10, 100}));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(where, (Point{10, -200}));
    // After firing, the recogniser is back in its Possible state, ready for the next tap.
    EXPECT_EQ(tap->state(), GestureRecognizer::State::Possible);

    dimming->removeGestureRecognizer(tap.get());
    // Removal detaches the recogniser from its view, after which a simulated tap fails.
    EXPECT_EQ(tap->view(), nullptr);
    EXPECT_FALSE(tap->simulateTap());
}

}  // namespace
}  // namespace platform::ui
