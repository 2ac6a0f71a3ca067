#pragma once

namespace vomo {

/// Registers the cart, checkout and payment screens in the interface file "Third". Safe to call more than
/// once.
class CartScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
