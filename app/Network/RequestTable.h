#pragma once

#include <string_view>
#include <vector>

#include "app/Network/RequestRow.h"

namespace vomo {

/// Every request of the local-delivery back end, one declarative row each: its selector, verb, path, data
/// keys in order, markers and log name. `RequestManager` forms its requests from these rows. (The sample
/// back end knows nothing of the app: it routes the same paths by its own table.)
class RequestTable {
  public:
    /// All rows, in the order of the request catalogue.
    static const std::vector<RequestRow>& rows();
    /// The row of `selector` (and `variant`, for the one selector that has several). A selector that is
    /// not in the table is a programming error and aborts with a log line.
    static const RequestRow& row(std::string_view selector, std::string_view variant = {});
};

}  // namespace vomo
