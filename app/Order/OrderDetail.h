#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

class OrderDetailDelegate;

/// The order detail until its own screen is built: a plain page that keeps what the order list gave it.
class OrderDetail : public TabPlaceholderVC {
  public:
    OrderDetail() : TabPlaceholderVC("订单详情") {}

    std::optional<std::string> outletName;
    std::optional<std::string> outletTelephone;
    std::optional<std::string> orderNo;
    long long basicState = 0;
    long long paymentState = 0;
    std::weak_ptr<OrderDetailDelegate> delegate;
};

}  // namespace vomo
