#pragma once

namespace vomo {

/// Puts the delivery-address screens into interface file "First": "AddressManagerVC" and
/// "AddNewAddressVC", the list's segue to the form, the form's segue to the map picker, and the segues
/// the current-location picker opens the list and the form by ("pushtomanageraddr", "pushtonewaddr").
class AddressScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
