#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Models/GoodsModel.h"
#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// An item of a goods list as the back end declares it: an identifier, a column index and the goods.
/// `Mid` comes from "id", `desc` from "description".
class GoodsListItemModel {
  public:
    using Text = std::optional<std::string>;

    Text desc;
    Text Mid;
    Text indexColumn;
    /// Mapped from the nested goods dictionary; null when the reply has none.
    std::shared_ptr<GoodsModel> deziCommodityVo;

    static std::map<std::string, std::string> replacedKeyFromPropertyName();
    static const platform::foundation::KeyValueTable<GoodsListItemModel>& keyValueTable();
};

}  // namespace vomo
