#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One first-level node of a shop's goods category tree. An empty `oprtCatNo` stands for all categories
/// (the "全部分类" entry the shop home puts first). The second level stays the reply's list of
/// dictionaries ("oprtCatName", "oprtCatNo").
class MerchantCategoryModel {
  public:
    using Text = std::optional<std::string>;

    Text oprtCatName;
    Text oprtCatNo;
    Text oprtCatPno;
    nlohmann::json childs;

    /// "id" and "description" would fill `Mid` and `desc`; this record has neither, so they fill nothing.
    static std::map<std::string, std::string> replacedKeyFromPropertyName();
    static const platform::foundation::KeyValueTable<MerchantCategoryModel>& keyValueTable();
};

}  // namespace vomo
