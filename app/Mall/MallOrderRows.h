#pragma once

#include <vector>

#include "app/Mall/MallRequestRow.h"

namespace vomo {

/// The rows of a committed mall order: read for payment and submitted to a pay channel; the member's order
/// list, detail, cancel, delete, receipt and logistics; the after-sales application and the feedback form.
class MallOrderRows {
  public:
    static void append(std::vector<MallRequestRow>& rows);
};

}  // namespace vomo
