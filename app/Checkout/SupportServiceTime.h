#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Checkout/ServiceTimeItem.h"
#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One service date a pending order of a life-service shop offers ("supportServiceTime"."data"), with its
/// time slots.
class SupportServiceTime {
  public:
    /// The date value sent with the order.
    std::optional<std::string> serviceDate;
    std::optional<std::string> serviceDateText;
    /// The group's "title", copied into every record of the group.
    std::optional<std::string> title;
    /// The record's own index in the order's date list, set when the list is built.
    std::int64_t selectInt = 0;
    /// The date's slots, in reply order; empty when the reply gives none.
    std::vector<std::shared_ptr<ServiceTimeItem>> serviceTimeItemArr;
    bool serviceDateBool = false;

    static const platform::foundation::KeyValueTable<SupportServiceTime>& keyValueTable();
};

}  // namespace vomo
