#include "app/Common/CartTabJump.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

namespace vomo {

namespace ui = platform::ui;

bool CartTabJump::stackStartsWithCart(const ui::ViewController& from) {
    auto* navigation = from.navigationController();
    if (navigation == nullptr || navigation->viewControllers().empty()) {
        return false;
    }
    // By registered name: the cart is a feature of its own, which this shared layer does not include.
    return navigation->viewControllers().front()->className() == "ShoppingCart";
}

void CartTabJump::openCart(ui::ViewController& from) {
    if (stackStartsWithCart(from)) {
        from.navigationController()->popToRootViewControllerAnimated(true);
        return;
    }
    showTab(from, kCartTab);
}

void CartTabJump::showTab(ui::ViewController& from, long index) {
    // Cutting the stack releases `from` from its navigation controller: keep it alive until the end.
    auto keep = from.shared_from_this();
    auto* navigation = from.navigationController();
    if (auto* tabs = from.tabBarController()) {
        tabs->setSelectedIndex(index);
    }
    if (navigation != nullptr && !navigation->viewControllers().empty()) {
        navigation->popToRootViewControllerAnimated(false);
    }
}

}  // namespace vomo
