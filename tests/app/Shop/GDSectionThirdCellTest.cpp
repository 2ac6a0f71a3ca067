/*
 * Tests that the shop detail cell sizes its consultation and enter-shop buttons by screen width:
 * 147 points on a 320 screen, 175 on a 414 screen and 160 otherwise, as on 375. Both buttons get
 * the same width, rounded clipped corners and a border. The enter-shop button's right edge must
 * stay 10 points inside the screen's right edge.
 */
#include "app/Shop/GDSectionThirdCell.h"

#include <gtest/gtest.h>

#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"

namespace {

class GDSectionThirdCellTest : public ::testing::Test {
  protected:
    // Resets the main screen so later tests don't inherit this test's width.
    void TearDown() override { platform::foundation::Screen::reset(); }
};

TEST_F(GDSectionThirdCellTest, ButtonWidthsFitThe320And414PointScreensOnly) {
    struct Case {
        double screenWidth;
        double buttonWidth;
    };
    const Case cases[] = {{320, 147}, {375, 160}, {414, 175}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        // The cell is built after setMain so the case's width applies to its buttons.
        platform::foundation::Screen::setMain({c.screenWidth, 667, 2});
        vomo::GDSectionThirdCell cell;
        // btnWigth and btn2Width must agree with each other and with the frames actually set.
        EXPECT_EQ(cell.btnWigth, c.buttonWidth);
        EXPECT_EQ(cell.btn2Width, c.buttonWidth);
        EXPECT_EQ(cell.consultationBtn->frame().width(), c.buttonWidth);
        EXPECT_EQ(cell.inSellerHomeBtn->frame().width(), c.buttonWidth);
        // The enter-shop button keeps to the right edge whatever its width.
        EXPECT_EQ(cell.inSellerHomeBtn->frame().maxX(), c.screenWidth - 10);
        for (auto* button : {cell.consultationBtn.get(), cell.inSellerHomeBtn.get()}) {
            EXPECT_EQ(button->layer().cornerRadius, 4);
            EXPECT_EQ(button->layer().borderWidth, 1);
            EXPECT_TRUE(button->layer().masksToBounds);
        }
    }
}

}  // namespace
