/*
 * Registers the identifier "signinvcNav" under the "Fourth" interface file; its factory wraps a
 * new SignInVC in a custom navigation controller each time it runs.
 */
#include "app/Account/AccountScreens.h"

#include <memory>

#include "app/Account/SignInVC.h"
#include "app/Common/BWCustomNavigationController.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

void AccountScreens::registerScreens() {
    auto fourth = platform::ui::Storyboard::registerStoryboard("Fourth");
    fourth->registerViewController("signinvcNav", [](platform::ui::Storyboard&) {
        return std::make_shared<BWCustomNavigationController>(std::make_shared<SignInVC>());
    });
}

}  // namespace vomo
