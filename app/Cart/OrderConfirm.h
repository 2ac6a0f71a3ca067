#pragma once

#include <memory>
#include <utility>

#include "app/App/TabPlaceholderVC.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"

namespace vomo {

/// The order confirmation until its own screen is built: a plain page that keeps what its opener gave it.
class OrderConfirm : public TabPlaceholderVC {
  public:
    OrderConfirm() : TabPlaceholderVC("订单结算") {}

    std::shared_ptr<MerchantModel> merchantModel;
    std::shared_ptr<LocationModel> locationModel;

    void setMerchantModel(std::shared_ptr<MerchantModel> model) { merchantModel = std::move(model); }
    void setLocationModel(std::shared_ptr<LocationModel> model) { locationModel = std::move(model); }
};

}  // namespace vomo
