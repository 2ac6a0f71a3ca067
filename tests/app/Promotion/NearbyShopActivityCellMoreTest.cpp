/*
 * Checks that NearbyShopActivityCellMore lays out its card, icon, title and button against the
 * main screen's width, and that its button passes the row's shop model to a delegate.
 * Screen::setMain sets the size each layout case builds against. TearDown resets the screen so
 * later tests start from the default one again.
 */
#include "app/Promotion/NearbyShopActivityCellMore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Models/ShopListModel.h"
#include "app/Promotion/NearbyShopActivityCellMoreDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"

namespace {

namespace ui = platform::ui;
using platform::foundation::Screen;
using ui::Rect;
using vomo::NearbyShopActivityCellMore;
using vomo::ShopListModel;

// Records each shop handed to it, in tap order, so the test can count how many taps reached a
// delegate and which model each carried.
class ShopHeaderListener : public vomo::NearbyShopActivityCellMoreDelegate {
  public:
    void nearbyShopActivityCellMoreBtnClick(const std::shared_ptr<ShopListModel>& shop) override {
        heard.push_back(shop);
    }
    std::vector<std::shared_ptr<ShopListModel>> heard;
};

class NearbyShopActivityCellMoreTest : public ::testing::Test {
  protected:
    void TearDown() override { Screen::reset(); }
};

TEST_F(NearbyShopActivityCellMoreTest, TheCardIsLaidOutAtTheScreenWidth) {
    // Two widths show which frames follow the screen: the card is inset 8 on each side, the title
    // is as wide as the screen, and the button stays 98 from the right edge, while the icon keeps
    // a fixed frame.
    for (const double width : {320.0, 414.0}) {
        SCOPED_TRACE(width);
        Screen::setMain({width, 736, 2});
        NearbyShopActivityCellMore cell;
        EXPECT_EQ(cell.reuseIdentifier(), "NearbyShopActivityCellMore");
        EXPECT_EQ(cell.cornerView1->frame(), (Rect{8, 0, width - 16, 44}));
        EXPECT_EQ(cell.imgView->frame(), (Rect{10, 11, 23, 22}));
        ASSERT_NE(cell.imgView->image(), nullptr);
        EXPECT_EQ(cell.imgView->image()->name(), "店铺");
        EXPECT_EQ(cell.titleLbl->frame(), (Rect{41, 12, width, 20}));
        // At width 320 the button starts at x 222 and ends at 290, which leaves 30 points to the
        // screen's edge.
        EXPECT_EQ(cell.moreBtn->frame(), (Rect{width - 98, 9.5, 68, 25}));
        EXPECT_EQ(cell.moreBtn->currentTitle(), "进店逛逛");
        EXPECT_EQ(cell.moreBtn->titleLabel().font.pointSize, 13);
        EXPECT_EQ(cell.moreBtn->layer().borderWidth, 1);
        EXPECT_EQ(cell.moreBtn->layer().borderColor, ui::Color::lightGrayColor());
        // Only the card's top-left corner is rounded.
        auto mask = std::dynamic_pointer_cast<ui::ShapeLayer>(cell.cornerView1->layer().mask);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->pathCornerRadius, 15);
        EXPECT_EQ(mask->pathRoundedCorners, ui::ShapeLayer::TopLeft);
        // The mask stays 320 wide at both widths, so it is compared with a fixed rectangle rather
        // than with the card's frame.
        EXPECT_EQ(mask->frame(), (Rect{0, 0, 320, 44})) << "placed over the content view";
        // The grey line under the card lies on the cell itself, along its bottom.
        bool line = false;
        // Any direct subview of the cell may be the line; one matching frame is enough.
        for (const auto& view : cell.subviews()) {
            line = line || view->frame() == Rect{0, 42.5, width, 1.5};
        }
        EXPECT_TRUE(line);
    }
}

TEST_F(NearbyShopActivityCellMoreTest, TheButtonHandsTheRowsShopToTheDelegate) {
    NearbyShopActivityCellMore cell;
    cell.setShopName("青禾便利店(国贸店)");
    EXPECT_EQ(cell.titleLbl->text(), "青禾便利店(国贸店)");
    EXPECT_EQ(cell.shopName(), "青禾便利店(国贸店)");
    cell.shopListModel = std::make_shared<ShopListModel>();
    cell.shopListModel->shopId = "1001";

    // Without a delegate the tap goes nowhere.
    cell.moreBtn->tap();
    auto listener = std::make_shared<ShopHeaderListener>();
    cell.delegate = listener;
    cell.moreBtn->tap();
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0], cell.shopListModel);
    // The test's own reference to the listener is dropped before the last tap, which must still
    // run without failing.
    listener.reset();
    cell.moreBtn->tap();
}

}  // namespace
