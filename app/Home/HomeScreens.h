#pragma once

namespace vomo {

/// Adds the home page subsystem's screens to the interface files: "First"/"HomeBannerItemWebVC" (the web
/// page screen), "IndexActivityVC", "LifeServiceChnanelVC" and "IndexChannelVC", and the home page's and the
/// life-service channel's segues to the screens their items open (each made by its identifier in "First",
/// whichever subsystem registers it). Called by `InterfaceFiles::registerAll`, after the "First" tab root is
/// registered.
class HomeScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
