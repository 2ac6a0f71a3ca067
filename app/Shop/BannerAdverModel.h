#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Shop/BannerAdverDetailModel.h"
#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// A banner advertisement: its identifier and what it shows.
class BannerAdverModel {
  public:
    std::optional<std::string> adverId;
    /// Mapped from the nested dictionary; null when the reply has none.
    std::shared_ptr<BannerAdverDetailModel> outletAdverDo;

    static const platform::foundation::KeyValueTable<BannerAdverModel>& keyValueTable();
};

}  // namespace vomo
