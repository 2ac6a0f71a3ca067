#pragma once

namespace vomo {

/// Registers the promotion screens and view files (the coupon detail card, "O2ONearbyCouponsAlertView").
/// Safe to call more than once.
class PromotionScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
