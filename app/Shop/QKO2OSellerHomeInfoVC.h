#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The shop information page until its own screen is built: a plain page that keeps its shop.
class QKO2OSellerHomeInfoVC : public TabPlaceholderVC {
  public:
    QKO2OSellerHomeInfoVC() : TabPlaceholderVC("门店信息") {}

    std::string outletId;
};

}  // namespace vomo
