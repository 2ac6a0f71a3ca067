#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vomo {

class FloorCellData;
class IndexFloorModel;

/// Turns the raw items of a floor into `FloorCellData` records, the same way for the home page and the
/// life-service channel: map the dictionary, complete the picture address, take the promotion id from the
/// parameters (banner, channel, promotion and child-channel items, recommendations), copy the flash-sale
/// fields from the raw item ("secKill" and "s004" floors) and point the item at its floor when one is
/// given (promotion goods, child channels). Items of other floors ("nearbyCoupon") only get the picture
/// address.
class FloorItemBuilder {
  public:
    FloorItemBuilder() = delete;

    /// The style name under which recommended goods are built.
    static constexpr std::string_view kRecommendStyle = "recommend";

    /// A picture address from a path, by the app's picture rule (`AppConfig::imageUrl`); an empty or
    /// missing path stays so.
    static std::optional<std::string> imagePath(const std::optional<std::string>& path);

    /// One item of a floor of style `floorStyle`; `floor` (may be null) becomes its `indexFloorModel`.
    static std::shared_ptr<FloorCellData> buildItem(const nlohmann::json& raw, std::string_view floorStyle,
                                                    const std::shared_ptr<IndexFloorModel>& floor = nullptr);
    /// Every dictionary of the list `rawItems`, in order (anything else in it is skipped; a value that
    /// is not a list gives none).
    static std::vector<std::shared_ptr<FloorCellData>> buildItems(
        const nlohmann::json& rawItems, std::string_view floorStyle,
        const std::shared_ptr<IndexFloorModel>& floor = nullptr);
};

}  // namespace vomo
