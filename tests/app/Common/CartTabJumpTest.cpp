/*
 * Checks CartTabJump, which is called from a screen inside a tab's navigation stack. When that
 * stack's root is a ShoppingCart, openCart pops back to the root and stays on the current tab.
 * Otherwise it selects the cart tab and pops the calling stack to its root. stackStartsWithCart
 * reports which of the two cases applies, and it is false for a screen that is in no stack.
 */
#include "app/Common/CartTabJump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace {

namespace ui = platform::ui;
using vomo::CartTabJump;

// Known to the jump by its class name only, as the real cart is.
class ShoppingCart : public ui::ViewController {};
class OtherRoot : public ui::ViewController {};
class GoodsScreen : public ui::ViewController {};

// Holds the window, the tab bar and both stacks so the tests can inspect them after the jump.
class CartTabJumpTest : public vomo::test::LoopTest {
  protected:
    // Tab 0 holds `root` with a goods screen over it; tab 1 is the cart's own stack.
    std::shared_ptr<GoodsScreen> goodsOver(std::shared_ptr<ui::ViewController> root) {
        firstStack = std::make_shared<ui::NavigationController>(root);
        auto goods = std::make_shared<GoodsScreen>();
        firstStack->pushViewController(goods, false);
        cartStack = std::make_shared<ui::NavigationController>(std::make_shared<ShoppingCart>());
        tabs->setViewControllers({firstStack, cartStack});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
        return goods;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<ui::TabBarController> tabs = std::make_shared<ui::TabBarController>();
    std::shared_ptr<ui::NavigationController> firstStack;
    std::shared_ptr<ui::NavigationController> cartStack;
};

// The goods screen's own stack is rooted at the cart, so the jump only pops back to it and the
// selected tab stays 0.
TEST_F(CartTabJumpTest, OverTheCartItPopsBackAndStaysOnTheTab) {
    auto goods = goodsOver(std::make_shared<ShoppingCart>());
    EXPECT_TRUE(CartTabJump::stackStartsWithCart(*goods));
    CartTabJump::openCart(*goods);
    loop().runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(firstStack->viewControllers().size(), 1U);
}

TEST_F(CartTabJumpTest, ElsewhereItSelectsTheCartTabAndLeavesItsStackAtTheRoot) {
    auto goods = goodsOver(std::make_shared<OtherRoot>());
    EXPECT_FALSE(CartTabJump::stackStartsWithCart(*goods));
    // The weak pointer shows whether the goods screen is freed once the jump pops it off its
    // stack.
    std::weak_ptr<GoodsScreen> watched = goods;
    auto* raw = goods.get();
    goods.reset();  // the stack is the only owner, as on screen
    CartTabJump::openCart(*raw);
    loop().runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), CartTabJump::kCartTab);
    ASSERT_EQ(firstStack->viewControllers().size(), 1U);
    // The popped stack keeps only its root, which is the OtherRoot it started with.
    EXPECT_NE(dynamic_cast<OtherRoot*>(firstStack->viewControllers().front().get()), nullptr);
    EXPECT_TRUE(watched.expired());
}

TEST_F(CartTabJumpTest, AScreenOutsideAnyStackIsNotOverTheCart) {
    // A screen built on the stack, with no navigation controller above it.
    GoodsScreen alone;
    EXPECT_FALSE(CartTabJump::stackStartsWithCart(alone));
}

}  // namespace
