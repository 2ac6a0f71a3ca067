/*
 * Tests a floor header cell set up through awakeFromNib: its header button reports the floor item
 * and its shop button reports the shop to the recorder, and setHasLine changes the bottom line
 * without adding views.
 */
#include "app/Home/IndexNormalCell.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Models/FloorCellData.h"
#include "app/Models/ShopListModel.h"
#include "platform/ui/Button.h"
#include "tests/app/Home/FloorCellRecorder.h"

namespace {

namespace ui = platform::ui;

TEST(IndexNormalCellTest, TheHeaderReportsItsItemAndTheShopButtonItsShop) {
    vomo::IndexNormalCell cell;
    // awakeFromNib must run before the buttons and the line are used.
    cell.awakeFromNib();
    auto recorder = std::make_shared<vomo::test::FloorCellRecorder>();
    cell.delegate = recorder;
    cell.model = std::make_shared<vomo::FloorCellData>();
    cell.shopListModel = std::make_shared<vomo::ShopListModel>();

    EXPECT_TRUE(cell.clickBtn->tap());
    EXPECT_TRUE(cell.clickSellerHomeBtn->tap());
    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0], cell.model);
    ASSERT_EQ(recorder->shops.size(), 1u);
    EXPECT_EQ(recorder->shops[0], cell.shopListModel);

    // A promotion floor without goods has no item; its header still reports the tap.
    cell.model.reset();
    EXPECT_TRUE(cell.clickBtn->tap());
    ASSERT_EQ(recorder->items.size(), 2u);
    EXPECT_EQ(recorder->items[1], nullptr);
}

TEST(IndexNormalCellTest, LinesFitTheFortyFourPointRow) {
    vomo::IndexNormalCell cell;
    cell.awakeFromNib();
    const auto count = cell.contentView().subviews().size();
    // The default line is 1.5 thick at the bottom of the 44-point row: 42.5 + 1.5 = 44. With a
    // line it is 3 thick at 41.
    EXPECT_EQ(cell.contentView().subviews().back()->frame(), ui::Rect(0, 42.5, 375, 1.5));
    cell.setHasLine(false);
    // Toggling the line adds no subviews.
    EXPECT_EQ(cell.contentView().subviews().size(), count);
    cell.setHasLine(true);
    EXPECT_EQ(cell.contentView().subviews().back()->frame(), ui::Rect(0, 41, 375, 3));
}

}  // namespace
