/*
 * Tests the goods detail recommend strip, which lays picture addresses out in a paged scroll view,
 * three tagged buttons to a page. Each button holds an image and name and price labels, and the
 * page control shows one dot per page. Relative addresses are joined to VOMO_IMAGE_BASE_URL, while
 * a full address is kept as given. Taps report the goods index to the delegate, a drag past half a
 * page turns the page and moves the dot, and refilling returns to the first page.
 */
#include "app/Shop/GoodsDetailRecommendCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Shop/GoodsDetailRecommendCellDelegate.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using vomo::GoodsDetailRecommendCell;

// Turns the tapped button's tag back into a goods index by subtracting kItemTag.
struct RecommendRecorder : vomo::GoodsDetailRecommendCellDelegate {
    std::vector<long> indexes;
    void scrollViewItemBtnClick(ui::Button& sender) override {
        indexes.push_back(sender.tag - GoodsDetailRecommendCell::kItemTag);
    }
};

std::vector<std::string> recommendPictures(int count) {
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.push_back("g/r" + std::to_string(i) + ".png");
    }
    return pictures;
}

class GoodsDetailRecommendCellTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Relative picture addresses are expected to be joined to this base, as the picture checks
        // show.
        setenv("VOMO_IMAGE_BASE_URL", "http://127.0.0.1:1/img/", 1);
    }
    void TearDown() override {
        // Pending loop work finishes before the image cache's memory is cleared and the base
        // removed, so nothing carries into the next test.
        loop().runUntilIdle();
        platform::net::ImageCache::shared().clearMemory();
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }
    // Finds the goods button for an index by its tag inside the scroll view; nullptr when no such
    // item exists.
    static ui::Button* item(GoodsDetailRecommendCell& cell, long index) {
        return dynamic_cast<ui::Button*>(
            cell.mScrollView->viewWithTag(GoodsDetailRecommendCell::kItemTag + index));
    }
    static std::vector<std::string> texts(ui::View& view) {
        std::vector<std::string> out;
        for (const auto& sub : view.subviews()) {
            if (auto* label = dynamic_cast<ui::Label*>(sub.get())) {
                out.push_back(label->text());
            }
        }
        return out;
    }
    // Returns the first image view's address, or "none" when there is no image view, which keeps a
    // missing image apart from an empty address.
    static std::string picture(ui::View& view) {
        for (const auto& sub : view.subviews()) {
            if (auto* image = dynamic_cast<ui::ImageView*>(sub.get())) {
                return image->imageAddress;
            }
        }
        return "none";
    }

    vomo::test::TempHome home;
};

TEST_F(GoodsDetailRecommendCellTest, PicturesFillPagesOfThreeWithTheirDots) {
    struct Case {
        int pictures;
        long pages;
    };
    // W 375: pages of 375, items of 125.
    const Case cases[] = {{0, 0}, {3, 1}, {4, 2}, {7, 3}};
    GoodsDetailRecommendCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        // One cell filled again and again: no goods of the list before stays.
        cell.setModelArray(recommendPictures(c.pictures));
        // One dot per started page: 4 pictures need 2 pages and 7 need 3, while 0 pictures give no
        // pages.
        EXPECT_EQ(cell.mPageControl->numberOfPages(), c.pages);
        EXPECT_EQ(cell.mPageControl->currentPage(), 0);
        EXPECT_EQ(cell.mScrollView->contentSize().width, 375.0 * static_cast<double>(c.pages));
        EXPECT_TRUE(cell.mScrollView->pagingEnabled);
        // The scroll view holds exactly the new items, so none from the previous fill may remain.
        EXPECT_EQ(cell.mScrollView->subviews().size(), static_cast<std::size_t>(c.pictures));
        for (int i = 0; i < c.pictures; ++i) {
            SCOPED_TRACE(i);
            auto* goods = item(cell, i);
            ASSERT_NE(goods, nullptr);
            // Item i sits on page i/3 at slot i%3; e.g. i=4 gives 375*1 + 125*1 = 500.
            EXPECT_EQ(goods->frame().x(), 375.0 * (i / 3) + 125.0 * (i % 3));
            EXPECT_EQ(goods->frame().width(), 125);
            EXPECT_EQ(picture(*goods), "http://127.0.0.1:1/img/g/r" + std::to_string(i) + ".png");
            EXPECT_EQ(texts(*goods), (std::vector<std::string>{GoodsDetailRecommendCell::kSampleName,
                                                               GoodsDetailRecommendCell::kSamplePrice}));
        }
        // No item exists past the last picture.
        EXPECT_EQ(item(cell, c.pictures), nullptr);
    }
}

TEST_F(GoodsDetailRecommendCellTest, AnAddressKeepsItsHostAndNoAddressLoadsNothing) {
    GoodsDetailRecommendCell cell;
    // The second, empty address checks that an item still gets an image view when there is nothing
    // to load.
    cell.setModelArray({"https://127.0.0.1:1/cdn/x.png", ""});
    EXPECT_EQ(picture(*item(cell, 0)), "https://127.0.0.1:1/cdn/x.png");
    // An empty address stays empty rather than becoming the base URL.
    EXPECT_EQ(picture(*item(cell, 1)), "");
}

TEST_F(GoodsDetailRecommendCellTest, TapsGiveTheGoodsIndexAndTurningThePageMovesTheDots) {
    GoodsDetailRecommendCell cell;
    auto recorder = std::make_shared<RecommendRecorder>();
    cell.delegate = recorder;
    cell.setModelArray(recommendPictures(7));
    item(cell, 0)->tap();
    item(cell, 4)->tap();
    item(cell, 6)->tap();
    EXPECT_EQ(recorder->indexes, (std::vector<long>{0, 4, 6}));

    // A drag to the left by more than half a page rests on the next page.
    ASSERT_TRUE(cell.mScrollView->drag({-250, 0}));
    // The page rests exactly one page width in.
    EXPECT_EQ(cell.mScrollView->contentOffset().x, 375);
    EXPECT_EQ(cell.mPageControl->currentPage(), 1);
    ASSERT_TRUE(cell.mScrollView->drag({-250, 0}));
    EXPECT_EQ(cell.mPageControl->currentPage(), 2);

    // Filled again, the strip starts at its first page.
    cell.setModelArray(recommendPictures(4));
    EXPECT_EQ(cell.mScrollView->contentOffset().x, 0);
    EXPECT_EQ(cell.mPageControl->currentPage(), 0);
    // After refilling, the tag for index 3 still reports 3, so tags are rebuilt from zero on each
    // fill.
    item(cell, 3)->tap();
    EXPECT_EQ(recorder->indexes.back(), 3);
}

}  // namespace
