/*
 * Drives the drop-down menu controller through the run loop. The fixture roots a navigation stack
 * in a key window, and menu() presents a controller over that stack's first screen, then settles
 * layout. The tests check panel and row geometry, how cells look, row taps, backdrop taps, the
 * anchor-point helper, and presentation on an older system. TearDown resets Device because one
 * test changes the system version.
 */
#include "app/Common/ZeroSelectListViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Common/ZeroSelectListCell.h"
#include "app/Common/ZeroSelectListItem.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Image;
using platform::ui::Rect;
using platform::ui::ViewController;
using vomo::ZeroSelectListItem;
using vomo::ZeroSelectListViewController;

// Cycles through three icon and title pairs by i % 3, so four items would repeat the first pair.
std::vector<std::shared_ptr<ZeroSelectListItem>> items(std::size_t n) {
    const std::vector<std::pair<std::string, std::string>> all = {
        {"营业执照首页", "首页"}, {"商品详情菜单-购物车", "购物车"}, {"商品详情菜单-消息", "消息"}};
    std::vector<std::shared_ptr<ZeroSelectListItem>> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(
            ZeroSelectListItem::initWithIconImage(Image::imageNamed(all[i % 3].first), all[i % 3].second));
    return out;
}

class ZeroSelectListTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        platform::foundation::Device::reset();
        LoopTest::TearDown();
    }
    // Presents the menu over owner and runs the loop until idle, so the presentation has finished
    // before layoutIfNeeded fixes the frames. Every index passed to clickBlock is appended to
    // clicks.
    std::shared_ptr<ZeroSelectListViewController> menu(std::size_t n, double alpha = 0.25) {
        auto m = ZeroSelectListViewController::initWithItems(items(n));
        m->alphaComponent = alpha;
        m->showListViewControl = owner;
        m->clickBlock = [this](long index) { clicks.push_back(index); };
        m->show();
        loop().runUntilIdle();
        m->view()->layoutIfNeeded();
        return m;
    }
    // Takes the first recognizer on the controller's view as the backdrop tap.
    platform::ui::TapGestureRecognizer& backdropTap(ZeroSelectListViewController& m) {
        return static_cast<platform::ui::TapGestureRecognizer&>(*m.view()->gestureRecognizers().front());
    }

    std::shared_ptr<platform::ui::Window> window = platform::ui::Window::create();
    std::shared_ptr<ViewController> owner = std::make_shared<ViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation =
        std::make_shared<platform::ui::NavigationController>(owner);
    std::vector<long> clicks;
};

TEST_F(ZeroSelectListTest, PanelHeightFollowsTheItemsAndRowsEndAtItsBottom) {
    for (std::size_t n : {0u, 1u, 3u}) {
        auto m = menu(n);
        ASSERT_EQ(owner->presentedViewController(), m);
        EXPECT_EQ(m->modalPresentationStyle, ViewController::ModalPresentationStyle::Custom);
        // The panel is 40 per row plus a 5-point top strip, so three items give 125. It sits 140
        // in from the right of a 375-wide screen, at x 235, y 64.
        const double height = 40.0 * static_cast<double>(n) + 5;
        EXPECT_EQ(m->selectListView->frame(), Rect(375 - 140, 64, 130, height));
        EXPECT_EQ(m->selectListTableView->frame(), Rect(0, 5, 130, height));
        ASSERT_EQ(m->selectListTableView->numberOfRowsInSection(0), static_cast<long>(n));
        if (n > 0) {
            const Rect last = m->selectListTableView->rectForRowAtIndexPath({0, static_cast<long>(n) - 1});
            // The table starts 5 down, so the last row must end exactly at the panel's bottom: for
            // three rows, 5 + 120 = 125.
            EXPECT_EQ(5 + last.maxY(), height);
        }
        // The point (10, 300) lies left of the panel, which spans x 235 to 365, so the tap
        // dismisses the menu.
        backdropTap(*m).simulateTap({10, 300});
        loop().runUntilIdle();
        EXPECT_EQ(owner->presentedViewController(), nullptr);
    }
    // None of the three backdrop dismissals may report a row.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ZeroSelectListTest, RowsShowIconAndWhiteTitle) {
    auto m = menu(3);
    auto cell = m->selectListTableView->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(dynamic_cast<vomo::ZeroSelectListCell*>(cell.get()), nullptr);
    cell->layoutSubviews();
    EXPECT_EQ(cell->textLabel().text(), "购物车");
    EXPECT_EQ(cell->textLabel().textColor, platform::ui::Color::whiteColor());
    EXPECT_EQ(cell->imageView().image()->name(), "商品详情菜单-购物车");
    // The icon is inset 15 and is 20 wide, and the title starts at 45; a title width of 80 ends at
    // 125, inside the 130-wide cell.
    EXPECT_EQ(cell->imageView().frame(), Rect(15, 10, 20, 20));
    EXPECT_EQ(cell->textLabel().frame().x(), 45);
    EXPECT_EQ(cell->textLabel().frame().width(), 80);
    EXPECT_EQ(cell->layer().cornerRadius, 3);
    auto* background = dynamic_cast<platform::ui::ImageView*>(m->selectListView->subviews().front().get());
    ASSERT_NE(background, nullptr);
    // The background image fills the panel; with three rows that is 130 by 125.
    EXPECT_EQ(background->frame(), Rect(0, 0, 130, 125));
    EXPECT_EQ(background->image()->name(), "activity_add_bg");
    EXPECT_EQ(background->image()->capInsets(), (platform::ui::EdgeInsets{25, 10, 10, 22}));
}

TEST_F(ZeroSelectListTest, RowTapReportsItsIndexOnceAndClosesWithoutShrinking) {
    for (long row : {0L, 2L}) {
        clicks.clear();
        // Alpha 0 is passed so the backdrop is fully transparent in these checks.
        auto m = menu(3, 0);
        ASSERT_TRUE(m->selectListTableView->tapRowAtIndexPath({0, row}));
        loop().runUntilIdle();
        EXPECT_EQ(clicks, std::vector<long>{row});
        EXPECT_EQ(owner->presentedViewController(), nullptr);
        // An identity scale (a of 1) shows that a row tap closes the menu without the shrink
        // animation, and the selection is cleared.
        EXPECT_EQ(m->selectListView->transform().a, 1);
        EXPECT_EQ(m->selectListTableView->indexPathForSelectedRow(), std::nullopt);
    }
}

TEST_F(ZeroSelectListTest, TapsOnThePanelAreIgnoredAndTheBackdropShrinksItAway) {
    auto m = menu(3, 0);
    EXPECT_EQ(m->view()->backgroundColor()->alpha, 0);
    // The panel's top strip, above the rows.
    EXPECT_FALSE(backdropTap(*m).simulateTap({375 - 140 + 60, 66}));
    loop().runUntilIdle();
    EXPECT_EQ(owner->presentedViewController(), m);
    const Rect before = m->selectListView->frame();
    platform::ui::View::clearRecordedAnimations();
    EXPECT_TRUE(backdropTap(*m).simulateTap({20, 600}));
    // Anchor (0.9, 0) is near the panel's top right corner, so the panel shrinks toward it.
    EXPECT_EQ(m->selectListView->layer().anchorPoint, (platform::ui::Point{0.9, 0}));
    ASSERT_FALSE(platform::ui::View::recordedAnimations().empty());
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.3);
    // Scaled towards the top edge near the right corner.
    const Rect after = m->selectListView->frame();
    EXPECT_DOUBLE_EQ(after.y(), before.y());
    // Worked check: scaling the 130-wide panel to 0.01 about x-anchor 0.9 moves its left edge
    // right by 0.9 × (130 − 1.3) = 0.9 × 130 × 0.99 ≈ 115.83. The y-anchor of 0 keeps the top edge
    // still.
    EXPECT_DOUBLE_EQ(after.x(), before.x() + 0.9 * 130 * 0.99);
    loop().runUntilIdle();
    EXPECT_EQ(owner->presentedViewController(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ZeroSelectListTest, AnchorPointMovesWithoutMovingTheView) {
    auto view = platform::ui::View::create(Rect(235, 64, 130, 125));
    // The helper changes the anchor but compensates the position, so the frame stays the same. The
    // center then reports the anchor's spot, 0.9 × 130 = 117 in from the left edge.
    ZeroSelectListViewController::setAnchorPoint({0.9, 0}, *view);
    EXPECT_EQ(view->frame(), Rect(235, 64, 130, 125));
    EXPECT_DOUBLE_EQ(view->center().x, 235 + 117);
}

TEST_F(ZeroSelectListTest, OlderSystemsPresentOverTheCurrentContextOfTheOutermostScreen) {
    // Copies the current device info and changes only its system version; Device::reset in
    // TearDown restores it.
    platform::foundation::DeviceInfo info = platform::foundation::Device::current();
    info.systemVersion = "7.1.2";
    platform::foundation::Device::setCurrent(info);
    auto m = menu(1);
    // On an older system, the navigation controller (the outermost screen) takes the
    // current-context style, and the menu cross-dissolves in.
    EXPECT_EQ(navigation->modalPresentationStyle, ViewController::ModalPresentationStyle::CurrentContext);
    EXPECT_EQ(m->modalTransitionStyle, ViewController::ModalTransitionStyle::CrossDissolve);
}

}  // namespace
