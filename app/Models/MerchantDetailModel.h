#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One opening period of a shop, as text ("08:00", "22:00"); the element of `MerchantModel::businessTimes`
/// and of the shop information cell's list.
class MerchantDetailModel {
  public:
    std::optional<std::string> timeStart;
    std::optional<std::string> timeOver;

    static const platform::foundation::KeyValueTable<MerchantDetailModel>& keyValueTable();

    bool operator==(const MerchantDetailModel&) const = default;
};

}  // namespace vomo
