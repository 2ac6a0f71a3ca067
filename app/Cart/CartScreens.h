#pragma once

namespace vomo {

/// Registers the cart in the interface file "Third" (its checkout screens: `CheckoutScreens`). Safe to call
/// more than once.
class CartScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
