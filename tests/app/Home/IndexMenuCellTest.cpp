/*
 * Tests the channel menu grid. The cell receives its items in the constructor and places them four
 * to a row and two rows to a page, with the first page on backView1 and the second on backView2,
 * inside a horizontally scrolling scrollView. Each entry is tagged 10 + its index and holds an
 * icon as its first subview and a name label as its last. Taps arrive through each entry's tap
 * recognizer and reach the delegate.
 */
#include "app/Home/IndexMenuCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Models/FloorCellData.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/app/Home/FloorCellRecorder.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using vomo::FloorCellData;
using vomo::IndexMenuCell;

constexpr double kMenuWidth = 375;

// Gives each channel a numbered title and state "1". The second test sets state "2" for a channel
// that is not open yet.
std::vector<std::shared_ptr<FloorCellData>> channels(int count) {
    std::vector<std::shared_ptr<FloorCellData>> items;
    for (int k = 0; k < count; ++k) {
        auto item = std::make_shared<FloorCellData>();
        item->title = "频道" + std::to_string(k);
        item->state = "1";
        items.push_back(item);
    }
    return items;
}

class IndexMenuCellTest : public vomo::test::LoopTest {
  protected:
    vomo::test::TempHome home;
};

struct GridCase {
    int count;
    double height;
    double contentWidth;
};

TEST_F(IndexMenuCellTest, LaysOutFourToARowTwoRowsToAPageOverTwoPages) {
    // Zero or four items fit one 92-point row, and five need a second row, 180 points high. Nine
    // items spill onto page two, so the content is twice as wide. Seventeen items show the cap:
    // index 15 (tag 25) exists, but index 16 (tag 26) never does, so at most sixteen entries
    // appear.
    const GridCase cases[] = {{0, 92, kMenuWidth},
                              {4, 92, kMenuWidth},
                              {5, 180, kMenuWidth},
                              {9, 180, 2 * kMenuWidth},
                              {17, 180, 2 * kMenuWidth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        IndexMenuCell cell(ui::TableViewCell::Style::Default, IndexMenuCell::kIdentifier, channels(c.count));
        EXPECT_EQ(cell.frame().size.height, c.height);
        EXPECT_EQ(cell.scrollView->frame(), ui::Rect(0, 0, kMenuWidth, c.height));
        EXPECT_EQ(cell.scrollView->contentSize().width, c.contentWidth);
        EXPECT_EQ(cell.scrollView->contentSize().height, c.height);
        EXPECT_EQ(cell.scrollView->superview(), &cell);
        EXPECT_EQ(cell.backView2->frame(), ui::Rect(kMenuWidth, 0, kMenuWidth, c.height));

        auto* item0 = cell.viewWithTag(10);
        auto* item5 = cell.viewWithTag(15);
        auto* item8 = cell.viewWithTag(18);
        EXPECT_EQ(item0 != nullptr, c.count > 0);
        if (item0 != nullptr) {
            // Each entry is 375 / 4 = 93.75 wide and 80 high. Its 48-point icon is centered at 375
            // / 8 − 24 = 22.875.
            EXPECT_EQ(item0->frame(), ui::Rect(0, 0, kMenuWidth / 4, 80));
            EXPECT_EQ(item0->superview(), cell.backView1.get());
            EXPECT_EQ(item0->subviews().front()->frame(), ui::Rect(kMenuWidth / 8 - 24, 20, 48, 48));
            auto* name = dynamic_cast<ui::Label*>(item0->subviews().back().get());
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), "频道0");
            EXPECT_EQ(name->frame(), ui::Rect(0, 68, kMenuWidth / 4, 20));
        }
        EXPECT_EQ(item5 != nullptr, c.count > 5);
        if (item5 != nullptr) {
            EXPECT_EQ(item5->frame(), ui::Rect(kMenuWidth / 4, 80, kMenuWidth / 4, 80));
            EXPECT_EQ(item5->superview(), cell.backView1.get());
            // Icons in the second row sit at y 12 rather than 20.
            EXPECT_EQ(item5->subviews().front()->frame().origin.y, 12);
        }
        EXPECT_EQ(item8 != nullptr, c.count > 8);
        if (item8 != nullptr) {
            // Index 8 is the first entry of page two, at the origin of backView2, which starts one
            // screen width to the right.
            EXPECT_EQ(item8->frame(), ui::Rect(0, 0, kMenuWidth / 4, 80));
            EXPECT_EQ(item8->superview(), cell.backView2.get());
        }
        EXPECT_EQ(cell.viewWithTag(25) != nullptr, c.count > 15);
        EXPECT_EQ(cell.viewWithTag(26), nullptr);
    }
}

TEST_F(IndexMenuCellTest, AChannelNotOpenYetIsCoveredAndStillReported) {
    auto items = channels(6);
    // State "2" with an address: the icon still loads that address under its placeholder, and a
    // cover of the same image lies over the icon's exact frame.
    items[5]->state = "2";
    items[5]->imgUrl = "http://127.0.0.1:1/none.png";
    IndexMenuCell cell(ui::TableViewCell::Style::Default, IndexMenuCell::kIdentifier, items);
    auto recorder = std::make_shared<vomo::test::FloorCellRecorder>();
    cell.delegate = recorder;

    auto* entry = cell.viewWithTag(15);
    ASSERT_NE(entry, nullptr);
    auto* icon = dynamic_cast<ui::ImageView*>(entry->subviews()[0].get());
    auto* cover = dynamic_cast<ui::ImageView*>(entry->subviews()[1].get());
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(icon->image()->name(), "敬请期待灰");
    EXPECT_EQ(icon->imageAddress, "http://127.0.0.1:1/none.png");
    EXPECT_EQ(cover->image()->name(), "敬请期待灰");
    EXPECT_EQ(cover->frame(), icon->frame());
    // An open channel has only its icon, with the common placeholder.
    auto* open = dynamic_cast<ui::ImageView*>(cell.viewWithTag(14)->subviews()[0].get());
    EXPECT_EQ(open->image()->name(), "缓冲图片3");
    // An open entry holds just its icon and its label.
    EXPECT_EQ(cell.viewWithTag(14)->subviews().size(), 2u);

    // Both entries are on page one, so they are looked up from the covered entry's superview. The
    // covered channel still reports its tap.
    for (long tag : {15, 11}) {
        auto& recognizer = *entry->superview()->viewWithTag(tag)->gestureRecognizers().front();
        ASSERT_TRUE(dynamic_cast<ui::TapGestureRecognizer&>(recognizer).simulateTap());
    }
    ASSERT_EQ(recorder->items.size(), 2u);
    EXPECT_EQ(recorder->items[0], items[5]);
    EXPECT_EQ(recorder->items[1], items[1]);
}

}  // namespace
