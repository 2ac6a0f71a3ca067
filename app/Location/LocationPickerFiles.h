#pragma once

namespace vomo {

/// Describes the two location pickers to the interface files: "First"/"SwitchAddressNav" (a navigation
/// stack rooted at the current-location picker) and the saved-address picker "SelectSavedAddressVC" with
/// the segue "pushtoselectsavedaddressvc". The pickers' segues to the address list and form
/// ("pushtomanageraddr", "pushtonewaddr") are the address screens' own.
class LocationPickerFiles {
  public:
    LocationPickerFiles() = delete;
    static void registerAll();
};

}  // namespace vomo
