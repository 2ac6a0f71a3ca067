/*
 * Checks how PayStateTableVC::dismissMyVC trims the navigation stack it is handed through mNav.
 * Each case builds a stack of plain screens, shows it in the fixture's window and lets the loop
 * settle. It then closes a page that is not itself on the stack and compares the screens left. By
 * the cases, indexes 2 and 3 are dropped where they exist and the others stay in order: 3 screens
 * keep {0, 1}, 6 keep {0, 1, 4, 5}.
 */
#include "app/Checkout/PayStateTableVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Common/CartFixture.h"

namespace {

using platform::ui::ViewController;

class PayStateTableVCTest : public vomo::test::CartFixture {};

TEST_F(PayStateTableVCTest, ClosingTidiesTheStackItWasGiven) {
    struct Case {
        std::size_t screens;
        std::vector<std::size_t> kept;  // indexes of the screens left
    };
    const std::vector<Case> cases = {{3, {0, 1}}, {4, {0, 1}}, {6, {0, 1, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screens);
        std::vector<std::shared_ptr<ViewController>> screens;
        for (std::size_t i = 0; i < c.screens; ++i) {
            screens.push_back(std::make_shared<ViewController>());
        }
        auto stack = std::make_shared<vomo::BWCustomNavigationController>(screens.front());
        stack->setViewControllers(screens, false);
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        // Lets the stack finish showing before the page closes, so the dismissal acts on a settled
        // stack.
        loop().runUntilIdle();
        auto page = std::make_shared<vomo::PayStateTableVC>();
        page->mNav = stack;
        page->dismissMyVC();
        loop().runUntilIdle();
        std::vector<std::shared_ptr<ViewController>> expected;
        for (auto index : c.kept) {
            expected.push_back(screens[index]);
        }
        EXPECT_EQ(stack->viewControllers(), expected);
    }
}

}  // namespace
