#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/QKB2CShopCollectModel.h"

namespace vomo {

class QKB2CShopCollectDetailModel;

/// One shop of the shop list, with a few of its products.
class QKB2CShopCollectSubModel : public QKB2CShopCollectModel {
  public:
    /// In reply order; empty when the reply lists none.
    std::vector<std::shared_ptr<QKB2CShopCollectDetailModel>> productList;

    /// Reads one element of `obj`.`data`: `shopId`, `shopName`, `shopLogo` (after the mall image base),
    /// `locationStr`, `productNum` and `productList`. Never fails.
    static std::shared_ptr<QKB2CShopCollectSubModel> initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
