#pragma once

namespace vomo {

/// Describes the "my" centre's screens to the interface files: the root of "Fourth" (a navigation stack
/// rooted at `MyMelaVC`), its segues, the customer-service message list ("XnKeFuMessageVC"), the settings
/// page ("MySettingsVC") and the share panel's view file. Safe to call more than once.
class MyCentreScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
