/*
 * Checks the close button of the nearby-coupon alert card loaded from its nib. A tap reaches the
 * delegate only after the card has laid itself out, and laying out again does not connect the
 * button twice. The card stays shown on close, whether there is a delegate that answers, a
 * delegate that does not, or none at all.
 */
#include "app/Promotion/O2ONearbyCouponsAlertView.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Promotion/O2ONearbyCouponsAlertViewDelegate.h"
#include "app/Promotion/PromotionScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TextView.h"

namespace {

using vomo::O2ONearbyCouponsAlertView;

// Counts the close taps forwarded to it, so a test can tell zero, one and repeated deliveries
// apart.
struct Closer : vomo::O2ONearbyCouponsAlertViewDelegate {
    int closes = 0;
    void O2ONearbyCouponsAlertViewBtnClick(platform::ui::Button&) override { ++closes; }
};

/// A delegate that does not answer the optional message.
struct Silent : vomo::O2ONearbyCouponsAlertViewDelegate {};

class O2ONearbyCouponsAlertViewTest : public ::testing::Test {
  protected:
    // Interface files are registered before the nib lookup. The asserts stop a test early if the
    // card, or an outlet the tests read, failed to load.
    void SetUp() override {
        vomo::PromotionScreens::registerInterfaceFiles();
        card = platform::ui::Nib::firstObjectOfNib<O2ONearbyCouponsAlertView>("O2ONearbyCouponsAlertView");
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->descTextView, nullptr);
        ASSERT_NE(card->amountLbl, nullptr);
    }
    void TearDown() override { platform::ui::Nib::removeAll(); }

    std::shared_ptr<O2ONearbyCouponsAlertView> card;
};

TEST_F(O2ONearbyCouponsAlertViewTest, CloseReachesTheDelegateOnceDrawnAndLeavesTheCardShown) {
    auto closer = std::make_shared<Closer>();
    card->delegate = closer;
    card->closeBtn->tap();
    EXPECT_EQ(closer->closes, 0) << "the close button is connected when the card first draws itself";

    card->layoutIfNeeded();
    card->setNeedsLayout();
    card->layoutIfNeeded();
    card->closeBtn->tap();
    EXPECT_EQ(closer->closes, 1) << "drawing twice connects the button once";
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(card->alpha(), 1);
}

TEST_F(O2ONearbyCouponsAlertViewTest, CloseWithoutADelegateOrItsMessageDoesNothing) {
    card->layoutIfNeeded();
    card->closeBtn->tap();
    auto silent = std::make_shared<Silent>();
    card->delegate = silent;
    card->closeBtn->tap();
    auto gone = std::make_shared<Closer>();
    card->delegate = gone;
    // Drops the test's own reference, so the tap that follows finds only whatever the card itself
    // still holds.
    gone.reset();
    card->closeBtn->tap();
    EXPECT_FALSE(card->isHidden());
}

}  // namespace
