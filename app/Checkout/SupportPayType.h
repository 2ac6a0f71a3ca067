#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One pay type a pending order offers ("supportPayType"."data" of the order reply).
class SupportPayType {
  public:
    std::optional<std::string> payText;
    /// The pay-type code, sent with the order and matched against the delivery types' code lists.
    std::optional<std::string> payType;
    /// The group's "title", copied into every record of the group.
    std::optional<std::string> title;
    bool payTypeBool = false;

    static const platform::foundation::KeyValueTable<SupportPayType>& keyValueTable();
};

}  // namespace vomo
