#include "app/App/InterfaceFiles.h"

#include <memory>
#include <string>

#include "app/Account/AccountScreens.h"
#include "app/Account/MyCentreScreens.h"
#include "app/App/TabPlaceholderVC.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Location/AddressScreens.h"
#include "app/Location/LocationPickerFiles.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"

namespace vomo {

using platform::ui::Storyboard;

namespace {

// A tab root is a navigation stack; a tab whose own screen is still to come shows a plain screen.
void registerTabRoot(const std::string& file, const std::string& title) {
    auto storyboard = Storyboard::registerStoryboard(file);
    storyboard->setInitialViewController([title](Storyboard&) {
        auto root = std::make_shared<TabPlaceholderVC>(title);
        auto navigation = std::make_shared<BWCustomNavigationController>(root);
        navigation->tabBarItem().title = title;
        return navigation;
    });
}

}  // namespace

void InterfaceFiles::registerAll() {
    Storyboard::registerStoryboard("Main")->setInitialViewController(
        [](Storyboard&) { return std::make_shared<platform::ui::TabBarController>(); });
    registerTabRoot("First", "首页");
    registerTabRoot("Third", "购物车");
    registerTabRoot("Second", "附近");
    AccountScreens::registerScreens();
    AddressScreens::registerInterfaceFiles();
    LocationPickerFiles::registerAll();
    MyCentreScreens::registerInterfaceFiles();
}

}  // namespace vomo
