/*
 * Checks the progress display laid over a view. It covers finding the newest display among the
 * view's own subviews, hiding with or without removal, and delayed hides held back by a minimum
 * show time. It also checks that stale hides leave a newer display alone, that the display blocks
 * touches, and where its text sits. Time moves only through advance, so timings are checked to
 * within a hundredth of a second.
 */
#include "platform/ui/ProgressHud.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

class ProgressHudTest : public vomo::test::LoopTest {
  protected:
    std::shared_ptr<View> screen = View::create(Rect(0, 0, 320, 568));
};

TEST_F(ProgressHudTest, FindsTheLastAddedDisplayAmongDirectSubviews) {
    EXPECT_EQ(ProgressHud::HUDForView(*screen), nullptr);
    auto first = ProgressHud::showHUDAddedTo(*screen, true);
    auto second = ProgressHud::showHUDAddedTo(*screen, false);
    screen->addSubview(View::create());  // a plain view on top does not hide the display from the search
    auto inner = View::create();
    screen->addSubview(inner);
    ProgressHud::showHUDAddedTo(*inner, false);  // a grandchild display is not the view's own
    // The second display, added last, is found.
    EXPECT_EQ(ProgressHud::HUDForView(*screen), second);
    EXPECT_EQ(second->frame(), screen->bounds());
    EXPECT_TRUE(second->isShowing());
    // Each display keeps the animated flag it was shown with.
    EXPECT_TRUE(first->lastAnimated());
    EXPECT_FALSE(second->lastAnimated());
}

TEST_F(ProgressHudTest, HidingEndsItAndRemovesItWhenAsked) {
    struct Case {
        const char* what;
        bool removeOnHide;
        bool throughView;
        bool staysInView;
    };
    const Case cases[] = {
        {"remove on hide", true, false, false},
        {"keep on hide", false, false, true},
        {"hide for view always removes", false, true, false},
    };
    for (const auto& c : cases) {
        auto view = View::create(Rect(0, 0, 100, 100));
        auto hud = ProgressHud::showHUDAddedTo(*view, false);
        hud->removeFromSuperViewOnHide = c.removeOnHide;
        if (c.throughView) {
            EXPECT_TRUE(ProgressHud::hideHUDForView(*view, false)) << c.what;
        } else {
            hud->hide(false);
        }
        EXPECT_FALSE(hud->isShowing()) << c.what;
        EXPECT_FALSE(hud->isVisible()) << c.what;
        EXPECT_EQ(hud->superview() != nullptr, c.staysInView) << c.what;
    }
    auto empty = View::create();
    // A view without a display has nothing to hide, so the call returns false.
    EXPECT_FALSE(ProgressHud::hideHUDForView(*empty, false));
}

TEST_F(ProgressHudTest, DelayedHidesAndTheMinimumShowTime) {
    struct Case {
        const char* what;
        double minShowTime;
        double hideAt;     // when hide is called (seconds after the show); negative: never
        double delay;      // hide delay
        double goneAfter;  // seconds after the show when it must be gone
    };
    // The display goes at the later of the hide's due time and the minimum. With minimum 3, a hide
    // at 1 leaves it until 3, a hide at 4 ends it at once, and a 2-second delay from 0 still waits
    // for 3.
    const Case cases[] = {
        {"hide at once", 0, 0, 0, 0},
        {"after a delay", 0, 0, 3, 3},
        {"early hide waits for the minimum", 3, 1, 0, 3},
        {"late hide is immediate", 3, 4, 0, 4},
        {"delayed hide within the minimum", 3, 0, 2, 3},
    };
    for (const auto& c : cases) {
        auto view = View::create(Rect(0, 0, 100, 100));
        auto hud = ProgressHud::showHUDAddedTo(*view, true);
        hud->removeFromSuperViewOnHide = true;
        hud->minShowTime = c.minShowTime;
        advance(c.hideAt);
        hud->hide(true, c.delay);
        // Lets an immediate hide finish before anything is checked.
        loop().runUntilIdle();
        const double remaining = c.goneAfter - c.hideAt;
        if (remaining > 0) {
            // The display must still be showing a hundredth of a second before its due time and
            // gone exactly at it.
            advance(remaining - 0.01);
            EXPECT_TRUE(hud->isShowing()) << c.what << ": gone too early";
            advance(0.01);
        }
        EXPECT_FALSE(hud->isShowing()) << c.what;
        EXPECT_EQ(ProgressHud::HUDForView(*view), nullptr) << c.what;
    }
}

TEST_F(ProgressHudTest, TheFirstOfSeveralHidesWins) {
    auto hud = ProgressHud::showHUDAddedTo(*screen, true);
    hud->removeFromSuperViewOnHide = true;
    hud->hide(true, 3);
    advance(1);
    hud->hide(true, 3);  // a second text shown a second later asks for its own hide
    // At 3 seconds the first hide falls due, while the second, due at 4, is still pending.
    advance(2);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(ProgressHud::HUDForView(*screen), nullptr);
    auto next = ProgressHud::showHUDAddedTo(*screen, true);
    advance(1);  // the second hide falls due now; it belonged to the old display
    // The pending hide must not close the display that replaced its own.
    EXPECT_TRUE(next->isShowing());
}

TEST_F(ProgressHudTest, ADisplayThatTakesTouchesBlocksTheViewBelow) {
    auto button = View::create(Rect(10, 10, 50, 50));
    screen->addSubview(button);
    auto hud = ProgressHud::showHUDAddedTo(*screen, false);
    // The display covers the whole screen, so a point over the button lands on it.
    EXPECT_EQ(screen->hitTest(Point{20, 20}), hud.get());
    hud->userInteractionEnabled = false;
    EXPECT_EQ(screen->hitTest(Point{20, 20}), button.get());
    hud->userInteractionEnabled = true;
    hud->hide(false);
    EXPECT_EQ(screen->hitTest(Point{20, 20}), button.get()) << "a hidden display blocks nothing";
}

TEST_F(ProgressHudTest, TheTextSitsBelowTheCentreByTheOffset) {
    auto hud = ProgressHud::showHUDAddedTo(*screen, false);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText("已加入购物车");
    // The value 284 - 64 = 220 moves the text from the centre at 284 down to 504, which is 64
    // points above the bottom.
    hud->yOffset = 568.0 / 2 - 64;
    hud->layoutSubviews();
    EXPECT_DOUBLE_EQ(hud->label()->center().y, 568.0 - 64);
    EXPECT_DOUBLE_EQ(hud->label()->center().x, 160);
    EXPECT_EQ(hud->displayText(), "已加入购物车");
}

}  // namespace
}  // namespace platform::ui
