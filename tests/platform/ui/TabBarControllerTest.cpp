#include "platform/ui/TabBarController.h"

#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"

namespace platform::ui {
namespace {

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
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(tabs.selectedViewController(), home);

    cart->tabBarItem().setBadgeValue("2");
    tabs.setSelectedViewController(cart.get());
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
    tabs.setViewControllers({a, b});
    EXPECT_EQ(tabs.selectedIndex(), 0);
    tabs.setSelectedIndex(1);
    tabs.setViewControllers({b, a});
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(a->parentViewController(), &tabs);
    tabs.setViewControllers({});
    EXPECT_EQ(tabs.selectedIndex(), -1);
    EXPECT_EQ(tabs.selectedViewController(), nullptr);
    EXPECT_EQ(a->parentViewController(), nullptr);
}

}  // namespace
}  // namespace platform::ui
