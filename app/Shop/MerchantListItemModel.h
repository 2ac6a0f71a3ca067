#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One group of a shop home list: a floor (`floorTitle` and its goods) or a promotion group (`type`,
/// `words`, `typeName` and its goods). The goods stay the reply's dictionaries; the shop home maps them.
class MerchantListItemModel {
  public:
    using Text = std::optional<std::string>;

    /// The promotion type of a promotion group (2 limited purchase, 3 full reduction).
    std::optional<long> type;
    Text name;
    nlohmann::json colData;
    Text floorTitle;
    /// The goods of the group, the reply's list of dictionaries as it is (null when absent).
    nlohmann::json productList;
    Text shopId;
    Text words;
    Text typeName;

    /// "id" and "description" would fill `Mid` and `desc`; this record has neither, so they fill nothing.
    static std::map<std::string, std::string> replacedKeyFromPropertyName();
    static const platform::foundation::KeyValueTable<MerchantListItemModel>& keyValueTable();
};

}  // namespace vomo
