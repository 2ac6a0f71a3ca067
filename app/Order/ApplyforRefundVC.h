#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The refund or return form until its own screen is built: a plain page that keeps what the order detail
/// hands it along "pushtoapplyrefund".
class ApplyforRefundVC : public TabPlaceholderVC {
  public:
    ApplyforRefundVC() : TabPlaceholderVC("申请售后") {}

    /// The whole order-detail reply.
    std::shared_ptr<nlohmann::json> dic;
    /// The order's after-sales reasons ("reasonCode", "reasonText"); null when the reply had none.
    std::shared_ptr<nlohmann::json> afterSaleReasonArr;
    std::optional<std::string> outletName;
};

}  // namespace vomo
