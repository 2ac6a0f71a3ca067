#pragma once

namespace vomo {

/// Adds the home page subsystem's screens to the interface files: "First"/"HomeBannerItemWebVC" (the web
/// page screen), "IndexActivityVC" and "LifeServiceChnanelVC", and the home page's segues to the screens its
/// items open (each made by its identifier in "First", whichever subsystem registers it). Called by
/// `InterfaceFiles::registerAll`, after the "First" tab root is registered.
class HomeScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
