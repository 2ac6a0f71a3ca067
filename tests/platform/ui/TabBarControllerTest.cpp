/*
 * Checks a tab bar controller's selection, badges and parenting of its children, and how a tap on
 * a tab differs from selecting it in code. tab() makes a plain controller titled through its
 * tabBarItem. describeTabs lists the titles in order, with the selected one in brackets. The last
 * test runs each case on fresh controllers and finishes pending transitions before reading stack
 * depths.
 */
#include "platform/ui/TabBarController.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/NavigationController.h"

namespace platform::ui {
namespace {

// A bare controller whose only setting is its tab title.
std::shared_ptr<ViewController> tab(const char* title) {
    auto c = std::make_shared<ViewController>();
    c->tabBarItem().title = title;
    return c;
}

TEST(TabBarControllerTest, ShowsItsTabsWithTheSelectionAndBadges) {
    TabBarController tabs;
    auto home = tab("首页");
    auto cart = tab("购物车");
    tabs.setViewControllers({home, cart, tab("发现"), tab("我的")});
    // The first controller is selected by default.
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(tabs.selectedViewController(), home);

    cart->tabBarItem().setBadgeValue("2");
    tabs.setSelectedViewController(cart.get());
    // The selected tab is bracketed, and a badge follows its title in parentheses.
    EXPECT_EQ(tabs.describeTabs(), "首页 | [购物车 (2)] | 发现 | 我的");
    cart->tabBarItem().setBadgeValue(std::nullopt);
    EXPECT_EQ(tabs.describeTabs(), "首页 | [购物车] | 发现 | 我的");
}

TEST(TabBarControllerTest, ReplacingTheTabsKeepsAValidSelection) {
    TabBarController tabs;
    auto a = tab("a");
    auto b = tab("b");
    tabs.setViewControllers({a, b, tab("c")});
    tabs.setSelectedIndex(2);
    // Index 2 no longer exists after shrinking to two tabs, so the selection falls back to 0
    // rather than to the last tab.
    tabs.setViewControllers({a, b});
    EXPECT_EQ(tabs.selectedIndex(), 0);
    tabs.setSelectedIndex(1);
    // The selection is kept by index: 1 stays selected although it now holds a.
    tabs.setViewControllers({b, a});
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(a->parentViewController(), &tabs);
    // An empty list selects -1, returns no controller and unparents the removed children.
    tabs.setViewControllers({});
    EXPECT_EQ(tabs.selectedIndex(), -1);
    EXPECT_EQ(tabs.selectedViewController(), nullptr);
    EXPECT_EQ(a->parentViewController(), nullptr);
}

TEST(TabBarControllerTest, ATapOnTheSelectedTabPopsItsStackToTheRootAndTheProgramsSelectionDoesNot) {
    // Each case starts on tab 0 with a screen pushed onto both tabs' stacks.
    struct Case {
        const char* what;
        // Returns whether the calls were accepted.
        std::function<bool(TabBarController&)> act;
        long selected;
        // The expected stack depths after the act; both stacks start at 2.
        std::size_t firstDepth;
        std::size_t secondDepth;
    };
    const Case cases[] = {
        {"a tap on the selected tab", [](TabBarController& t) { return t.tapTabAtIndex(0); }, 0, 1, 2},
        {"a tap on another tab keeps every stack", [](TabBarController& t) { return t.tapTabAtIndex(1); }, 1,
         2, 2},
        {"a second tap on that tab",
         [](TabBarController& t) { return t.tapTabAtIndex(1) && t.tapTabAtIndex(1); }, 1, 2, 1},
        {"the program selecting the selected tab",
         [](TabBarController& t) {
             // Selecting the already selected tab from code pops nothing.
             t.setSelectedIndex(0);
             return true;
         },
         0, 2, 2},
        {"no tab there", [](TabBarController& t) { return !t.tapTabAtIndex(2) && !t.tapTabAtIndex(-1); }, 0,
         2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TabBarController tabs;
        auto first = std::make_shared<NavigationController>(tab("首页"));
        auto second = std::make_shared<NavigationController>(tab("我的"));
        tabs.setViewControllers({first, second});
        // Both stacks are pushed to depth 2 after the tabs are set.
        first->pushViewController(std::make_shared<ViewController>(), false);
        second->pushViewController(std::make_shared<ViewController>(), false);
        EXPECT_TRUE(c.act(tabs));
        // Pops started by a tap complete before the depths are read.
        ViewController::finishPendingTransitions();
        EXPECT_EQ(tabs.selectedIndex(), c.selected);
        EXPECT_EQ(first->viewControllers().size(), c.firstDepth);
        EXPECT_EQ(second->viewControllers().size(), c.secondDepth);
    }
}

}  // namespace
}  // namespace platform::ui
