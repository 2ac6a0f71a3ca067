/*
 * Registers the interface file "Third" with a factory for its first screen: each run of the
 * factory makes a new cart inside a BWCustomNavigationController whose tab bar item carries the
 * cart's title.
 */
#include "app/Cart/CartScreens.h"

#include <memory>

#include "app/Cart/ShoppingCart.h"
#include "app/Common/BWCustomNavigationController.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void CartScreens::registerInterfaceFiles() {
    auto third = Storyboard::registerStoryboard("Third");
    third->setInitialViewController([](Storyboard&) {
        auto navigation = std::make_shared<BWCustomNavigationController>(std::make_shared<ShoppingCart>());
        navigation->tabBarItem().title = "购物车";
        return navigation;
    });
}

}  // namespace vomo
