#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

class IndexFloorModel;

/// One item of a floor: a banner picture, a channel menu entry, a goods tile, a coupon banner or a
/// recommendation tile. Its target word `to` and parameters `params` say which screen a tap opens. The
/// mapping fills every field from the reply key of its own name (nested values stay raw); the fields
/// marked below are set by whoever builds the item (`FloorItemBuilder`) or taps it.
class FloorCellData {
  public:
    using Text = std::optional<std::string>;

    Text imgUrl;
    Text word;
    Text to;
    /// Target parameters: "promotionId", "channelId", "productId", "keyword", "productCategoryCollectNo".
    nlohmann::json params;
    /// The owning floor's `params`, set when a promotion floor's header is tapped.
    nlohmann::json rootParams;
    Text title;
    /// `params`["promotionId"] for the items of banner, channel and promotion floors and recommendations.
    Text promotionId;
    Text price;
    /// "2": a channel that is not open yet.
    Text state;
    /// The floor of a promotion goods item or a child-channel item; not mapped.
    std::shared_ptr<IndexFloorModel> indexFloorModel;
    /// Badge of a goods tile: "type" and "typeName".
    nlohmann::json tag;
    /// Flash-sale sub-record: "secKillState", "timeRemain" (milliseconds, as text), "timeRemainName".
    nlohmann::json secKill;
    Text webUrl;
    // Copied from the raw item's "secKill" for flash-sale floors; not mapped.
    Text secKillState;
    Text timeRemain;
    Text timeRemainName;
    /// When the flash sale ends, on the main loop's clock: set by the page that received the item, so that a
    /// countdown shows the time really left however late its cell is made. Not mapped.
    std::optional<double> secKillDeadline;
    // Style fields nothing reads.
    Text floorName;
    Text floorNameColor;
    Text floorIcon;
    Text floorTitleAlign;
    Text moreIcon;
    Text moreName;
    Text moreNameColor;
    /// The search word handed to the goods search list.
    Text keyword;

    static const platform::foundation::KeyValueTable<FloorCellData>& keyValueTable();
};

}  // namespace vomo
