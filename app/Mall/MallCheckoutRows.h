#pragma once

#include <vector>

#include "app/Mall/MallRequestRow.h"

namespace vomo {

/// The rows of the mall checkout: buy now, confirm, the order's invoice, address, delivery and pay channel,
/// and the commit; then the member's coupons and the coupons and promotions of an order.
class MallCheckoutRows {
  public:
    static void append(std::vector<MallRequestRow>& rows);
};

}  // namespace vomo
