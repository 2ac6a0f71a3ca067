/*
 * Tests the recommend goods row, which uses the same tag scheme as the block cell. It checks the
 * badge and title padding, prices shown in yuan, tile frames as fractions of the 375-point width,
 * and that a tap reports the tile's item.
 */
#include "app/Home/IndexRecommendCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/Models/FloorCellData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/app/Home/FloorCellRecorder.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using vomo::FloorCellData;

class IndexRecommendCellTest : public vomo::test::LoopTest {
  protected:
    vomo::test::TempHome home;
};

TEST_F(IndexRecommendCellTest, ShowsThePriceInYuanAlsoWhenEmptyAndReportsTaps) {
    vomo::IndexRecommendCell cell;
    auto recorder = std::make_shared<vomo::test::FloorCellRecorder>();
    cell.delegate = recorder;
    auto badged = std::make_shared<FloorCellData>();
    badged->title = "酸奶";
    badged->price = "6.8";
    badged->tag = {{"type", "2"}, {"typeName", "限购"}};
    auto empty = std::make_shared<FloorCellData>();
    empty->title = "饼干";
    cell.setDataArray({badged, empty});

    auto label = [&](long tag) {
        return dynamic_cast<ui::Label&>(*cell.contentView().viewWithTag(tag)).text();
    };
    // A badged title here gets eight spaces of padding, one fewer than IndexBlockCell uses.
    EXPECT_EQ(label(10000), "        酸奶");
    EXPECT_EQ(label(1200), "限购");
    EXPECT_EQ(label(14000), "¥6.80元");
    // A missing price still shows as ¥0.00元 rather than being left empty.
    EXPECT_EQ(label(14001), "¥0.00元");
    // With two items, the third tile stays hidden.
    EXPECT_TRUE(cell.contentView().viewWithTag(4002)->isHidden());
    // The tile is 0.33 × 375 = 123.75 wide. Tile 1 starts at 0.333 × 375 = 124.875 and is 0.453 ×
    // 375 − 3 = 166.875 high, and its price label sits at y 123.75 + 17 = 140.75.
    const double tile = 0.33 * 375;
    EXPECT_EQ(cell.contentView().viewWithTag(4001)->frame(), ui::Rect(0.333 * 375, 0, tile, 0.453 * 375 - 3));
    EXPECT_EQ(cell.contentView().viewWithTag(14001)->frame(), ui::Rect(15, tile - 23 + 40, tile - 28, 20));

    EXPECT_TRUE(dynamic_cast<ui::Button&>(*cell.contentView().viewWithTag(4001)).tap());
    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0], empty);
}

}  // namespace
