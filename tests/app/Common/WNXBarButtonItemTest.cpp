/*
 * Tests four bar button factories that each wrap a custom Button and hook the given action to its
 * tap. Image factories set a normal-state background image: 20 square, 35 square, or the given
 * width and height. The title factory makes a 40 square button with the given title and colour.
 */
#include "app/Common/WNXBarButtonItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::Rect;
using vomo::WNXBarButtonItem;

TEST(WNXBarButtonItemTest, EachFactoryMakesAButtonOfItsSizeThatRunsTheAction) {
    int taps = 0;
    // One shared counter is used for every item, so after the i-th tap it must read i + 1, showing
    // each button runs the action exactly once.
    auto action = [&taps] { ++taps; };
    struct Case {
        std::shared_ptr<BarButtonItem> item;
        Rect frame;
        bool image;
    };
    const std::vector<Case> cases = {
        {WNXBarButtonItem::initWithNormalImage("back", action), Rect(0, 0, 20, 20), true},
        {WNXBarButtonItem::initWithNormalImageBig("back", action), Rect(0, 0, 35, 35), true},
        {WNXBarButtonItem::initWithNormalImageTargetActionWidth("back", action, 44, 30), Rect(0, 0, 44, 30),
         true},
        {WNXBarButtonItem::initWithTitle("编辑", platform::ui::Color::redColor(), action), Rect(0, 0, 40, 40),
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The item's custom view must be a Button; anything else fails the case before any tap.
        auto* button = dynamic_cast<Button*>(cases[i].item->customView().get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->frame(), cases[i].frame);
        if (cases[i].image) {
            EXPECT_EQ(button->backgroundImageForState(Button::Normal)->name(), "back");
        } else {
            EXPECT_EQ(button->currentTitle(), "编辑");
            EXPECT_EQ(button->currentTitleColor(), platform::ui::Color::redColor());
        }
        button->tap();
        EXPECT_EQ(taps, static_cast<int>(i) + 1);
    }
}

}  // namespace
