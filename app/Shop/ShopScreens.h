#pragma once

namespace vomo {

/// Registers the shop and goods screens in the interface files "First" and "Second". Safe to call more than
/// once.
class ShopScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
