#pragma once

#include <string_view>
#include <vector>

#include "app/Mall/MallRequestRow.h"

namespace vomo {

/// The rows of the mall requests, apart from the local-delivery request table.
class MallRequestTable {
  public:
    /// Every row, in the order the requests are declared.
    static const std::vector<MallRequestRow>& rows();
    /// The row of `method`: its full name ("requestImagePathCompletion:") or the part before the first
    /// colon ("requestImagePathCompletion"); null when there is none.
    static const MallRequestRow* find(std::string_view method);
    /// The row of a method that has one (a missing row is a programming error and aborts).
    static const MallRequestRow& row(std::string_view method);
};

}  // namespace vomo
