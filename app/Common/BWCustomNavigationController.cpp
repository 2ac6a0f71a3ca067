/*
 * Makes the controller its own delegate on load. After each screen is shown, it sets the pop
 * gesture's delegate to the one saved at load for the root screen, or to none for pushed screens.
 */
#include "app/Common/BWCustomNavigationController.h"

namespace vomo {

BWCustomNavigationController::~BWCustomNavigationController() {
    if (delegate == this) {
        delegate = nullptr;
    }
}

void BWCustomNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    if (auto* gesture = interactivePopGestureRecognizer()) {
        // Saved before anything changes it, so the root screen can get it back.
        popDelegate = gesture->delegate;
    }
    delegate = this;
}

void BWCustomNavigationController::didShowViewController(
    platform::ui::NavigationController& navigationController, platform::ui::ViewController& viewController,
    bool /*animated*/) {
    auto* gesture = navigationController.interactivePopGestureRecognizer();
    if (gesture == nullptr) {
        return;
    }
    const auto& stack = navigationController.viewControllers();
    const bool isRoot = !stack.empty() && stack.front().get() == &viewController;
    // With no delegate nothing refuses the swipe on pushed screens; the saved delegate brings back
    // the platform's rule at the root.
    gesture->delegate = isRoot ? popDelegate : nullptr;
}

}  // namespace vomo
