#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One order as the order list gives it (an element of "obj"."rows"): its number, shop, amount and state
/// codes. Each field takes the reply key of its own name; codes are kept as numbers (the back end sends
/// them as numbers or as texts of digits). `OrderStateCodes` reads the codes.
class OrderModel {
  public:
    using Text = std::optional<std::string>;
    using Number = std::optional<double>;

    Text buyerMessage;
    Text priceTotal;
    /// The amount to pay.
    Text feeTotal;
    Text orderNo;
    Text outletName;
    Text outletTelephone;
    Number basicState;
    Number deliveryState;
    Number deliveryType;
    Number paymentState;
    Number paymentType;
    Number obtainState;
    Number lowestConsume;
    Number auditState;

    static const platform::foundation::KeyValueTable<OrderModel>& keyValueTable();
};

}  // namespace vomo
