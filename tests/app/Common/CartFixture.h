#pragma once

#include <memory>
#include <string>

#include "app/Cart/CartScreens.h"
#include "app/Checkout/CheckoutScreens.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Location/LocationPickerFiles.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/ShopScreens.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/app/Common/AppScreenFixture.h"

namespace vomo::test {

using FakeCartSignIn = StandInSignIn;

/// A fresh phone for the cart and checkout screens (see `AppScreenFixture`) with the cart's, the shops'
/// and the pickers' interface files, and a tab bar whose second tab is the cart tab of "Third".
class CartFixture : public AppScreenFixture {
  protected:
    static constexpr const char* kCartPath = "/dezi/cart2/myAllcart.ihtml";
    static constexpr const char* kUserInfoPath = "/dezi/member/getmemberdetailinfo.ihtml";

    void registerInterfaceFiles() override {
        CartScreens::registerInterfaceFiles();
        CheckoutScreens::registerInterfaceFiles();
        ShopScreens::registerInterfaceFiles();
        LocationPickerFiles::registerAll();
    }

    /// A tab bar of a plain home tab and the cart tab, in the key window, showing the home tab.
    void showTabs() {
        tabs = std::make_shared<platform::ui::TabBarController>();
        auto cartTab =
            platform::ui::Storyboard::storyboardWithName("Third")->instantiateInitialViewController();
        tabs->setViewControllers(
            {std::make_shared<BWCustomNavigationController>(std::make_shared<platform::ui::ViewController>()),
             cartTab});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }

    static std::string jsonp(const std::string& json) { return "0(" + json + ")"; }

    static void cacheLocation(const LocationModel& location) {
        AppCacheManager::cacheUserLocationModelTofile(location);
    }
};

}  // namespace vomo::test
