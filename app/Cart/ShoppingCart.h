#pragma once

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The cart tab's root until the cart screen is built: a plain page titled as the tab.
class ShoppingCart : public TabPlaceholderVC {
  public:
    ShoppingCart() : TabPlaceholderVC("购物车") {}
};

}  // namespace vomo
