#pragma once

#include <string>
#include <utility>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// A shop's limited-purchase goods until their own screen is built: a plain page that keeps its shop.
class NearbyShopGoodsVC : public TabPlaceholderVC {
  public:
    NearbyShopGoodsVC() : TabPlaceholderVC("门店限购") {}

    std::string shopId;

    void setShopId(std::string value) { shopId = std::move(value); }
};

}  // namespace vomo
