#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "app/Mall/QKB2CShopHomeClassifyModel.h"

namespace vomo {

/// A first-level category of a mall shop; its sub-categories are `QKB2CShopHomeClassifyDetailModel`.
class QKB2CShopHomeClassifySubModel : public QKB2CShopHomeClassifyModel {
  public:
    /// Reads one element of `obj`.`productCategories`. Never fails.
    static std::shared_ptr<QKB2CShopHomeClassifySubModel> initWithAttributes(
        const nlohmann::json& attributes);
};

}  // namespace vomo
