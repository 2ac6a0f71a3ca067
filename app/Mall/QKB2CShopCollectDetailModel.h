#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "app/Mall/QKB2CShopCollectModel.h"

namespace vomo {

/// One product a shop of the shop list shows.
class QKB2CShopCollectDetailModel : public QKB2CShopCollectModel {
  public:
    /// Reads one element of a shop's `productList`: `productName`, `imgUrl` (after the mall image base),
    /// `price`, `prodNo` and `commoNo`. Never fails.
    static std::shared_ptr<QKB2CShopCollectDetailModel> initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
