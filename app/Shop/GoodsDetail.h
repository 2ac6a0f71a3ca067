#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The goods detail until its own screen is built: a plain page that keeps what its opener gave it.
class GoodsDetail : public TabPlaceholderVC {
  public:
    GoodsDetail() : TabPlaceholderVC("商品详情") {}

    std::string commoSkuNo;
    long pushFromWhere = 0;
};

}  // namespace vomo
