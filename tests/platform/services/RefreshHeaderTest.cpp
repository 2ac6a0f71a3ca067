/*
 * Checks the pull-to-refresh header through a subclass that records the states and pulling
 * percents it is given. Installing prepares the header and places it above the content. Only a
 * pull past its whole height refreshes, the action runs on a later loop turn, and while refreshing
 * the top inset and offset keep the header in view. A header refresh clears a footer's
 * no-more-data state, and endRefreshingIn ends the refreshing strips of one list only while
 * keeping a footer's no-more-data.
 */
#include "platform/ui/RefreshHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshGifHeader.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

/// A subclass as the app makes one: it follows the hooks.
class RingHeader : public RefreshGifHeader {
  public:
    using RefreshGifHeader::RefreshGifHeader;
    std::vector<double> percents;
    std::vector<RefreshState> states;
    bool prepared = false;
    // The base handles the state first, so the list records every state set.
    void setState(RefreshState state) override {
        RefreshGifHeader::setState(state);
        states.push_back(state);
    }
    // Every percent reported is kept, so a test can take the largest one seen during a drag.
    void setPullingPercent(double percent) override {
        RefreshGifHeader::setPullingPercent(percent);
        percents.push_back(percent);
    }

  protected:
    void prepare() override {
        RefreshGifHeader::prepare();
        // Hides the time label after the base has prepared the subviews.
        lastUpdatedTimeLabel()->setHidden(true);
        prepared = true;
    }
};

class RefreshHeaderTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        table = ScrollView::create(Rect(0, 0, 320, 480));
        table->setContentSize(Size{320, 1000});
        header = std::make_shared<RingHeader>(this, "refreshData", [this] { ++refreshes; });
        RefreshHeader::install(*table, header);
    }
    std::shared_ptr<ScrollView> table;
    std::shared_ptr<RingHeader> header;
    int refreshes = 0;
};

TEST_F(RefreshHeaderTest, InstallingPreparesAndPlacesItAboveTheContent) {
    EXPECT_TRUE(header->prepared);
    EXPECT_EQ(RefreshHeader::headerOf(*table), header);
    // The header is kHeight tall and ends at the content's top edge, y 0.
    EXPECT_EQ(header->frame(), Rect(0, -RefreshHeader::kHeight, 320, RefreshHeader::kHeight));
    EXPECT_TRUE(header->lastUpdatedTimeLabel()->isHidden());
    EXPECT_EQ(header->refreshingActionName(), "refreshData");
}

TEST_F(RefreshHeaderTest, OnlyAPullPastTheWholeHeightRefreshes) {
    struct Case {
        const char* what;
        double pull;
        bool refreshes;
        double percentSeen;  // the largest pulling percent during the drag
    };
    // The cases imply a header height of 54: 27 / 54 = 0.5, 53 / 54 is just below 1, and 81 / 54 =
    // 1.5.
    const Case cases[] = {
        {"half way", 27, false, 0.5},
        {"just short", 53, false, 53.0 / 54},
        {"past the header", 81, true, 1.5},
    };
    for (const auto& c : cases) {
        header->percents.clear();
        ASSERT_TRUE(table->drag(Point{0, c.pull}));
        EXPECT_EQ(header->isRefreshing(), c.refreshes) << c.what;
        ASSERT_FALSE(header->percents.empty()) << c.what;
        EXPECT_NEAR(*std::max_element(header->percents.begin(), header->percents.end()), c.percentSeen, 1e-9)
            << c.what;
        EXPECT_EQ(refreshes, 0) << c.what << ": the action waits for the next turn";
        loop().runUntilIdle();
        EXPECT_EQ(refreshes, c.refreshes ? 1 : 0) << c.what;
        // Returns the header to idle so the next case starts clean.
        header->endRefreshing();
        refreshes = 0;
    }
}

TEST_F(RefreshHeaderTest, RefreshingKeepsTheHeaderInViewUntilItEnds) {
    header->pullDown();
    ASSERT_TRUE(header->isRefreshing());
    EXPECT_EQ(table->contentInset.top, RefreshHeader::kHeight);
    // An offset of minus the header height shows the whole header above the content.
    EXPECT_EQ(table->contentOffset().y, -RefreshHeader::kHeight);
    EXPECT_EQ(header->states.back(), RefreshState::Refreshing);
    EXPECT_EQ(header->percents.back(), 1);
    header->pullDown();  // a second pull while refreshing does nothing
    loop().runUntilIdle();
    // Only the first pull sent the action.
    EXPECT_EQ(refreshes, 1);
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(table->contentInset.top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    // Ending returns the inset and offset to 0 and reports percent 0.
    EXPECT_EQ(header->percents.back(), 0);
    header->endRefreshing();  // harmless when idle
    EXPECT_EQ(header->state(), RefreshState::Idle);
}

TEST_F(RefreshHeaderTest, AHiddenHeaderOrOneEndedBeforeItsTurnSendsNothing) {
    header->setHidden(true);
    header->pullDown();
    EXPECT_FALSE(header->isRefreshing());
    header->setHidden(false);
    header->pullDown();
    // Ended before the loop turns, so the queued action is never sent.
    header->endRefreshing();
    loop().runUntilIdle();
    EXPECT_EQ(refreshes, 0);
}

TEST_F(RefreshHeaderTest, ARefreshClearsTheFootersNoMoreData) {
    auto footer = RefreshAutoFooter::install(
        *table, RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [] {}));
    footer->endRefreshingWithNoMoreData();
    header->pullDown();
    EXPECT_EQ(footer->state(), RefreshState::Idle);
}

TEST_F(RefreshHeaderTest, EndingTheStripsOfAListEndsWhicheverRefreshesAndKeepsNoMoreData) {
    auto footer = RefreshAutoFooter::install(
        *table, RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [] {}));
    header->pullDown();
    footer->beginRefreshing();
    ASSERT_TRUE(header->isRefreshing());
    ASSERT_TRUE(footer->isRefreshing());
    // Ends this list's header and footer together, and the header's top inset goes back to 0.
    RefreshComponent::endRefreshingIn(*table);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(footer->state(), RefreshState::Idle);
    EXPECT_EQ(table->contentInset.top, 0);

    // A footer told there is no more keeps saying so when a later load ends.
    footer->endRefreshingWithNoMoreData();
    RefreshComponent::endRefreshingIn(*table);
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);

    // Only this list's strips: another list's, and one taken off this list, go on refreshing.
    auto other = ScrollView::create(Rect(0, 0, 320, 480));
    auto otherFooter = RefreshAutoFooter::install(
        *other, RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [] {}));
    otherFooter->beginRefreshing();
    header->pullDown();
    // Once removed from the list, the header is no longer one of its strips.
    header->removeFromSuperview();
    RefreshComponent::endRefreshingIn(*table);
    EXPECT_TRUE(otherFooter->isRefreshing());
    EXPECT_TRUE(header->isRefreshing());
    RefreshComponent::endRefreshingIn(*other);
    EXPECT_EQ(otherFooter->state(), RefreshState::Idle);
}

}  // namespace
}  // namespace platform::ui
