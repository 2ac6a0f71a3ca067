/*
 * Reads the recommendation reply's obj into a floor: an optional head row built straight from
 * obj's keys, then one cell per floorCellData element. Unlike a home floor, it reads to and url
 * directly from obj rather than through a moreJump. It also sets no type or style on the floor
 * itself.
 */
#include "app/Mall/QKB2CHomeRecommendModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

QKB2CHomeRecommendModel::~QKB2CHomeRecommendModel() = default;

std::shared_ptr<QKB2CHomeRecommendModel> QKB2CHomeRecommendModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto floor = std::make_shared<QKB2CHomeRecommendModel>();
    const nlohmann::json& obj = platform::foundation::valueForKey(attributes, "obj");
    // A headType that is missing or not 1 gives no head row, so floorArray starts with the first
    // cell.
    if (MallField::forKey(obj, "headType").integer() == 1) {
        auto head = std::make_shared<QKB2CHomeFloorSubFloorModel>();
        head->floorName = MallField::forKey(obj, "floorName");
        head->floorNameColor = MallField::forKey(obj, "floorNameColor");
        head->marginBottom = MallField::forKey(obj, "marginBottom");
        head->floorIcon = MallField::forKey(obj, "floorIcon");
        head->floorTitleAlign = MallField::forKey(obj, "floorTitleAlign");
        head->moreIcon = MallField::forKey(obj, "moreIcon");
        head->moreName = MallField::forKey(obj, "moreName");
        head->moreNameColor = MallField::forKey(obj, "moreNameColor");
        head->to = MallField::forKey(obj, "to");
        head->url = MallField::forKey(obj, "url");
        // The same style number a home floor gives its head row.
        head->floorStyleEnum = kHeadRowStyle;
        floor->floorArray.push_back(std::move(head));
    }
    const nlohmann::json& cells = platform::foundation::valueForKey(obj, "floorCellData");
    // A non-array floorCellData leaves only the head row, if there is one.
    if (cells.is_array()) {
        for (const nlohmann::json& cell : cells) {
            floor->floorArray.push_back(QKB2CHomeFloorDetailModel::initWithAttributes(cell));
        }
    }
    return floor;
}

}  // namespace vomo
