#pragma once

namespace vomo {

/// Adds the home page subsystem's screens to the interface files: "First"/"HomeBannerItemWebVC", the web
/// page screen. Called by `InterfaceFiles::registerAll`, after the "First" tab root is registered.
class HomeScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
