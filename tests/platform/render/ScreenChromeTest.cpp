/*
 * Checks what ScreenChrome reports about the system chrome drawn over the app: the tab bar's frame
 * and which tab a point falls on, a shown alert's button boxes and which button a point hits, and
 * the keyboard's frame with the editing field's accessory view. Each test builds controllers or
 * views on the fixture's window, then asks ScreenChrome's static queries. Those queries answer
 * nothing when the chrome is absent, so every test checks both states.
 */
#include "platform/render/ScreenChrome.h"

#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/platform/render/RenderTest.h"

namespace platform::render {
namespace {

class ScreenChromeTest : public RenderTest {};

TEST_F(ScreenChromeTest, TheTabBarsTabsShareItsWidthWhileATabShowsItsFirstScreen) {
    // With no tab controller as root there is no bar to report.
    EXPECT_FALSE(ScreenChrome::tabBarFrame()) << "no tab bar at the root";
    auto tabs = std::make_shared<ui::TabBarController>();
    std::vector<std::shared_ptr<ui::ViewController>> stacks;
    for (int i = 0; i < 4; ++i)
        stacks.push_back(std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()));
    tabs->setViewControllers(stacks);
    window->setRootViewController(tabs);
    ASSERT_TRUE(ScreenChrome::tabBarFrame());
    // The bar is 49 points high across the bottom of the 375 × 667 screen, so its top is 667 − 49
    // = 618.
    EXPECT_EQ(*ScreenChrome::tabBarFrame(), ui::Rect(0, 618, 375, 49));
    // Four tabs share 375 points at 93.75 each: x 10 is tab 0, x 200 gives 200 / 93.75 ≈ 2.1 so
    // tab 2, and x 374 gives ≈ 3.99 so tab 3.
    EXPECT_EQ(ScreenChrome::tabAt(ui::Point{10, 640}), 0);
    EXPECT_EQ(ScreenChrome::tabAt(ui::Point{200, 640}), 2);
    EXPECT_EQ(ScreenChrome::tabAt(ui::Point{374, 666}), 3);
    // y 600 is above the bar's top at 618, so it hits no tab.
    EXPECT_FALSE(ScreenChrome::tabAt(ui::Point{200, 600}));
    // Pushing onto tab 0's stack leaves that tab off its first screen, which hides the bar.
    static_cast<ui::NavigationController&>(*stacks[0])
        .pushViewController(std::make_shared<ui::ViewController>(), false);
    EXPECT_FALSE(ScreenChrome::tabAt(ui::Point{10, 640})) << "a pushed screen has the whole screen";
}

TEST_F(ScreenChromeTest, AnAlertsButtonsSitSideBySideWhenTwoElseOneUnderAnother) {
    auto two = ui::AlertView::create("提示", "确定删除该地址吗？", {}, "取消", {"确定"});
    two->show();
    // The layout is read after show(), from the alert as it is laid out on screen.
    const auto layout = ScreenChrome::alertLayout(*two);
    ASSERT_EQ(layout.buttons.size(), 2u);
    EXPECT_EQ(layout.buttons[0].y(), layout.buttons[1].y());
    EXPECT_LT(layout.buttons[0].x(), layout.buttons[1].x()) << "cancel on the left";
    // The box is centred on the 375-point-wide screen.
    EXPECT_DOUBLE_EQ(layout.box.midX(), 187.5);
    EXPECT_EQ(ScreenChrome::alertButtonAt(ui::Point{layout.buttons[1].midX(), layout.buttons[1].midY()}), 1);
    EXPECT_EQ(ScreenChrome::alertButtonAt(ui::Point{5, 5}), -1) << "outside the buttons";
    // Tapping the cancel button dismisses the alert, so afterwards even the same point reports no
    // alert rather than −1.
    two->tapButtonAtIndex(0);
    EXPECT_FALSE(ScreenChrome::alertButtonAt(ui::Point{5, 5})) << "no alert up";

    // Three buttons are stacked, and this layout is asked for without show().
    auto three = ui::AlertView::create("检测到新版本", {}, {}, "忽略", {"更新", "以后再说"});
    const auto stacked = ScreenChrome::alertLayout(*three);
    ASSERT_EQ(stacked.buttons.size(), 3u);
    EXPECT_LT(stacked.buttons[1].y(), stacked.buttons[2].y());
    EXPECT_LT(stacked.buttons[2].y(), stacked.buttons[0].y()) << "cancel last";
    EXPECT_LE(stacked.buttons[0].maxY(), stacked.box.maxY());
}

TEST_F(ScreenChromeTest, TheKeyboardAndTheEditingFieldsAccessoryBar) {
    EXPECT_FALSE(ScreenChrome::keyboardFrame());
    // Giving the field a toolbar as its accessory view lets the test check that ScreenChrome
    // reports that same object while the field edits.
    auto field = ui::TextField::create(ui::Rect(20, 100, 200, 40));
    field->inputAccessoryView = ui::Toolbar::create(ui::Rect(0, 0, 375, 44));
    screen().addSubview(field);
    field->tap();
    ASSERT_TRUE(ScreenChrome::keyboardFrame());
    // The keyboard is 216 points high, flush with the bottom of the screen: 667 − 216 = 451.
    EXPECT_EQ(*ScreenChrome::keyboardFrame(), ui::Rect(0, 667 - 216, 375, 216));
    EXPECT_EQ(ScreenChrome::inputAccessoryView(), field->inputAccessoryView.get());
    // Once the field stops editing, no accessory view is reported.
    field->resignFirstResponder();
    EXPECT_EQ(ScreenChrome::inputAccessoryView(), nullptr);
}

}  // namespace
}  // namespace platform::render
