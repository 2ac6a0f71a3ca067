/*
 * Builds a shared banner record by letting the goods line's readAttributes fill it. makePlain
 * returns a new empty QKB2CBannerModel behind a goods-base pointer.
 */
#include "app/Mall/QKB2CBannerModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

std::shared_ptr<QKB2CBannerModel> QKB2CBannerModel::initWithAttributes(const nlohmann::json& attributes) {
    auto banner = std::make_shared<QKB2CBannerModel>();
    banner->readAttributes(attributes);
    return banner;
}

std::shared_ptr<QKB2CGoodsBaseModel> QKB2CBannerModel::makePlain() const {
    return std::make_shared<QKB2CBannerModel>();
}

}  // namespace vomo
