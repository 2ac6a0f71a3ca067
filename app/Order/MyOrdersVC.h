#pragma once

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The order list until its own screen is built: a plain page titled as the list.
class MyOrdersVC : public TabPlaceholderVC {
  public:
    MyOrdersVC() : TabPlaceholderVC("我的订单") {}
};

}  // namespace vomo
