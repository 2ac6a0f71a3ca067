/*
 * Reads the whole region reply. It steps into "obj" and builds one region record per "geoRegions"
 * element, in reply order, through the province reader.
 */
#include "app/Mall/QKB2CAddresRegionModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CAddresProvinceModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

QKB2CAddresRegionModel QKB2CAddresRegionModel::initWithAttributes(const nlohmann::json& attributes) {
    namespace foundation = platform::foundation;
    QKB2CAddresRegionModel regions;
    // The regions sit one level down, under "obj", not at the top of the reply.
    const nlohmann::json& obj = foundation::valueForKey(attributes, "obj");
    for (const nlohmann::json& element : foundation::arrayForKey(obj, "geoRegions")) {
        regions.geoRegions.push_back(QKB2CAddresProvinceModel::initWithAttributes(element));
    }
    return regions;
}

}  // namespace vomo
