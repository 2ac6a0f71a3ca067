/*
 * Builds a shared region record from one region element. It reads the region's name, then turns
 * each element of its "provinces" array into a province record through the detail reader.
 */
#include "app/Mall/QKB2CAddresProvinceModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CAddresDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

std::shared_ptr<QKB2CAddresProvinceModel> QKB2CAddresProvinceModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto region = std::make_shared<QKB2CAddresProvinceModel>();
    region->geoRegionName = MallField::forKey(attributes, "geoRegionName");
    for (const nlohmann::json& element : platform::foundation::arrayForKey(attributes, "provinces")) {
        auto province = QKB2CAddresDetailModel::initWithAttributes(element);
        // The detail reader does not read a region name, so each province gets it here. This
        // relies on geoRegionName having been read above first.
        province->geoRegionName = region->geoRegionName;
        region->provinces.push_back(std::move(province));
    }
    return region;
}

}  // namespace vomo
