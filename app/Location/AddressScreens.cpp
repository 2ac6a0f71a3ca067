/*
 * Registers the delivery-address screens and the segues between them in the interface file
 * "First". Each factory builds a fresh controller every time it is asked, and the list and form
 * factories are shared by the scene entries and the segues that push them.
 */
#include "app/Location/AddressScreens.h"

#include <memory>

#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerVC.h"
#include "app/Location/SelectAddressByMap.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void AddressScreens::registerInterfaceFiles() {
    auto first = Storyboard::registerStoryboard("First");
    const Storyboard::Factory list = [](Storyboard&) { return std::make_shared<AddressManagerVC>(); };
    const Storyboard::Factory form = [](Storyboard&) { return std::make_shared<AddNewAddressVC>(); };
    first->registerViewController("AddressManagerVC", list);
    first->registerViewController("AddNewAddressVC", form);
    // The last argument limits this segue to scenes opened from "AddressManagerVC", so only the
    // list can push the form under this name. The map segue below is limited to "AddNewAddressVC"
    // in the same way.
    first->registerSegue("pushtonewaddrfromaddrmanager", Storyboard::SegueKind::Push, form,
                         "AddressManagerVC");
    first->registerSegue(
        "pushtolocationaddrbymap", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SelectAddressByMap>(); }, "AddNewAddressVC");
    // Common to the file, so that a picker registering its own segue of these names takes precedence.
    first->registerSegue("pushtomanageraddr", Storyboard::SegueKind::Push, list);
    first->registerSegue("pushtonewaddr", Storyboard::SegueKind::Push, form);
}

}  // namespace vomo
