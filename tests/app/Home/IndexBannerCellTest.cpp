/*
 * Tests the home-page picture carousel cells by pumping a test run loop. Each test builds its cell
 * through `make`. That helper splits the floor items with FloorBannerPictures into picture
 * addresses and their matching items, passes the addresses to the constructor, then sets the
 * items, then sets the recorder as delegate. The recorder keeps every item a tap reports, so the
 * tests compare it with the input vector by pointer. `advance` moves the loop forward and drives
 * the automatic page turns.
 */
#include "app/Home/IndexBannerCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Home/FloorBannerPictures.h"
#include "app/Home/IndexBlockBannerCell.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/ImageView.h"
#include "tests/app/Home/FloorCellRecorder.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using vomo::FloorCellData;
using vomo::IndexBannerCell;
using Items = std::vector<std::shared_ptr<FloorCellData>>;

constexpr double W = 375;

// Builds a floor item that carries only a picture address. Passing nullopt or "" gives an item
// without a picture.
std::shared_ptr<FloorCellData> picture(std::optional<std::string> url) {
    auto item = std::make_shared<FloorCellData>();
    item->imgUrl = std::move(url);
    return item;
}

class IndexBannerCellTest : public vomo::test::LoopTest {
  protected:
    /// Builds the cell as every owner does: addresses, then items, then the delegate.
    template <class Cell>
    std::shared_ptr<Cell> make(const Items& items, const char* identifier) {
        // `pictures.items` is handed on, not the raw `items`, so pages and items stay paired after
        // pictureless entries are dropped.
        const auto pictures = vomo::FloorBannerPictures::of(items);
        auto cell = std::make_shared<Cell>(ui::TableViewCell::Style::Default, identifier, pictures.urls);
        cell->setBannerArray(pictures.items);
        cell->delegate = recorder;
        return cell;
    }

    vomo::test::TempHome home;
    std::shared_ptr<vomo::test::FloorCellRecorder> recorder =
        std::make_shared<vomo::test::FloorCellRecorder>();
};

TEST_F(IndexBannerCellTest, PagesTurnEveryFiveSecondsAndATappedPageReportsItsItem) {
    const Items items = {picture("http://127.0.0.1:1/1.jpg"), picture("http://127.0.0.1:1/2.jpg"),
                         picture("http://127.0.0.1:1/3.jpg")};
    auto cell = make<IndexBannerCell>(items, IndexBannerCell::kIdentifier);
    auto& carousel = *cell->cycleScrollView;
    EXPECT_EQ(carousel.frame(), ui::Rect(0, 0, W, W * 0.4));
    EXPECT_EQ(carousel.superview(), &cell->contentView());
    ASSERT_EQ(carousel.numberOfPages(), 3);
    EXPECT_EQ(carousel.pageViews()[2]->imageAddress, "http://127.0.0.1:1/3.jpg");
    EXPECT_EQ(carousel.pageViews()[0]->contentMode, ui::View::ContentMode::ScaleToFill);
    EXPECT_EQ(carousel.currentPage(), 0);

    // With three pages, five seconds turn page 0 to 1. Ten more turn it twice, 1 → 2 → 0, wrapping
    // after the last page.
    advance(5);
    EXPECT_EQ(carousel.currentPage(), 1);
    advance(10);
    EXPECT_EQ(carousel.currentPage(), 0);

    // The capture counts only log lines written after it exists, so the count covers just this
    // tap.
    platform::foundation::LogCapture log;
    carousel.tapPage(2);
    EXPECT_EQ(log.count("didSelectedAtIndex:2"), 1);
    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0], items[2]);
}

TEST_F(IndexBannerCellTest, WithoutPicturesTheDefaultPictureShowsAndNothingPages) {
    // The only item has no address, so the cell is expected to build no carousel at all and to
    // show the default picture as its background instead.
    auto cell = make<IndexBannerCell>({picture(std::nullopt)}, IndexBannerCell::kIdentifier);
    EXPECT_EQ(cell->cycleScrollView, nullptr);
    auto* background = dynamic_cast<ui::ImageView*>(cell->backgroundView.get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->frame(), ui::Rect(0, 0, W, W * 0.4));
    ASSERT_NE(background->image(), nullptr);
    EXPECT_EQ(background->image()->name(), "青禾到家轮播图默认");
    EXPECT_EQ(cell->backgroundColor(), ui::Color::clearColor());
}

TEST_F(IndexBannerCellTest, AnItemWithoutAPictureDoesNotShiftTheOthers) {
    const Items items = {picture("http://127.0.0.1:1/1.jpg"), picture(""),
                         picture("http://127.0.0.1:1/3.jpg")};
    auto cell = make<IndexBannerCell>(items, IndexBannerCell::kIdentifier);
    // The empty address drops out and leaves two pages. Page 1 therefore shows the third item and
    // reports `items[2]`, not `items[1]`.
    ASSERT_EQ(cell->cycleScrollView->numberOfPages(), 2);
    cell->cycleScrollView->tapPage(1);
    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0], items[2]);
}

TEST_F(IndexBannerCellTest, ThePromotionBannerIsTheSameDesignSmallerUnderALine) {
    // An empty promotion banner shows its placeholder below a 0.5-point line, which is the content
    // view's first subview. The height is 375 × 0.246 + 0.5 = 92.75.
    auto empty = make<vomo::IndexBlockBannerCell>({}, vomo::IndexBlockBannerCell::kIdentifier);
    auto* background = dynamic_cast<ui::ImageView*>(empty->backgroundView.get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->image()->name(), "缓冲图片小横幅");
    EXPECT_EQ(background->frame(), ui::Rect(0, 0.5, W, W * 0.246 + 0.5));
    ASSERT_FALSE(empty->contentView().subviews().empty());
    EXPECT_EQ(empty->contentView().subviews().front()->frame(), ui::Rect(0, 0, W, 0.5));

    const Items items = {picture("http://127.0.0.1:1/a.jpg"), picture("http://127.0.0.1:1/b.jpg")};
    auto cell = make<vomo::IndexBlockBannerCell>(items, vomo::IndexBlockBannerCell::kIdentifier);
    EXPECT_EQ(cell->cycleScrollView->frame(), ui::Rect(0, 0.5, W, W * 0.246 + 0.5));
    // With two pages, five seconds reach page 1, so tapping the current page reports `items[1]`.
    advance(5);
    EXPECT_EQ(cell->cycleScrollView->currentPage(), 1);
    cell->cycleScrollView->tapCurrentPage();
    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0], items[1]);
}

}  // namespace
