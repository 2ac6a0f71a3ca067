/*
 * Checks how NavigationBar lays out a NavigationItem on a bar of the default 375 width. Custom
 * views go from the edges inwards, a title is kept between items that crowd it, and the back
 * button's width depends on where its title is placed. show() builds a new bar for the fixture's
 * item and lays it out. TearDown resets the shared BarButtonItem appearance and unhooks the item
 * from the bar.
 */
#include "platform/ui/NavigationBar.h"

#include <gtest/gtest.h>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"

namespace platform::ui {
namespace {

/// A bar of the default 375 width showing `item`; the bar lays out as the window's layout pass does.
class NavigationBarTest : public ::testing::Test {
  protected:
    void show(bool back, std::string backTitle = "首页") {
        bar = std::make_shared<NavigationBar>();
        bar->showItem(&item, back, std::move(backTitle));
        bar->layoutIfNeeded();
    }
    void TearDown() override {
        // appearance() is shared by every bar. Assigning {} undoes the title offset that
        // ABackTitleMovedOutOfSightTakesNoRoom sets.
        BarButtonItem::appearance() = {};
        if (bar)
            bar->showItem(nullptr, false, {});
    }

    NavigationItem item;
    std::shared_ptr<NavigationBar> bar;
};

TEST_F(NavigationBarTest, CustomViewsGoFromTheEdgesInwardsAndTheTitleViewInTheMiddle) {
    auto left = Button::create(Button::ButtonType::Custom, Rect(0, 0, 40, 30));
    auto right = Button::create(Button::ButtonType::Custom, Rect(0, 0, 32, 32));
    auto right2 = Button::create(Button::ButtonType::Custom, Rect(0, 0, 20, 20));
    auto title = View::create(Rect(0, 0, 200, 30));
    item.setLeftBarButtonItem(BarButtonItem::initWithCustomView(left));
    item.setRightBarButtonItems({BarButtonItem::fixedSpace(-16), BarButtonItem::initWithCustomView(right),
                                 BarButtonItem::initWithCustomView(right2)});
    item.setTitleView(title);
    show(false);
    // The y values centre each view in 44 points: 7, 6 and 12 for heights 30, 32 and 20. The left
    // item sits 16 from the edge.
    EXPECT_EQ(left->frame(), Rect(16, 7, 40, 30));
    // The fixed space of -16 puts the first right item on the edge; the next one 8 points inside it.
    EXPECT_EQ(right->frame(), Rect(375 - 32, 6, 32, 32));
    // 375 - 32 - 8 - 20 = 315.
    EXPECT_EQ(right2->frame(), Rect(375 - 32 - 8 - 20, 12, 20, 20));
    // The title view is centred on the whole bar: (375 - 200) / 2 = 87.5.
    EXPECT_EQ(title->frame(), Rect(87.5, 7, 200, 30));
    EXPECT_FALSE(bar->backButtonFrame()) << "a left item replaces the back button";
}

TEST_F(NavigationBarTest, ATitleIsCentredBetweenItemsThatCrowdIt) {
    item.setTitle("商品详情");
    show(true);
    auto back = bar->backButtonFrame();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x(), 8);
    const Rect centred = bar->titleFrame();
    EXPECT_DOUBLE_EQ(centred.midX(), 187.5);
    // 68 = 4 × 17.
    EXPECT_EQ(centred.width(), 68) << "four characters of the bold 17-point title";

    item.setRightBarButtonItem(
        BarButtonItem::initWithTitle("这是一个很长很长的按钮标题", BarButtonItem::Style::Plain, nullptr));
    bar->layoutIfNeeded();
    const auto placed = bar->itemPlacements();
    ASSERT_EQ(placed.size(), 1u);
    // Without a fixed space, a title item keeps 16 points from the right edge.
    EXPECT_EQ(placed[0].frame.maxX(), 375 - 16);
    const Rect crowded = bar->titleFrame();
    // The long button title would overlap a centred title, so the title is squeezed between the
    // back button's right edge and the item's left edge.
    EXPECT_LE(crowded.maxX(), placed[0].frame.x());
    EXPECT_GE(crowded.x(), back->maxX());
}

TEST_F(NavigationBarTest, ABackTitleMovedOutOfSightTakesNoRoom) {
    show(true, "收货地址");
    const double withTitle = bar->backButtonFrame()->width();
    BarButtonItem::appearance().backButtonTitlePositionAdjustment = Point{0, -60};
    // The width is read again without a new layoutIfNeeded, so the appearance change shows in
    // backButtonFrame as soon as it is asked. Moved 60 points up, the title no longer counts,
    // leaving the arrow's 25.
    const double arrowOnly = bar->backButtonFrame()->width();
    EXPECT_LT(arrowOnly, withTitle);
    EXPECT_EQ(arrowOnly, 25);
    item.setHidesBackButton(true);
    EXPECT_FALSE(bar->backButtonFrame());
}

}  // namespace
}  // namespace platform::ui
