/*
 * Exercises the seller home banner cell on the test loop with time advanced by hand. awakeFromNib
 * sets up a placeholder picture (tag 999) and the carousel, and setBannerURLsArray feeds the
 * carousel. The BannerDataHasRefreshSuccess notification makes the next list reload, and a tapped
 * page is reported to the delegate with its index. TearDown also empties the shared image cache's
 * memory so no picture carries over to the next case.
 */
#include "app/Shop/QKO2OSellerHomeBannerCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Shop/QKO2OSellerHomeBannerCellDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

using vomo::QKO2OSellerHomeBannerCell;

struct BannerRecorder : vomo::QKO2OSellerHomeBannerCellDelegate {
    // Each tapped index in order, and the cell that reported the last tap.
    std::vector<unsigned long> taps;
    const QKO2OSellerHomeBannerCell* from = nullptr;
    void sellerHomeBannerCellBannerClickIndex(unsigned long index, QKO2OSellerHomeBannerCell& cell) override {
        taps.push_back(index);
        from = &cell;
    }
};

class QKO2OSellerHomeBannerCellTest : public vomo::test::LoopTest {
  protected:
    // The carousel loads its pictures (from a port nobody listens on); none may outlive the case.
    void SetUp() override {
        LoopTest::SetUp();
        // The count before the case is the baseline that TearDown waits to get back to.
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        EXPECT_TRUE(
            runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; }));
        platform::net::ImageCache::shared().clearMemory();
        LoopTest::TearDown();
    }
    vomo::test::TempHome home;
    std::size_t inFlightBefore = 0;
    std::shared_ptr<QKO2OSellerHomeBannerCell> awakeCell() {
        auto cell = std::make_shared<QKO2OSellerHomeBannerCell>();
        // The cell is set up as a nib would set it up, which builds the placeholder and the
        // carousel.
        cell->awakeFromNib();
        return cell;
    }
    // Addresses differ by index and stem, so lists with different stems compare unequal.
    static std::vector<std::string> banners(int count, const std::string& stem = "b") {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.push_back("http://127.0.0.1:1/img/" + stem + std::to_string(i) + ".png");
        }
        return out;
    }
};

TEST_F(QKO2OSellerHomeBannerCellTest, DefaultPictureUntilTheFirstBanners) {
    auto cell = awakeCell();
    auto* placeholder = cell->contentView().viewWithTag(999);
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is inset 5 on every side: on a 375-wide screen it is 365 wide and 0.4 × 375
    // − 10 = 140 high.
    EXPECT_EQ(placeholder->frame(), platform::ui::Rect(5, 5, 375 - 10, 0.4 * 375 - 10));
    EXPECT_EQ(static_cast<platform::ui::ImageView*>(placeholder)->image()->name(), "青禾到家轮播图默认");

    // An empty list keeps the placeholder; the first non-empty list removes it.
    cell->setBannerURLsArray({});
    EXPECT_NE(cell->contentView().viewWithTag(999), nullptr);
    cell->setBannerURLsArray(banners(1));
    EXPECT_EQ(cell->contentView().viewWithTag(999), nullptr);
}

TEST_F(QKO2OSellerHomeBannerCellTest, AutoPlayOnlyFromTwoBanners) {
    auto single = awakeCell();
    single->setBannerURLsArray(banners(1));
    loop().runUntilIdle();
    // With one banner there is no autoplay or infinite loop, and the page stays at 0 even after 11
    // seconds.
    EXPECT_EQ(single->cycleScrollView->numberOfPages(), 1);
    EXPECT_FALSE(single->cycleScrollView->autoPlay());
    EXPECT_FALSE(single->cycleScrollView->infiniteLoop);
    advance(11);
    EXPECT_EQ(single->cycleScrollView->currentPage(), 0);

    auto three = awakeCell();
    three->setBannerURLsArray(banners(3));
    loop().runUntilIdle();
    EXPECT_TRUE(three->cycleScrollView->infiniteLoop);
    // Pages keep the order of the list.
    EXPECT_EQ(three->cycleScrollView->pageViews()[2]->imageAddress, banners(3)[2]);
    // With three banners the page moves every 5 seconds, not at 4.9, and wraps from 2 back to 0.
    advance(4.9);
    EXPECT_EQ(three->cycleScrollView->currentPage(), 0);
    advance(0.1);
    EXPECT_EQ(three->cycleScrollView->currentPage(), 1);
    advance(5);
    EXPECT_EQ(three->cycleScrollView->currentPage(), 2);
    advance(5);
    EXPECT_EQ(three->cycleScrollView->currentPage(), 0);
}

TEST_F(QKO2OSellerHomeBannerCellTest, ADifferentListReloadsTheCarousel) {
    auto cell = awakeCell();
    cell->setBannerURLsArray(banners(1));
    loop().runUntilIdle();
    EXPECT_FALSE(cell->needRemoveSubviews);

    // The same list again changes nothing: the carousel keeps its page.
    cell->setBannerURLsArray(banners(1));
    EXPECT_EQ(cell->cycleScrollView->numberOfPages(), 1);

    cell->setBannerURLsArray(banners(3, "new"));
    loop().runUntilIdle();
    ASSERT_EQ(cell->cycleScrollView->numberOfPages(), 3);
    EXPECT_EQ(cell->cycleScrollView->pageViews()[0]->imageAddress, banners(3, "new")[0]);
    EXPECT_TRUE(cell->cycleScrollView->autoPlay());
    EXPECT_TRUE(cell->cycleScrollView->infiniteLoop);
    advance(5);
    EXPECT_EQ(cell->cycleScrollView->currentPage(), 1);

    // Going back to a single banner turns autoplay off again.
    cell->setBannerURLsArray(banners(1, "last"));
    loop().runUntilIdle();
    EXPECT_EQ(cell->cycleScrollView->numberOfPages(), 1);
    EXPECT_FALSE(cell->cycleScrollView->autoPlay());
}

TEST_F(QKO2OSellerHomeBannerCellTest, RefreshNotificationReloadsEvenTheSameList) {
    auto cell = awakeCell();
    cell->setBannerURLsArray(banners(3));
    loop().runUntilIdle();
    advance(5);
    ASSERT_EQ(cell->cycleScrollView->currentPage(), 1);
    platform::foundation::NotificationCenter::defaultCenter().post("BannerDataHasRefreshSuccess");
    // The notification sets the flag. The next list, even an equal one, reloads at once and puts
    // the carousel back on page 0, and the flag clears once the loop runs.
    EXPECT_TRUE(cell->needRemoveSubviews);
    cell->setBannerURLsArray(banners(3));
    EXPECT_EQ(cell->cycleScrollView->currentPage(), 0);
    loop().runUntilIdle();
    EXPECT_FALSE(cell->needRemoveSubviews);

    // A cell that has gone hears nothing more.
    cell.reset();
    platform::foundation::NotificationCenter::defaultCenter().post("BannerDataHasRefreshSuccess");
}

TEST_F(QKO2OSellerHomeBannerCellTest, TapTellsTheDelegateTheBannersIndex) {
    auto cell = awakeCell();
    auto recorder = std::make_shared<BannerRecorder>();
    cell->delegate = recorder;
    cell->setBannerURLsArray(banners(3));
    // Taps are reported straight away, without running the loop, with the index as tapped and the
    // cell itself.
    cell->cycleScrollView->tapPage(2);
    cell->cycleScrollView->tapPage(0);
    EXPECT_EQ(recorder->taps, (std::vector<unsigned long>{2, 0}));
    EXPECT_EQ(recorder->from, cell.get());
}

}  // namespace
