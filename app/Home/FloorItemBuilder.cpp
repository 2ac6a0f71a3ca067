/*
 * Maps each raw floor dictionary to a `FloorCellData` record, completes its picture address, and
 * then fills extra fields that depend on the floor's style. `buildItems` keeps only the
 * dictionaries in a list and hands each one to `buildItem`.
 */
#include "app/Home/FloorItemBuilder.h"

#include <nlohmann/json.hpp>

#include "app/Home/IndexFloorModel.h"
#include "app/Models/FloorCellData.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace fd = platform::foundation;

namespace {

// The floor styles whose items carry a promotion id inside their parameters.
bool takesPromotionId(std::string_view style) {
    return style == "banner" || style == "channel" || style == "promotion" || style == "childChannel" ||
           style == FloorItemBuilder::kRecommendStyle;
}

// The flash-sale styles, whose items carry a nested "secKill" dictionary.
bool isFlashSale(std::string_view style) {
    return style == "secKill" || style == "s004";
}

}  // namespace

// A missing or empty path is returned as it came; only a non-empty path goes through the app's
// picture rule.
std::optional<std::string> FloorItemBuilder::imagePath(const std::optional<std::string>& path) {
    if (!path || path->empty()) {
        return path;
    }
    return AppConfig::imageUrl(*path);
}

std::shared_ptr<FloorCellData> FloorItemBuilder::buildItem(const nlohmann::json& raw,
                                                           std::string_view floorStyle,
                                                           const std::shared_ptr<IndexFloorModel>& floor) {
    auto item = fd::sharedObjectWithKeyValues<FloorCellData>(raw);
    item->imgUrl = imagePath(item->imgUrl);
    if (takesPromotionId(floorStyle)) {
        // Read from the mapped `params`, and for any other style the field keeps whatever the
        // mapping set.
        item->promotionId = fd::stringForKey(item->params, "promotionId");
    }
    if (isFlashSale(floorStyle)) {
        // From the item as sent, over whatever the mapping left in the record.
        const nlohmann::json& secKill = fd::dictionaryForKey(raw, "secKill");
        item->secKillState = fd::stringForKey(secKill, "secKillState");
        item->timeRemain = fd::stringForKey(secKill, "timeRemain");
        item->timeRemainName = fd::stringForKey(secKill, "timeRemainName");
    }
    // A null floor leaves whatever `indexFloorModel` the mapping produced.
    if (floor) {
        item->indexFloorModel = floor;
    }
    return item;
}

std::vector<std::shared_ptr<FloorCellData>> FloorItemBuilder::buildItems(
    const nlohmann::json& rawItems, std::string_view floorStyle,
    const std::shared_ptr<IndexFloorModel>& floor) {
    std::vector<std::shared_ptr<FloorCellData>> items;
    // Anything other than a list, including null, gives an empty result rather than an error.
    if (!rawItems.is_array()) {
        return items;
    }
    for (const auto& raw : rawItems) {
        if (raw.is_object()) {
            items.push_back(buildItem(raw, floorStyle, floor));
        }
    }
    return items;
}

}  // namespace vomo
