/*
 * Tests LifeServiceCell, the two-slot grid row, on its own. Each test fills a cell with setHasLine
 * and setDataArray and then reads its subviews back by tag. A tag is a base constant plus the slot
 * index, so kButtonTag + 1 is the right button. GridRecorder stands in for the delegate and keeps,
 * in order, the title of each item a tap hands over.
 */
#include "app/Home/LifeServiceCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Home/LifeServiceCellDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/support/LoopTest.h"

namespace {

namespace ui = platform::ui;
using vomo::FloorCellData;
using vomo::LifeServiceCell;

struct GridRecorder : vomo::LifeServiceCellDelegate {
    std::vector<std::string> titles;
    void lifeServiceCellBtnClick(const std::shared_ptr<FloorCellData>& item) override {
        titles.push_back(item->title.value_or(""));
    }
};

// The word is the title plus a fixed suffix, so the word label can be told from the title label.
// The tests use state "1" (the default), "2" and nullopt.
std::shared_ptr<FloorCellData> gridChannel(const std::string& title, std::optional<std::string> state = "1") {
    auto item = std::make_shared<FloorCellData>();
    item->title = title;
    item->word = title + "的说明";
    item->state = std::move(state);
    item->to = "channelPage";
    return item;
}

class LifeServiceCellTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        // Lets queued work such as image loads finish before the shared image cache is emptied, so
        // nothing cached carries into the next test.
        loop().runUntilIdle();
        platform::net::ImageCache::shared().clearMemory();
        LoopTest::TearDown();
    }
    // A missing tag fails the test and also counts as not shown.
    static bool shown(LifeServiceCell& cell, long tag) {
        auto* view = cell.viewWithTag(tag);
        EXPECT_NE(view, nullptr) << tag;
        return view != nullptr && !view->isHidden();
    }
    static std::string text(LifeServiceCell& cell, long tag) {
        auto* label = dynamic_cast<ui::Label*>(cell.viewWithTag(tag));
        // Returns "?" when the view is missing or is not a label, and no expected text equals
        // that.
        return label ? label->text() : std::string("?");
    }
    static ui::Button& slot(LifeServiceCell& cell, long i) {
        return dynamic_cast<ui::Button&>(*cell.viewWithTag(LifeServiceCell::kButtonTag + i));
    }
};

TEST_F(LifeServiceCellTest, SlotsSitSideBySideOnTheScreenWidth) {
    LifeServiceCell cell;
    // The two slots share the screen width less three 10-point margins. On a 375-wide screen w is
    // 172.5, so the right slot starts at 20 + 172.5 = 192.5.
    const double w = (ui::Screen::mainScreen().bounds().width() - 30) / 2;
    EXPECT_EQ(slot(cell, 0).frame(), (ui::Rect{10, 10, w, 80}));
    EXPECT_EQ(slot(cell, 1).frame(), (ui::Rect{20 + w, 10, w, 80}));
    // The labels start at 68 and are 58 narrower than a slot. The word at y 25 overlaps the
    // 35-high title.
    EXPECT_EQ(cell.viewWithTag(LifeServiceCell::kTitleTag + 1)->frame(), (ui::Rect{68, 0, w - 58, 35}));
    EXPECT_EQ(cell.viewWithTag(LifeServiceCell::kWordTag)->frame(), (ui::Rect{68, 25, w - 58, 35}));
    EXPECT_FALSE(shown(cell, LifeServiceCell::kButtonTag));
    EXPECT_FALSE(shown(cell, LifeServiceCell::kButtonTag + 1)) << "no item, no slot";
}

TEST_F(LifeServiceCellTest, ARefilledRowShowsOnlyItsOwnItemsAndOverlays) {
    LifeServiceCell cell;
    cell.setHasLine(true);
    // With the line on, state "2" brings the slot's overlay. State "1" and a missing state show
    // none.
    cell.setDataArray({gridChannel("青禾外卖"), gridChannel("家电维修", "2")});
    EXPECT_TRUE(shown(cell, LifeServiceCell::kButtonTag + 1));
    EXPECT_EQ(text(cell, LifeServiceCell::kTitleTag), "青禾外卖");
    EXPECT_EQ(text(cell, LifeServiceCell::kWordTag + 1), "家电维修的说明");
    EXPECT_FALSE(shown(cell, LifeServiceCell::kOverlayTag));
    EXPECT_TRUE(shown(cell, LifeServiceCell::kOverlayTag + 1)) << "a channel not open yet";

    // The same cell for the last row of an odd grid: one item, not open, on the left.
    cell.setDataArray({gridChannel("岚川航空", "2")});
    EXPECT_TRUE(shown(cell, LifeServiceCell::kButtonTag));
    EXPECT_FALSE(shown(cell, LifeServiceCell::kButtonTag + 1));
    EXPECT_TRUE(shown(cell, LifeServiceCell::kOverlayTag));
    EXPECT_EQ(text(cell, LifeServiceCell::kTitleTag), "岚川航空");

    cell.setDataArray({gridChannel("烘焙甜点", std::nullopt), gridChannel("上门推拿")});
    // Each refill sets the overlays again, so the earlier "2" overlay must not remain.
    EXPECT_FALSE(shown(cell, LifeServiceCell::kOverlayTag)) << "the overlay is set afresh";
    EXPECT_FALSE(shown(cell, LifeServiceCell::kOverlayTag + 1));
    EXPECT_TRUE(shown(cell, LifeServiceCell::kButtonTag + 1));

    cell.setHasLine(false);
    cell.setDataArray({gridChannel("家电维修", "2")});
    EXPECT_FALSE(shown(cell, LifeServiceCell::kOverlayTag)) << "no overlay without the line";
}

TEST_F(LifeServiceCellTest, ATapHandsItsSlotsItemToTheDelegate) {
    auto recorder = std::make_shared<GridRecorder>();
    LifeServiceCell cell;
    cell.setHasLine(true);
    cell.setDataArray({gridChannel("青禾外卖"), gridChannel("家电维修", "2")});
    slot(cell, 1).sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_TRUE(recorder->titles.empty()) << "no delegate, no message";

    cell.delegate = recorder;
    slot(cell, 1).sendActionsForControlEvents(ui::Control::TouchUpInside);
    slot(cell, 0).sendActionsForControlEvents(ui::Control::TouchUpInside);
    // The right item with state "2" is still handed over, and the order follows the taps.
    EXPECT_EQ(recorder->titles, (std::vector<std::string>{"家电维修", "青禾外卖"}))
        << "the cell leaves a channel not open yet to the page";

    cell.setDataArray({gridChannel("服务指南")});
    // A one-item refill hides slot 1, and tapping it adds nothing to the two earlier titles.
    slot(cell, 1).sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(recorder->titles.size(), 2u) << "the emptied slot hands nothing";
}

}  // namespace
