#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One shop of a promotion's shop list (and of the nearby limited-purchase list): the shop and its goods
/// as the reply gives them. Every field is filled from the reply key of its own name; numbers become
/// their text. The goods stay raw dictionaries, which each screen maps to its own goods record.
class ShopListModel {
  public:
    using Text = std::optional<std::string>;

    Text shopId;
    Text shopName;
    /// Metres from the chosen location.
    Text distance;
    Text latitude;
    Text longitude;
    nlohmann::json productList;

    static const platform::foundation::KeyValueTable<ShopListModel>& keyValueTable();
};

}  // namespace vomo
