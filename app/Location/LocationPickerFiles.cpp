/*
 * Registers the location pickers with the interface files through the storyboard registry. Each
 * registered factory builds a new controller per call. "SwitchAddressNav" wraps a new
 * SwitchAddressVC in a BWCustomNavigationController.
 */
#include "app/Location/LocationPickerFiles.h"

#include <memory>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Location/SelectSavedAddressVC.h"
#include "app/Location/SwitchAddressVC.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void LocationPickerFiles::registerAll() {
    auto first = Storyboard::registerStoryboard("First");
    first->registerViewController("SwitchAddressNav", [](Storyboard&) {
        return std::make_shared<BWCustomNavigationController>(std::make_shared<SwitchAddressVC>());
    });
    first->registerViewController("SelectSavedAddressVC",
                                  [](Storyboard&) { return std::make_shared<SelectSavedAddressVC>(); });
    // The order confirmation may live in the home file or the cart file.
    for (const char* name : {"First", "Third"}) {
        // The same push segue is registered on both "First" and "Third", so either file can open
        // the saved-address picker.
        Storyboard::registerStoryboard(name)->registerSegue(
            "pushtoselectsavedaddressvc", Storyboard::SegueKind::Push,
            [](Storyboard&) { return std::make_shared<SelectSavedAddressVC>(); });
    }
}

}  // namespace vomo
