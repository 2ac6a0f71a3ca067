#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One floor of the home page (or of a life-service channel) as the back end sends it: a band of the page
/// such as a banner carousel, a channel menu or a promotion block. Every field is filled from the reply
/// key of its own name; the items ("floorCellData") and a promotion floor's banner pictures ("bannerData")
/// stay raw dictionaries, which `FloorItemBuilder` turns into `FloorCellData` items.
class IndexFloorModel {
  public:
    using Text = std::optional<std::string>;

    Text floorStyle;
    Text floorTitle;
    /// Completed with the image CDN base by the home page the first time the header row shows it.
    Text floorIcon;
    Text index;
    /// The floor's own target word and parameters, used when a promotion floor's header is tapped.
    Text to;
    nlohmann::json params;
    nlohmann::json floorCellData;
    nlohmann::json bannerData;
    Text recommend;

    static const platform::foundation::KeyValueTable<IndexFloorModel>& keyValueTable();
};

}  // namespace vomo
