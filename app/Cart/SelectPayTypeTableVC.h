#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The online payment page until its own screen is built: a plain page that keeps the order it pays.
class SelectPayTypeTableVC : public TabPlaceholderVC {
  public:
    SelectPayTypeTableVC() : TabPlaceholderVC("在线支付") {}

    std::string orderNo;
    /// The amount as the opener formatted it (two decimals).
    std::string price;
};

}  // namespace vomo
