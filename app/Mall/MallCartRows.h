#pragma once

#include <vector>

#include "app/Mall/MallRequestRow.h"

namespace vomo {

/// The rows of the member's mall cart: view, change a quantity, add and delete.
class MallCartRows {
  public:
    static void append(std::vector<MallRequestRow>& rows);
};

}  // namespace vomo
