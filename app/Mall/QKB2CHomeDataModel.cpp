/*
 * Reads a home reply's obj into a page. It takes the showRecommend flag, then one floor per
 * element of obj.floors, dropping each floor that yields no rows unless it is of the
 * recommendation type.
 */
#include "app/Mall/QKB2CHomeDataModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CHomeFloorModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

// The number floorTypeEnumFor gives to "recommend".
constexpr int kRecommendFloor = 4;

}  // namespace

QKB2CHomeDataModel QKB2CHomeDataModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CHomeDataModel page;
    const nlohmann::json& obj = platform::foundation::valueForKey(attributes, "obj");
    page.showRecommend = MallField::forKey(obj, "showRecommend").boolean();
    const nlohmann::json& floors = platform::foundation::valueForKey(obj, "floors");
    // A missing or non-array floors leaves the page with no floors, though showRecommend has
    // already been read.
    if (!floors.is_array()) {
        return page;
    }
    for (const nlohmann::json& attributesOfFloor : floors) {
        auto floor = QKB2CHomeFloorModel::initWithAttributes(attributesOfFloor);
        if (floor->floorTypeEnum == kRecommendFloor || !floor->floorArray.empty()) {
            page.floors.push_back(std::move(floor));
        }
    }
    return page;
}

}  // namespace vomo
