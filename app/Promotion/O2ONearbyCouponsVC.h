#pragma once

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The nearby claimable coupons until their own screen is built: a plain page; nothing is set before it
/// is shown.
class O2ONearbyCouponsVC : public TabPlaceholderVC {
  public:
    O2ONearbyCouponsVC() : TabPlaceholderVC("附近优惠券") {}
};

}  // namespace vomo
