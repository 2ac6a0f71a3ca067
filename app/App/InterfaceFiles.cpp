/*
 * Registers the app's interface files with the UI core's storyboard registry. "Main" yields an
 * empty tab bar controller, while "First" and "Second" each yield a navigation stack holding the
 * home and nearby screens. The other subsystems then add their own screens. Only recipes are
 * stored here; each controller is built later, when its storyboard is instantiated.
 */
#include "app/App/InterfaceFiles.h"

#include <functional>
#include <memory>
#include <string>

#include "app/Account/AccountScreens.h"
#include "app/Account/MyCentreScreens.h"
#include "app/Cart/CartScreens.h"
#include "app/Checkout/CheckoutScreens.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Home/HomeScreens.h"
#include "app/Home/IndexVC.h"
#include "app/Location/AddressScreens.h"
#include "app/Location/LocationPickerFiles.h"
#include "app/Order/OrderScreens.h"
#include "app/Promotion/PromotionScreens.h"
#include "app/Shop/NearbyVC.h"
#include "app/Shop/ShopScreens.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"

namespace vomo {

using platform::ui::Storyboard;

namespace {

// A tab root is a navigation stack.
void registerTabRoot(const std::string& file, const std::string& title,
                     std::function<std::shared_ptr<platform::ui::ViewController>()> makeRoot) {
    auto storyboard = Storyboard::registerStoryboard(file);
    // The title and the root factory are captured by value, so every instantiation builds a fresh
    // root inside a fresh stack.
    storyboard->setInitialViewController([title, makeRoot](Storyboard&) {
        auto navigation = std::make_shared<BWCustomNavigationController>(makeRoot());
        // The tab title is set on the navigation stack, not on the root screen, because the stack
        // is what the tab bar holds.
        navigation->tabBarItem().title = title;
        return navigation;
    });
}

}  // namespace

void InterfaceFiles::registerAll() {
    Storyboard::registerStoryboard("Main")->setInitialViewController(
        [](Storyboard&) { return std::make_shared<platform::ui::TabBarController>(); });
    registerTabRoot("First", "首页", [] { return std::make_shared<IndexVC>(); });
    registerTabRoot("Second", "附近", [] { return std::make_shared<NearbyVC>(); });
    // The files and the tab roots are registered first; each subsystem below then adds its screens
    // and segues to them.
    AccountScreens::registerScreens();
    AddressScreens::registerInterfaceFiles();
    LocationPickerFiles::registerAll();
    MyCentreScreens::registerInterfaceFiles();
    HomeScreens::registerInterfaceFiles();
    ShopScreens::registerInterfaceFiles();
    CartScreens::registerInterfaceFiles();
    CheckoutScreens::registerInterfaceFiles();
    OrderScreens::registerInterfaceFiles();
    PromotionScreens::registerInterfaceFiles();
}

}  // namespace vomo
