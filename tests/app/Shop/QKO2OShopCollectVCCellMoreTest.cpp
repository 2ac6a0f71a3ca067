/*
 * Checks QKO2OShopCollectVCCellMore, the shop title row of the collection page. The tests cover
 * its frames at two screen widths, the bold title font and the button title. They also cover
 * setting the shop name and a button tap reaching the delegate with the button as sender. The
 * fixture resets the main screen after each test because the layout test changes it.
 */
#include "app/Shop/QKO2OShopCollectVCCellMore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Shop/QKO2OShopCollectVCCellMoreDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::foundation::Screen;
using platform::ui::Rect;

// Keeps every sender it receives, so the test can compare it with the cell's own button.
class Listener : public vomo::QKO2OShopCollectVCCellMoreDelegate {
  public:
    void shopCollectVCCellMoreBtnClick(platform::ui::Button& sender,
                                       const platform::ui::TouchEvent&) override {
        senders.push_back(&sender);
    }
    std::vector<platform::ui::Button*> senders;
};

class QKO2OShopCollectVCCellMoreTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        Screen::reset();
        LoopTest::TearDown();
    }
};

TEST_F(QKO2OShopCollectVCCellMoreTest, LaysTheShopRowOutForTheScreenWidth) {
    // Only the title width and the button's x follow the width. At 320 the title is 175 wide and
    // the button starts at 230; at 414 they are 269 and 324.
    for (double width : {320.0, 414.0}) {
        Screen::setMain({width, 667, 2});
        vomo::QKO2OShopCollectVCCellMore cell;
        EXPECT_EQ(cell.imgView->frame(), Rect(20, 12, 25, 22));
        EXPECT_EQ(cell.titleLbl->frame(), Rect(55, 13, width - 145, 20));
        EXPECT_EQ(cell.moreBtn->frame(), Rect(width - 90, 9.5, 68, 25));
        EXPECT_EQ(cell.moreBtn->titleForState(platform::ui::Control::Normal), "进店逛逛");
        EXPECT_EQ(cell.titleLbl->font, platform::ui::Font::boldSystemFontOfSize(16));
    }
}

TEST_F(QKO2OShopCollectVCCellMoreTest, ShowsTheNameAndReportsTheButton) {
    vomo::QKO2OShopCollectVCCellMore cell;
    cell.setShopName("青禾便利店(国贸店)");
    EXPECT_EQ(cell.shopName, "青禾便利店(国贸店)");
    EXPECT_EQ(cell.titleLbl->text(), "青禾便利店(国贸店)");

    auto listener = std::make_shared<Listener>();
    cell.delegate = listener;
    // One tap reaches the listener exactly once, with the cell's own button as sender.
    cell.moreBtn->sendActionsForControlEvents(platform::ui::Control::TouchUpInside, {});
    ASSERT_EQ(listener->senders.size(), 1u);
    EXPECT_EQ(listener->senders[0], cell.moreBtn.get());
    // Once the delegate is gone the tap goes nowhere.
    listener.reset();
    cell.moreBtn->sendActionsForControlEvents(platform::ui::Control::TouchUpInside, {});
}

}  // namespace
