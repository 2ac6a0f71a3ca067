/*
 * Tests a shared loading helper that puts a progress HUD on a given view. The HUD is either an
 * indeterminate spinner that stays until hidden, or a text box that hides itself three seconds
 * after it was shown. A second show reuses the HUD already on the view instead of stacking
 * another. huds() counts HUD subviews directly, so it also sees a removal that HUDForView alone
 * would not show.
 */
#include "app/Common/VomoLoadingView.h"

#include <gtest/gtest.h>

#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::ProgressHud;

class VomoLoadingViewTest : public vomo::test::LoopTest {
  protected:
    std::shared_ptr<platform::ui::View> view = platform::ui::View::create({{0, 0}, {375, 667}});
    // The helper is a process-wide singleton, so each test relies on its own view to keep HUDs
    // apart.
    vomo::VomoLoadingView& loading = vomo::VomoLoadingView::sharedInstance();

    int huds() const {
        int n = 0;
        for (const auto& subview : view->subviews()) {
            n += dynamic_cast<ProgressHud*>(subview.get()) != nullptr;
        }
        return n;
    }
};

TEST_F(VomoLoadingViewTest, SpinnerShownTwiceLeavesOneSpinner) {
    loading.showLoadingHudTo(*view);
    loading.showLoadingHudTo(*view);
    // The loop is drained before counting, so any deferred show has taken effect.
    loop().runUntilIdle();
    EXPECT_EQ(huds(), 1);
    auto hud = ProgressHud::HUDForView(*view);
    EXPECT_EQ(hud->mode(), ProgressHud::Mode::Indeterminate);
    EXPECT_EQ(hud->margin, 4);
    loading.hideLoadingHudForView(*view);
    EXPECT_EQ(huds(), 0);
}

TEST_F(VomoLoadingViewTest, HidingWithoutAnOverlayChangesNothing) {
    // Hiding must remove only HUDs, so an ordinary subview stays.
    view->addSubview(platform::ui::View::create());
    loading.hideLoadingHudForView(*view);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(VomoLoadingViewTest, TextBoxSitsLowLetsTouchesThroughAndGoesAfterThreeSeconds) {
    loading.showHudTo(*view, "已加入购物车");
    auto hud = ProgressHud::HUDForView(*view);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), ProgressHud::Mode::Text);
    EXPECT_EQ(hud->labelText(), "已加入购物车");
    // The text box is lowered by half the screen height minus 64 and lets touches through to the
    // view below.
    EXPECT_EQ(hud->yOffset, platform::ui::Screen::mainScreen().bounds().size.height / 2 - 64);
    EXPECT_FALSE(hud->userInteractionEnabled);
    EXPECT_EQ(hud->cornerRadius, 0);
    // Still present at 2.9s and gone by 3.1s, so the hide comes at 3s.
    advance(2.9);
    EXPECT_EQ(huds(), 1);
    advance(0.2);
    EXPECT_EQ(huds(), 0);
}

TEST_F(VomoLoadingViewTest, TextOverASpinnerKeepsTheSpinnerAndEndsBoth) {
    loading.showLoadingHudTo(*view);
    // The text goes onto the existing spinner, which keeps its indeterminate mode, and that HUD
    // now leaves after 3s too.
    loading.showHudTo(*view, "网络异常");
    auto hud = ProgressHud::HUDForView(*view);
    EXPECT_EQ(huds(), 1);
    EXPECT_EQ(hud->mode(), ProgressHud::Mode::Indeterminate);
    EXPECT_EQ(hud->labelText(), "网络异常");
    advance(3.01);
    EXPECT_EQ(huds(), 0);
}

TEST_F(VomoLoadingViewTest, SecondTextReusesTheBoxWhichGoesAtTheFirstHide) {
    loading.showHudTo(*view, "first");
    auto first = ProgressHud::HUDForView(*view);
    advance(1);
    loading.showHudTo(*view, "second");
    EXPECT_EQ(ProgressHud::HUDForView(*view), first);
    EXPECT_EQ(first->labelText(), "second");
    // The reused box goes at the first show's deadline: 1 + 2.01 passes 3s after the first text.
    advance(2.01);
    EXPECT_EQ(huds(), 0);
}

}  // namespace
