#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One category entry: the icon and title of a category button, or one tab of a product-category
/// collection (its `categoryName` the tab's title, its `categoryNo` the tab page's parameter).
class ClassifyNaviModel {
  public:
    std::optional<std::string> mTitle;
    std::optional<std::string> picUrl;
    std::optional<std::string> type;
    std::optional<std::string> typeName;
    std::optional<std::string> categoryNo;
    std::optional<std::string> categoryName;

    static const platform::foundation::KeyValueTable<ClassifyNaviModel>& keyValueTable();
};

}  // namespace vomo
