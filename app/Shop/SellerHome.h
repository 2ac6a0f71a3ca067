#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/App/TabPlaceholderVC.h"
#include "app/Models/MerchantModel.h"

namespace vomo {

/// The shop home until its own screen is built: a plain page that keeps what its opener gave it.
class SellerHome : public TabPlaceholderVC {
  public:
    SellerHome() : TabPlaceholderVC("门店首页") {}

    std::string outletId;
    std::shared_ptr<MerchantModel> merchantBasicInfoModel;

    void setMerchantBasicInfoModel(std::shared_ptr<MerchantModel> model) {
        merchantBasicInfoModel = std::move(model);
    }
};

}  // namespace vomo
