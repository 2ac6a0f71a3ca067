/*
 * Builds a shared province record from one province entry, reading only provinceCode and
 * provinceName; its region name is left for the region reader to fill.
 */
#include "app/Mall/QKB2CAddresDetailModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

std::shared_ptr<QKB2CAddresDetailModel> QKB2CAddresDetailModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto province = std::make_shared<QKB2CAddresDetailModel>();
    province->provinceCode = MallField::forKey(attributes, "provinceCode");
    province->provinceName = MallField::forKey(attributes, "provinceName");
    return province;
}

}  // namespace vomo
