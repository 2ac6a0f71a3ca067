#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One time slot of a service date ("serviceTimeItem" of a date).
class ServiceTimeItem {
  public:
    std::optional<std::string> serviceEndTime;
    std::optional<std::string> serviceStartTime;
    /// Shown, compared and sent with the order.
    std::optional<std::string> serviceTimeText;
    bool timeItemBool = false;

    static const platform::foundation::KeyValueTable<ServiceTimeItem>& keyValueTable();
};

}  // namespace vomo
