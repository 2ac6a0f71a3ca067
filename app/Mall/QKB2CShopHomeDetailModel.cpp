/*
 * Reads one goods floor of a shop home. It takes the floor's name and builds one floor cell for
 * each element of its data array, in the same order.
 */
#include "app/Mall/QKB2CShopHomeDetailModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

QKB2CShopHomeDetailModel QKB2CShopHomeDetailModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CShopHomeDetailModel floor;
    // The floor is a plain value. Its cells are shared pointers, so copies of the floor share
    // them.
    floor.floorName = MallField::forKey(attributes, "floorName");
    for (const nlohmann::json& element : platform::foundation::arrayForKey(attributes, "data")) {
        floor.goodsArray.push_back(QKB2CHomeFloorDetailModel::initWithAttributes(element));
    }
    return floor;
}

}  // namespace vomo
