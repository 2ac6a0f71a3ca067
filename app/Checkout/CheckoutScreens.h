#pragma once

namespace vomo {

/// Registers the checkout screens in the interface file "Third", beside the cart they start from (the
/// confirmation, the payment and delivery picker, commit and its state page, online payment and its
/// result), and the coupon picker for an order in "Fourth". Safe to call more than once.
class CheckoutScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
