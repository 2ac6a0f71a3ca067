#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// A product-category collection until its own screen is built: a plain page that keeps its collection.
class QKO2OShopCollectionMasterVC : public TabPlaceholderVC {
  public:
    QKO2OShopCollectionMasterVC() : TabPlaceholderVC("分类") {}

    std::string productCategoryCollectNo;
};

}  // namespace vomo
