#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "app/Mall/QKB2CShopHomeClassifyModel.h"

namespace vomo {

/// A category of a mall shop below the first level; its sub-categories are of this class again.
class QKB2CShopHomeClassifyDetailModel : public QKB2CShopHomeClassifyModel {
  public:
    /// Reads one element of a category's `subCategories`, with everything nested in it. Never fails.
    static std::shared_ptr<QKB2CShopHomeClassifyDetailModel> initWithAttributes(
        const nlohmann::json& attributes);
};

}  // namespace vomo
