#pragma once

#include <vector>

#include "app/Mall/MallRequestRow.h"

namespace vomo {

/// The rows of the mall address book: the area lists, the member's addresses, and the consignee and
/// pick-up addresses of an order.
class MallAddressRows {
  public:
    static void append(std::vector<MallRequestRow>& rows);
};

}  // namespace vomo
