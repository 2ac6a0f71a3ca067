/*
 * Checks the footer that loads more once the bottom of a list comes into view. It covers the
 * fraction in view that triggers it, the states that block it (hidden, already refreshing, no more
 * data), and the load running on a later loop turn. It also checks its place at the content's end,
 * its fading alpha and the bottom inset it adds. build replaces both the list and the footer, so
 * each case starts fresh, and each load sent adds one to loads.
 */
#include "platform/ui/RefreshAutoFooter.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

class RefreshAutoFooterTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        build(1000);
    }
    void build(double contentHeight) {
        table = ScrollView::create(Rect(0, 0, 320, 400));
        table->setContentSize(Size{320, contentHeight});
        footer = RefreshAutoFooter::install(
            *table, RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { ++loads; }));
        // A tenth of the footer in view is enough to start a load.
        footer->triggerAutomaticallyRefreshPercent = 0.1;
        footer->automaticallyChangeAlpha = true;
    }
    std::shared_ptr<ScrollView> table;
    std::shared_ptr<RefreshAutoFooter> footer;
    int loads = 0;
};

TEST_F(RefreshAutoFooterTest, ATenthInViewTriggersItOnlyWhenShownAndIdle) {
    enum class Setup { None, Hidden, Refreshing, NoMoreData, NoMoreDataThenShown };
    struct Case {
        const char* what;
        Setup setup;
        double fraction;
        int loads;
    };
    // In the refreshing case, the setup starts a load of its own, which is counted once the loop
    // runs. It then scrolls back, so the second scroll into view finds the footer already
    // refreshing and adds nothing.
    const Case cases[] = {
        {"a twentieth", Setup::None, 0.05, 0},
        {"a tenth", Setup::None, 0.1, 1},
        {"all of it", Setup::None, 1.0, 1},
        {"hidden", Setup::Hidden, 1.0, 0},
        {"already refreshing", Setup::Refreshing, 1.0, 1},
        {"no more data", Setup::NoMoreData, 1.0, 0},
        {"shown again after no more data", Setup::NoMoreDataThenShown, 1.0, 1},
    };
    for (const auto& c : cases) {
        build(1000);
        loads = 0;
        switch (c.setup) {
            case Setup::None:
                break;
            case Setup::Hidden:
                footer->setHidden(true);
                break;
            case Setup::Refreshing:
                footer->scrollFooterIntoView(1);
                table->setContentOffset(Point{0, 0});
                break;
            case Setup::NoMoreData:
                footer->endRefreshingWithNoMoreData();
                break;
            case Setup::NoMoreDataThenShown:
                footer->endRefreshingWithNoMoreData();
                footer->setHidden(true);
                // Showing the footer again clears its no-more-data state, so the next scroll
                // loads.
                footer->setHidden(false);
                break;
        }
        footer->scrollFooterIntoView(c.fraction);
        loop().runUntilIdle();
        EXPECT_EQ(loads, c.loads) << c.what;
    }
}

TEST_F(RefreshAutoFooterTest, ADragThroughTheListTriggersItOnceAndItSitsBelowTheContent) {
    EXPECT_EQ(footer->frame().y(), 1000) << "placed below the content when installed";
    ASSERT_TRUE(table->drag(Point{0, -700}, Point{}, 14));
    EXPECT_EQ(footer->frame().y(), 1000);
    // The drag sets the refreshing state at once; the load itself waits for the loop.
    EXPECT_TRUE(footer->isRefreshing());
    loop().runUntilIdle();
    EXPECT_EQ(loads, 1);
    footer->endRefreshing();
    EXPECT_EQ(footer->state(), RefreshState::Idle);
    EXPECT_EQ(footer->alpha(), 1) << "fully in view at the bottom";
    table->setContentSize(Size{320, 2000});  // the next page arrived
    // The footer moves on the size change itself, before any scroll.
    EXPECT_EQ(footer->frame().y(), 2000) << "it follows the content's end at once";
    table->setContentOffset(Point{0, 300});
    EXPECT_EQ(footer->frame().y(), 2000);
    // At offset 300 the 400-point view shows 300 to 700, far above the footer at 2000, so it is
    // fully faded and not triggered.
    EXPECT_EQ(footer->alpha(), 0);
    EXPECT_FALSE(footer->isRefreshing());
}

TEST_F(RefreshAutoFooterTest, ItKeepsToTheContentsEndAndCentresItsText) {
    table->setContentOffset(Point{0, 300});
    for (double height : {600.0, 1500.0, 100.0}) {
        table->setContentSize(Size{320, height});
        // The footer follows the end even when the content, at 100 points, is shorter than the
        // view.
        EXPECT_EQ(footer->frame().y(), height);
    }
    footer->setHidden(true);
    table->setContentSize(Size{320, 700});
    footer->setHidden(false);
    EXPECT_EQ(footer->frame().y(), 700) << "also while hidden";
    EXPECT_EQ(footer->stateLabel()->frame(), footer->bounds());
    EXPECT_EQ(footer->stateLabel()->textAlignment, TextAlignment::Center);
}

TEST_F(RefreshAutoFooterTest, HidingTakesItsHeightOutOfTheBottomInset) {
    EXPECT_EQ(table->contentInset.bottom, RefreshAutoFooter::kHeight);
    footer->setHidden(true);
    EXPECT_EQ(table->contentInset.bottom, 0);
    // Hiding twice does not take the height out twice.
    footer->setHidden(true);
    EXPECT_EQ(table->contentInset.bottom, 0);
    footer->setHidden(false);
    EXPECT_EQ(table->contentInset.bottom, RefreshAutoFooter::kHeight);
}

TEST_F(RefreshAutoFooterTest, WithShortContentAPushUpTriggersIt) {
    build(100);
    table->setContentOffset(Point{0, 0});
    loop().runUntilIdle();
    // Content of 100 points puts the footer in view from the start, but only a push up loads.
    EXPECT_EQ(loads, 0) << "in view from the start, but nothing was pushed";
    ASSERT_TRUE(table->drag(Point{0, -40}));
    loop().runUntilIdle();
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace platform::ui
