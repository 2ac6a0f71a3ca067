#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One delivery type a pending order of an ordinary shop offers ("supportDeliverType"."data").
class SupportDeliverType {
  public:
    /// The pay-type codes this delivery type allows: one code, or codes joined by "," (`PayTypeCodeList`).
    std::optional<std::string> usePayType;
    std::optional<std::string> deliverType;
    std::optional<std::string> deliverText;
    /// The group's "title", copied into every record of the group.
    std::optional<std::string> title;

    static const platform::foundation::KeyValueTable<SupportDeliverType>& keyValueTable();
};

}  // namespace vomo
