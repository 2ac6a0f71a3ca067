#pragma once

namespace vomo {

/// Adds the account screens to the interface files: "Fourth"/"signinvcNav", the login page inside a
/// navigation stack. Called by `InterfaceFiles::registerAll`.
class AccountScreens {
  public:
    static void registerScreens();
};

}  // namespace vomo
