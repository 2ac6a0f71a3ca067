/*
 * Drives a pull-to-refresh header installed on a scroll view and checks its layout and how its
 * progress ring follows the pull and the refresh state. SetUp sets the main screen to a
 * 414-point-wide phone before installing the header, because the ring's frame is centred on the
 * screen width rather than the 320-point list. TearDown resets the screen so later cases see the
 * default. The refresh callback only counts calls, so a test can see whether a refresh fired and
 * when.
 */
#include "app/Common/BWCustomPullRefreshGifHeader.h"

#include <gtest/gtest.h>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/VORingProgressView.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::RefreshHeader;
using platform::ui::RefreshState;
using platform::ui::ScrollView;
using vomo::BWCustomPullRefreshGifHeaderNormalY;

class BWCustomPullRefreshGifHeaderTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        platform::foundation::Screen::setMain(platform::foundation::Screen::iPhone6Plus());
        table->setContentSize(platform::ui::Size{320, 1000});
        RefreshHeader::install(*table, header);
    }
    void TearDown() override {
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    // Current fill of the header's ring, from 0 to 1.
    double ring() const { return header->progressView()->progress(); }

    // The list is 320 × 480 at y 64, and its content is 1000 high so that it can be dragged.
    std::shared_ptr<ScrollView> table = ScrollView::create(platform::ui::Rect(0, 64, 320, 480));
    int refreshes = 0;
    std::shared_ptr<BWCustomPullRefreshGifHeaderNormalY> header =
        BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(this, "refreshData",
                                                                        [this] { ++refreshes; });
};

TEST_F(BWCustomPullRefreshGifHeaderTest, SitsAboveTheListWithAHiddenRingAndNoTime) {
    // The header is one header-height tall and sits that height above the content origin, so it
    // stays out of sight until pulled.
    EXPECT_EQ(header->frame(), platform::ui::Rect(0, -RefreshHeader::kHeight, 320, RefreshHeader::kHeight));
    EXPECT_TRUE(header->lastUpdatedTimeLabel()->isHidden());
    EXPECT_FALSE(header->stateLabel()->isHidden());
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_EQ(header->refreshingActionName(), "refreshData");

    const auto& ring = header->progressView();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->superview(), header.get());
    EXPECT_TRUE(ring->isHidden());
    EXPECT_EQ(ring->animationDuration(), 0.7);
    // Asked for 414 × 49 at y 20: a 49-point square about the centre of that.
    EXPECT_EQ(ring->frame(), platform::ui::Rect(207 - 24.5, 20, 49, 49));

    // Laying out the list must not move the header from that place.
    table->layoutIfNeeded();
    EXPECT_EQ(header->frame().origin.y, -RefreshHeader::kHeight);
}

TEST_F(BWCustomPullRefreshGifHeaderTest, RingFollowsThePullIsFullWhileRefreshingAndEmptyAtIdle) {
    // Half the header height stays below the refresh threshold, so the state stays idle and no
    // refresh fires.
    ASSERT_TRUE(table->drag(platform::ui::Point{0, RefreshHeader::kHeight / 2}));
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(refreshes, 0);
    // Let go half way: the list springs back and the ring with it.
    EXPECT_EQ(ring(), 0);

    // The pulling percent drives the ring directly; the progress view caps it at 1.
    header->setPullingPercent(0.5);
    EXPECT_EQ(ring(), 0.5);
    header->setState(RefreshState::Idle);
    EXPECT_EQ(ring(), 0.5) << "re-entering the present state leaves the ring alone";
    header->setPullingPercent(2);
    EXPECT_EQ(ring(), 1) << "limited by the view";

    header->setPullingPercent(0.3);
    header->setState(RefreshState::Pulling);
    EXPECT_EQ(ring(), 0.3) << "pulling leaves the ring where the pull put it";
    header->setState(RefreshState::Idle);
    EXPECT_EQ(ring(), 0);

    // One and a half header heights passes the threshold and starts a refresh, which fills the
    // ring.
    ASSERT_TRUE(table->drag(platform::ui::Point{0, RefreshHeader::kHeight * 1.5}));
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(ring(), 1);
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    // The refresh callback runs only once the loop runs, not during the drag itself.
    loop().runUntilIdle();
    EXPECT_EQ(refreshes, 1);

    // Ending the refresh goes back to idle, and idle empties the ring.
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(ring(), 0);
}

}  // namespace
