#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace vomo {

/// Told the order options the shopper confirmed on the payment, delivery and service-time picker.
class SelectPaymentAndDistributionDelegate {
  public:
    virtual ~SelectPaymentAndDistributionDelegate() = default;
    /// `dic` is the options dictionary the picker was given, as it edited it.
    virtual void selectPaymentAndDistributionCellClick(const std::shared_ptr<nlohmann::json>& dic) = 0;
};

}  // namespace vomo
