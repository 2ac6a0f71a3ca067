#pragma once

#include <memory>
#include <string>

#include "app/App/TabPlaceholderVC.h"
#include "app/Models/MerchantModel.h"

namespace vomo {

/// The shop goods list until its own screen is built: a plain page that keeps what its opener gave it.
class SellerGoodsListVC : public TabPlaceholderVC {
  public:
    SellerGoodsListVC() : TabPlaceholderVC("商品列表") {}

    std::string outletId;
    std::string queryKeyWord;
    std::string cateNo;
    std::shared_ptr<MerchantModel> merchantModel;
    long handelRequestGoodsType = 0;
};

}  // namespace vomo
