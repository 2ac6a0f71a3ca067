#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// A promotion page's reply ("obj") as a whole: its title, the summary counts and the shops of the page
/// (raw dictionaries, one `ShopListModel` each). Every field is filled from the reply key of its own name;
/// numbers become their text.
class IndexPromotionModel {
  public:
    using Text = std::optional<std::string>;

    Text promotionTitle;
    /// Shops taking part near the location.
    Text total;
    /// Goods taking part.
    Text productNum;
    nlohmann::json shopList;
    Text hasNext;
    Text hasPrevious;
    Text page;
    Text pageNo;
    Text promotionId;

    static const platform::foundation::KeyValueTable<IndexPromotionModel>& keyValueTable();
};

}  // namespace vomo
