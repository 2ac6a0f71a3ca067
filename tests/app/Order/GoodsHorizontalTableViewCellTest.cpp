/*
 * Tests the horizontal goods strip. `setModelArray` empties the scroll view and adds, for each
 * goods in order, an image, a button and three labels at 60-point steps, with a content width of
 * 60 points per goods. Buttons are tagged from 400 up, so the delegate learns which goods was
 * tapped from the sender's tag. `scrollViewWillEndDragging` rewrites the fling's target offset to
 * the start of a whole item within the strip. Each test gets a fresh cell from the fixture.
 */
#include "app/Order/GoodsHorizontalTableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Order/GoodsHorizontalTableViewCellDelegate.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using platform::ui::Button;
using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::Point;
using platform::ui::View;
using vomo::GoodsHorizontalTableViewCell;
using vomo::GoodsModel;

// Quantity 3 and price 12.5 give the labels "数量 x 3.00" and "¥12.50元". The three picture fields
// are left empty unless a test passes them.
GoodsModel goods(const char* name, std::optional<std::string> prodPic = std::nullopt,
                 std::optional<std::string> picUrl = std::nullopt,
                 std::optional<std::string> picPath = std::nullopt) {
    GoodsModel made;
    made.prodName = name;
    made.prodPic = std::move(prodPic);
    made.picUrl = std::move(picUrl);
    made.picPath = std::move(picPath);
    made.quantity = 3;
    made.price = 12.5;
    return made;
}

// Subviews come back in insertion order, so the i-th view of a type belongs to the i-th goods.
template <typename T>
std::vector<T*> itemsOf(const GoodsHorizontalTableViewCell& cell) {
    std::vector<T*> found;
    for (const auto& view : cell.mScrollView->subviews()) {
        if (auto* item = dynamic_cast<T*>(view.get())) {
            found.push_back(item);
        }
    }
    return found;
}

class Taps : public vomo::GoodsHorizontalTableViewCellDelegate {
  public:
    void scrollViewBtnClick(platform::ui::Responder* sender) override {
        // Reads the tag through a cast to View, so the test sees which button the cell passed on.
        tags.push_back(dynamic_cast<View*>(sender)->tag);
    }
    std::vector<long> tags;
};

class GoodsHorizontalTableViewCellTest : public vomo::test::MyCentreFixture {
  protected:
    // A new cell for each test, so no strip carries over views from another.
    std::shared_ptr<GoodsHorizontalTableViewCell> cell = std::make_shared<GoodsHorizontalTableViewCell>();
};

TEST_F(GoodsHorizontalTableViewCellTest, AnEmptyStripHoldsNothing) {
    // An empty set leaves no subviews and a zero content size.
    cell->setModelArray({});
    EXPECT_TRUE(cell->mScrollView->subviews().empty());
    EXPECT_EQ(cell->mScrollView->contentSize().width, 0);
    EXPECT_EQ(cell->mScrollView->contentSize().height, 0);
}

TEST_F(GoodsHorizontalTableViewCellTest, LaysOutOneColumnPerGoodsWithTaggedButtons) {
    // Captures log lines written while it is in scope, for the check on the last item's position.
    platform::foundation::LogCapture log;
    cell->setModelArray(
        {goods("椰子汁", "a.png"), goods("芒果", "b.png"), goods("香蕉", "c.png"), goods("苹果", "d.png")});
    auto& strip = *cell->mScrollView;
    // 4 goods × 60 = 240 wide; the zero height keeps the strip from scrolling vertically.
    EXPECT_EQ(strip.contentSize().width, 240);
    EXPECT_EQ(strip.contentSize().height, 0);
    EXPECT_FALSE(strip.pagingEnabled);
    EXPECT_TRUE(strip.scrollEnabled);
    EXPECT_FALSE(strip.showsHorizontalScrollIndicator);
    EXPECT_EQ(strip.delegate(), cell.get());
    // Five views per goods: 4 buttons, 4 images and 12 labels.
    EXPECT_EQ(strip.subviews().size(), 20u);

    const auto buttons = itemsOf<Button>(*cell);
    ASSERT_EQ(buttons.size(), 4u);
    auto taps = std::make_shared<Taps>();
    cell->delegate = taps;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Columns start at 60·i + 10: 10, 70, 130 and 190. Each button is 90 high over a 50-high
        // image, so it covers the image and the text below it.
        const double x = 60.0 * static_cast<double>(i) + 10;
        EXPECT_EQ(buttons[i]->tag, 400 + static_cast<long>(i));
        EXPECT_EQ(buttons[i]->frame(), (platform::ui::Rect{x, 10, 50, 90}));
        EXPECT_EQ(itemsOf<ImageView>(*cell)[i]->frame(), (platform::ui::Rect{x, 10, 50, 50}));
        EXPECT_TRUE(buttons[i]->tap());
    }
    EXPECT_EQ(taps->tags, (std::vector<long>{400, 401, 402, 403}));
    // The last column's x, 190, is what the cell logs.
    EXPECT_TRUE(log.contains("GoodsDetailTableViewCellrecommend->imageX :190.000000"));

    const auto labels = itemsOf<Label>(*cell);
    // Three labels per goods: a two-line name, the quantity with two decimals, and the price
    // followed by 元.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0]->text(), "椰子汁");
    EXPECT_EQ(labels[0]->numberOfLines, 2);
    EXPECT_EQ(labels[1]->text(), "数量 x 3.00");
    EXPECT_EQ(labels[2]->text(), "¥12.50元");
}

TEST_F(GoodsHorizontalTableViewCellTest, EveryLineOfTextShowsWithinTheStripAndItsRow) {
    // A label draws its lines centred in its height; the lines must lie where the strip, which clips,
    // and the row show them.
    cell->setModelArray({goods("椰子汁"), goods("五花肉 500g")});
    const auto& strip = *cell->mScrollView;
    const platform::ui::Rect row{0, 0, cell->frame().width(), GoodsHorizontalTableViewCell::kHeight};
    for (const Label* label : itemsOf<Label>(*cell)) {
        SCOPED_TRACE(label->text());
        const platform::ui::Rect frame = label->frame();
        // The drawn height is the fitted height capped at the frame, centred vertically as the
        // comment above describes.
        const double lines = std::min(label->sizeThatFits({frame.width(), 0}).height, frame.height());
        const double top = frame.midY() - lines / 2;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + lines, strip.bounds().height());
        // Converts the top into cell coordinates to check it against a row of `kHeight`.
        const double topInRow = strip.convertPointToView({0, top}, cell.get()).y;
        EXPECT_GE(topInRow, row.minY());
        EXPECT_LE(topInRow + lines, row.maxY());
    }
}

// Picture precedence is `prodPic`, then `picUrl`, then `picPath`, each appended to `kImageBase`.
TEST_F(GoodsHorizontalTableViewCellTest, ThePictureIsTheGoodsOwnElseTheListsElseTheStoredOne) {
    cell->setModelArray({goods("a", "own.png", "list.png", "stored.png"),
                         goods("b", std::nullopt, "list.png", "stored.png"),
                         goods("c", std::nullopt, std::nullopt, "stored.png"),
                         goods("d", "https://cdn.example.com/full.png"), goods("e")});
    const auto images = itemsOf<ImageView>(*cell);
    ASSERT_EQ(images.size(), 5u);
    EXPECT_EQ(images[0]->imageAddress, std::string(kImageBase) + "own.png");
    EXPECT_EQ(images[1]->imageAddress, std::string(kImageBase) + "list.png");
    EXPECT_EQ(images[2]->imageAddress, std::string(kImageBase) + "stored.png");
    EXPECT_EQ(images[3]->imageAddress, "https://cdn.example.com/full.png") << "a full address stays as it is";
    // With no path at all there is no address to load, and the image view shows a placeholder
    // instead.
    EXPECT_EQ(images[4]->imageAddress, "") << "no path, no download";
    EXPECT_NE(images[4]->image(), nullptr) << "the placeholder";
}

// A second set removes the first's views: one goods leaves 5 subviews, tag 400 and a width of 60.
TEST_F(GoodsHorizontalTableViewCellTest, ASecondSetReplacesTheFirst) {
    cell->setModelArray({goods("椰子汁"), goods("芒果"), goods("香蕉")});
    cell->setModelArray({goods("苹果")});
    EXPECT_EQ(cell->mScrollView->subviews().size(), 5u);
    ASSERT_EQ(itemsOf<Label>(*cell).size(), 3u);
    EXPECT_EQ(itemsOf<Label>(*cell)[0]->text(), "苹果");
    EXPECT_EQ(itemsOf<Button>(*cell)[0]->tag, 400);
    EXPECT_EQ(cell->mScrollView->contentSize().width, 60);
}

TEST_F(GoodsHorizontalTableViewCellTest, AFlingRestsOnAWholeItemWithinTheStrip) {
    struct Case {
        std::size_t items;
        double velocity;
        double offset;
        double rest;
    };
    // With 60-point items, zero velocity rounds the offset to the nearest item: 29 → 0, 30 → 60,
    // 170 → 180. A positive velocity moves forward and a negative one back. For 4 goods the result
    // is clamped between 0 and 180, the last item's start; 0 or 1 goods always rest at 0.
    const std::vector<Case> cases = {
        {4, 0, 0, 0},    {4, 0, 29, 0},    {4, 0, 30, 60},  // halves go up
        {4, 0.3, 0, 60}, {4, 0, 170, 180}, {4, 0.5, 100, 180},
        {4, 2, 0, 180},  {4, 0, 400, 180},                   // beyond the last item: its start
        {4, -0.3, 0, 0}, {4, 0, -30, 0},   {4, -1, 120, 0},  // before the first: the start
        {0, 1, 0, 0},    {0, -1, 0, 0},    {1, 3, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<GoodsModel> set(c.items, goods("g"));
        cell->setModelArray(set);
        // The content offset and the proposed target both start at the case's offset, so only the
        // velocity and the rounding move the target.
        cell->mScrollView->setContentOffset(Point{c.offset, 0});
        Point target{c.offset, 0};
        cell->scrollViewWillEndDragging(*cell->mScrollView, Point{c.velocity, 0}, target);
        EXPECT_EQ(target.x, c.rest) << c.items << " items, velocity " << c.velocity << ", offset "
                                    << c.offset;
    }

    platform::foundation::LogCapture log;
    cell->setModelArray(std::vector<GoodsModel>(4, goods("g")));
    cell->mScrollView->setContentOffset(Point{0, 0});
    Point target;
    // From offset 0 at velocity 2, the log records an index of 7 before clamping and 3 after,
    // matching the 180 above.
    cell->scrollViewWillEndDragging(*cell->mScrollView, Point{2, 0}, target);
    EXPECT_TRUE(log.contains(
        "scrollViewWillEndDragging:withVelocity:targetContentOffset:->targetIndex before :7.000000"));
    EXPECT_TRUE(log.contains(
        "scrollViewWillEndDragging:withVelocity:targetContentOffset:->targetIndex after :3.000000"));
}

}  // namespace
