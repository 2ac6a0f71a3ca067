/*
 * Builds dropdown menus over a navigation controller shown in a key window, then checks the closed
 * starting layout, the open and close animations, row taps, closing on touches outside the rows,
 * scrolling when rows overflow, the outline path with its arrow, and the opaque and translucent
 * panels. The menu is created without being given the navigation controller, yet ends up over its
 * view, so SetUp makes the window key before any menu is built. The menu helper gives n rows whose
 * callbacks record "index:info" into calls, plus one trailing row with no callback.
 */
#include "app/Common/BWDropdownMenu.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWDropdownMenuCellItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Point;
using platform::ui::Rect;
using vomo::BWDropdownMenu;
using vomo::BWDropdownMenuCellItem;
using Kind = BWDropdownMenu::PathElement::Kind;

class BWDropdownMenuTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The default frame is 160 × 150 at x 200. Only the first row gets an icon, and each titled
    // row's info is "info" plus its index, so a tap on row 1 records "1:info1". The last row has a
    // null callback, so tapping it must record nothing.
    std::shared_ptr<BWDropdownMenu> menu(std::size_t n, Rect frame = Rect(200, 64, 160, 150)) {
        std::vector<std::shared_ptr<BWDropdownMenuCellItem>> items;
        for (std::size_t i = 0; i < n; ++i) {
            auto item = BWDropdownMenuCellItem::itemWithTitleIconName(
                "row" + std::to_string(i), i == 0 ? "icon" : "", [this](long index, const std::any& info) {
                    calls.push_back(std::to_string(index) + ":" + std::any_cast<std::string>(info));
                });
            item->info = std::string("info") + std::to_string(i);
            items.push_back(item);
        }
        items.push_back(BWDropdownMenuCellItem::itemWithTitleCallBack("plain", nullptr));
        auto m = BWDropdownMenu::dropdownMenuViewFrame(frame, items);
        // Layout runs here so the table, the path and the effect view have their frames before a
        // test reads them.
        m->layoutIfNeeded();
        return m;
    }
    // The catcher's first recognizer is taken to be its tap; the second is its pan, as the drag
    // case uses.
    platform::ui::TapGestureRecognizer& catcherTap(BWDropdownMenu& m) {
        return static_cast<platform::ui::TapGestureRecognizer&>(*m.backgroundView()->gestureRecognizers()[0]);
    }

    std::shared_ptr<platform::ui::Window> window = platform::ui::Window::create();
    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation =
        std::make_shared<platform::ui::NavigationController>(screen);
    std::vector<std::string> calls;
};

TEST_F(BWDropdownMenuTest, StartsClosedInsideAHiddenCatcherOverTheNavigationView) {
    auto m = menu(2);
    EXPECT_FALSE(m->isMenuShow());
    EXPECT_EQ(m->selectedIndex(), 0u);
    EXPECT_TRUE(m->backgroundView()->isHidden());
    EXPECT_EQ(m->superview(), m->backgroundView().get());
    EXPECT_EQ(m->backgroundView()->superview(), navigation->view().get());
    EXPECT_EQ(m->currentNav(), navigation.get());
    EXPECT_TRUE(m->isTranslucent());
    // The table is inset 15 at the top and the bottom of the 150-point frame: 150 − 30 = 120 high.
    EXPECT_EQ(m->tableView()->frame(), Rect(0, 15, 160, 120));
    // The arrow tip is placed at 0.84 of the menu's width, on the top edge.
    EXPECT_EQ(m->arrowPosition(), (Point{0.84, 0}));
    EXPECT_FALSE(m->filledColor().has_value());
    ASSERT_NE(m->effectView().layer().mask, nullptr);
}

TEST_F(BWDropdownMenuTest, OpeningAndClosingOnlyOnChange) {
    auto m = menu(2);
    // The record is cleared so that only this test's opens and closes are counted.
    platform::ui::View::clearRecordedAnimations();
    m->setIsMenuShow(true);
    EXPECT_FALSE(m->backgroundView()->isHidden());
    EXPECT_EQ(m->alpha(), 1);
    // Opening again while already open records no second animation, so the count stays at the one
    // 0.35 s spring with damping 0.7.
    m->setIsMenuShow(true);
    ASSERT_EQ(platform::ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.35);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].springDamping, 0.7);
    // Closing records a 0.25 s animation that puts alpha at 0 at once, but the catcher is hidden
    // only when the loop runs the animation's completion.
    m->setIsMenuShow(false);
    EXPECT_EQ(platform::ui::View::recordedAnimations().back().duration, 0.25);
    EXPECT_EQ(m->alpha(), 0);
    EXPECT_FALSE(m->backgroundView()->isHidden());
    loop().runUntilIdle();
    EXPECT_TRUE(m->backgroundView()->isHidden());
}

TEST_F(BWDropdownMenuTest, RowTapCallsItsCallBackOnceAndCloses) {
    struct Case {
        long row;
        std::vector<std::string> calls;
    };
    // Row 1 has a callback and records "1:info1"; row 2 is the plain row with a null callback, so
    // it records nothing. Both select their row, close the menu and leave no row highlighted.
    for (const Case& c : std::vector<Case>{{1, {"1:info1"}}, {2, {}}}) {
        calls.clear();
        auto m = menu(2);
        m->setIsMenuShow(true);
        ASSERT_TRUE(m->tableView()->tapRowAtIndexPath({0, c.row}));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(m->selectedIndex(), static_cast<unsigned long>(c.row));
        EXPECT_FALSE(m->isMenuShow());
        EXPECT_EQ(m->tableView()->indexPathForSelectedRow(), std::nullopt);
    }
}

TEST_F(BWDropdownMenuTest, TapOrDragOutsideTheRowsClosesWithoutCallBacks) {
    auto m = menu(2);
    m->setIsMenuShow(true);
    // On the catcher, far from the menu.
    EXPECT_TRUE(catcherTap(*m).simulateTap({20, 400}));
    EXPECT_FALSE(m->isMenuShow());
    m->setIsMenuShow(true);
    // On the menu's arrow strip, above the rows.
    EXPECT_TRUE(catcherTap(*m).simulateTap({280, 70}));
    EXPECT_FALSE(m->isMenuShow());
    m->setIsMenuShow(true);
    auto& pan =
        static_cast<platform::ui::PanGestureRecognizer&>(*m->backgroundView()->gestureRecognizers()[1]);
    // A pan that starts on the catcher closes the menu as soon as it begins; it is cancelled so
    // the checks after it start clean.
    EXPECT_TRUE(pan.beginPan({20, 400}, {0, 10}));
    EXPECT_FALSE(m->isMenuShow());
    pan.cancelPan();
    // A touch on a row's content is left to the row.
    auto cell = m->tableView()->cellForRowAtIndexPath({0, 0});
    // The catcher tap's delegate refuses touches on a cell's content view, so the row receives
    // them instead.
    EXPECT_FALSE(catcherTap(*m).delegate->shouldReceiveTouch(catcherTap(*m), cell->contentView()));
    EXPECT_TRUE(calls.empty());
}

TEST_F(BWDropdownMenuTest, RowsScrollOnlyWhenTheyDoNotFit) {
    // 150 high at 40 a row: three fit.
    EXPECT_FALSE(menu(1)->tableView()->scrollEnabled);
    EXPECT_TRUE(menu(2)->tableView()->scrollEnabled);
    // With cellHeight set to 30 and two rows given again, scrolling stays off and the rows take
    // the new height.
    auto m = menu(1);
    m->cellHeight = 30;
    m->setItems({BWDropdownMenuCellItem::Item(), BWDropdownMenuCellItem::Item()});
    EXPECT_FALSE(m->tableView()->scrollEnabled);
    EXPECT_EQ(m->tableView()->heightForRow({0, 0}), 30);
}

TEST_F(BWDropdownMenuTest, ArrowBasesRoundUnlessTooCloseToTheCorner) {
    auto m = menu(1, Rect(0, 0, 160, 150));
    // 80 degrees, 10 high, tip at 134.4: the bases at 134.4 -/+ tan(40°) × 10.
    const auto path = m->shapePath();
    ASSERT_GE(path.size(), 4u);
    // The outline starts 5 in from the left and 10 down, on the line below the arrow strip.
    EXPECT_EQ(path[0], (BWDropdownMenu::PathElement{Kind::MoveTo, {5, 10}, {}, 0}));
    // tan40 gives the half-width per point of height of the 80-degree arrow; e is how far short of
    // the left base the line stops, where the rounding arc begins.
    const double tan40 = std::tan(40 * 3.14159265358979323846 / 180);
    const double e = 10 * std::tan((45 - 20) * 3.14159265358979323846 / 180);
    EXPECT_EQ(path[1].kind, Kind::LineTo);
    EXPECT_NEAR(path[1].point.x, 134.4 - tan40 * 10 - e, 1e-9);
    EXPECT_EQ(path[2].kind, Kind::ArcTo);
    // The tip is at 160 × 0.84 = 134.4 on the top edge.
    EXPECT_EQ(path[3], (BWDropdownMenu::PathElement{Kind::LineTo, {134.4, 0}, {}, 0}));
    // The right base and its cut-back (142.8 + 4.7) stay clear of the corner at 155, so it rounds too.
    EXPECT_EQ(path[5].kind, Kind::ArcTo);

    // On a narrow menu the right base is past the corner: a straight line to the top edge.
    auto narrow = menu(1, Rect(0, 0, 60, 150));
    const auto p = narrow->shapePath();
    // 60 × 0.84 = 50.4, so the right base falls at about 50.4 + 8.4 = 58.8, past the corner at 60
    // − 5 = 55.
    const double t = 60 * 0.84;
    EXPECT_EQ(p[3], (BWDropdownMenu::PathElement{Kind::LineTo, {t, 0}, {}, 0}));
    EXPECT_EQ(p[4], (BWDropdownMenu::PathElement{Kind::LineTo, {60 - 5, 10}, {}, 0}));
    EXPECT_EQ(p[5].kind, Kind::LineTo);
}

// Turning translucency off fills the panel black, puts the content view straight into the menu and
// takes the effect view out. Turning it back on puts the effect view first among the subviews,
// with the content inside it.
TEST_F(BWDropdownMenuTest, OpaquePanelIsFilledAndKeepsItsContentInTheMenu) {
    auto m = menu(1);
    m->setTranslucent(false);
    m->layoutIfNeeded();
    EXPECT_EQ(m->filledColor(), platform::ui::Color::blackColor());
    EXPECT_EQ(m->contentView().superview(), m.get());
    EXPECT_EQ(m->effectView().superview(), nullptr);
    m->setTranslucent(true);
    EXPECT_EQ(m->subviews().front().get(), &m->effectView());
    EXPECT_EQ(m->contentView().superview(), &m->effectView().contentView());
}

}  // namespace
