/*
 * Tests the three-tile goods row. One IndexBlockCell is shared per test, and its views are found
 * by tag: tiles at 4000+k, pictures at 8000+k, badges at 1200+k, titles at 10000+k and prices at
 * 14000+k. Calling setDataArray again on the same cell shows that each call rewrites every tile,
 * so no badge, text or price is left over from the previous row. Taps are checked through a
 * FloorCellRecorder delegate.
 */
#include "app/Home/IndexBlockCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Models/FloorCellData.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/app/Home/FloorCellRecorder.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using vomo::FloorCellData;
using vomo::IndexBlockCell;

// A null `tag` means the item has no badge. A JSON object supplies the badge's type and name.
std::shared_ptr<FloorCellData> goods(std::optional<std::string> title, std::optional<std::string> price,
                                     nlohmann::json tag = nullptr) {
    auto item = std::make_shared<FloorCellData>();
    item->title = std::move(title);
    item->price = std::move(price);
    item->tag = std::move(tag);
    return item;
}

class IndexBlockCellTest : public vomo::test::LoopTest {
  protected:
    // The reference cast assumes the tag exists and names a label.
    ui::Label& label(long tag) { return dynamic_cast<ui::Label&>(*cell.contentView().viewWithTag(tag)); }
    ui::View& tile(long k) { return *cell.contentView().viewWithTag(4000 + k); }

    vomo::test::TempHome home;
    IndexBlockCell cell;
};

TEST_F(IndexBlockCellTest, TilesLieSideBySideAtAThirdOfTheScreen) {
    // Tile width g is the 375-point screen less 3 points of gaps, split three ways: 124. Tile k
    // starts at k × (g + 1.5), so tile 2 starts at 251 and is g + 62 = 186 high.
    const double g = (375.0 - 3) / 3;
    EXPECT_EQ(tile(2).frame(), ui::Rect(2 * (g + 1.5), 0, g, g + 62));
    EXPECT_EQ(cell.contentView().viewWithTag(8001)->frame(), ui::Rect(6, 6, g - 10, g - 10));
    EXPECT_EQ(cell.contentView().viewWithTag(14000)->frame(), ui::Rect(6, g + 36, g - 10, 20));
    for (long k = 0; k < 3; ++k) {
        // Until data arrives, every tile stays hidden.
        EXPECT_TRUE(tile(k).isHidden());
    }
}

TEST_F(IndexBlockCellTest, BadgesNamesAndPricesAreRefilledEachTime) {
    const nlohmann::json flash = {{"type", "1"}, {"typeName", "秒杀"}};
    cell.setDataArray(
        {goods("牛奶", "12.5", flash), goods(std::nullopt, "2.005", flash), goods("面包", "3")});
    EXPECT_FALSE(label(1200).isHidden());
    EXPECT_EQ(label(1200).text(), "秒杀");
    // A badged title is padded with nine leading spaces to leave room for the badge. The unbadged
    // "面包" below gets no padding.
    EXPECT_EQ(label(10000).text(), "         牛奶");
    EXPECT_EQ(label(14000).text(), "¥12.50");
    // A missing title leaves the blanks alone, never "(null)"; the price is read in single precision.
    EXPECT_EQ(label(10001).text(), "         ");
    // As a float, 2.005 is stored slightly above 2.005, so two decimals give 2.01. A double would
    // be stored just below and give 2.00.
    EXPECT_EQ(label(14001).text(), "¥2.01");
    EXPECT_TRUE(label(1202).isHidden());
    EXPECT_EQ(label(10002).text(), "面包");
    for (long k = 0; k < 3; ++k) {
        EXPECT_FALSE(tile(k).isHidden());
    }

    // The same cell for another row: no badge or price stays behind.
    cell.setDataArray({goods("鸡蛋", ""), goods("苹果", std::nullopt, {{"type", ""}}), goods("梨", "1")});
    EXPECT_TRUE(label(1200).isHidden());
    EXPECT_EQ(label(10000).text(), "鸡蛋");
    EXPECT_EQ(label(14000).text(), "");
    EXPECT_TRUE(label(1201).isHidden());
    EXPECT_EQ(label(14001).text(), "");
    // The first item has no picture address, so its picture shows the common placeholder image.
    EXPECT_EQ(dynamic_cast<ui::ImageView&>(*cell.contentView().viewWithTag(8000)).image()->name(),
              "缓冲图片3");
}

TEST_F(IndexBlockCellTest, TwoItemsHideTheThirdTileAndTapsReportTheirItem) {
    auto recorder = std::make_shared<vomo::test::FloorCellRecorder>();
    cell.delegate = recorder;
    cell.setDataArray({goods("a", "1"), goods("b", "2"), goods("c", "3")});
    auto second = goods("e", "5");
    // A two-item row after a three-item row must hide the third tile again.
    cell.setDataArray({goods("d", "4"), second});
    EXPECT_FALSE(tile(1).isHidden());
    EXPECT_TRUE(tile(2).isHidden());

    EXPECT_TRUE(dynamic_cast<ui::Button&>(tile(1)).tap());
    // The hidden tile refuses the tap. The single recorded item comes from the direct btnClick
    // call on the next line.
    EXPECT_FALSE(dynamic_cast<ui::Button&>(tile(2)).tap());
    cell.btnClick(dynamic_cast<ui::Button&>(tile(2)));
    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0], second);

    // Without a delegate a tap goes nowhere.
    cell.delegate.reset();
    EXPECT_TRUE(dynamic_cast<ui::Button&>(tile(0)).tap());
    // The count is still one, so the reset delegate received nothing.
    EXPECT_EQ(recorder->items.size(), 1u);
}

}  // namespace
