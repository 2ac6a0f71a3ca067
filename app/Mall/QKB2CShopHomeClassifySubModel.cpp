/*
 * Builds a first-level shop category as a new shared object. The base class's readCategory fills
 * its name and number and the deeper detail categories below it.
 */
#include "app/Mall/QKB2CShopHomeClassifySubModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

std::shared_ptr<QKB2CShopHomeClassifySubModel> QKB2CShopHomeClassifySubModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto category = std::make_shared<QKB2CShopHomeClassifySubModel>();
    category->readCategory(attributes);
    return category;
}

}  // namespace vomo
