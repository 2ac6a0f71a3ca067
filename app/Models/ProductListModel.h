#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// A goods entry of the promotion page's shop blocks, the flash-sale list and the nearby goods search.
/// Unlike `GoodsModel`, its prices are text. Every field is filled from the reply key of its own name.
class ProductListModel {
  public:
    using Text = std::optional<std::string>;

    Text imgUrl;
    Text price;
    Text productId;
    Text productName;
    Text stock;
    Text limitBuyNum;
    /// Goods label ("type", "typeName"); null when the reply has none.
    nlohmann::json tag;
    Text marketPrice;
    Text showBuyState;
    Text showBuyStateName;

    static const platform::foundation::KeyValueTable<ProductListModel>& keyValueTable();
};

}  // namespace vomo
