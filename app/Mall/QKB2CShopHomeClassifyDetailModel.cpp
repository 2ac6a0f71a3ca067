/*
 * Builds a shop category below the first level as a new shared object. The base class's
 * readCategory fills it, and its own children are detail categories again.
 */
#include "app/Mall/QKB2CShopHomeClassifyDetailModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

std::shared_ptr<QKB2CShopHomeClassifyDetailModel> QKB2CShopHomeClassifyDetailModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto category = std::make_shared<QKB2CShopHomeClassifyDetailModel>();
    category->readCategory(attributes);
    return category;
}

}  // namespace vomo
