/*
 * Reads one sub-floor: its template number, then one cell per floorCellData element. When the
 * template is the middle banner, it also collects the cells' picture addresses.
 */
#include "app/Mall/QKB2CHomeFloorSubFloorModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

// The number floorStyleEnumFor gives to tpl_i_banner_s5.
constexpr int kMiddleBannerStyle = 2;

}  // namespace

QKB2CHomeFloorSubFloorModel::~QKB2CHomeFloorSubFloorModel() = default;

std::shared_ptr<QKB2CHomeFloorSubFloorModel> QKB2CHomeFloorSubFloorModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto subFloor = std::make_shared<QKB2CHomeFloorSubFloorModel>();
    subFloor->floorStyle = MallField::forKey(attributes, "floorStyle");
    subFloor->floorStyleEnum = floorStyleEnumFor(subFloor->floorStyle);
    const bool middleBanner = subFloor->floorStyleEnum == kMiddleBannerStyle;
    if (middleBanner) {
        // The list is made before any cell is read. A middle banner with no cells, or with a
        // non-array floorCellData, still has an empty list rather than none.
        subFloor->middleBannerImgUrlArray.emplace();
    }
    const nlohmann::json& cells = platform::foundation::valueForKey(attributes, "floorCellData");
    if (!cells.is_array()) {
        return subFloor;
    }
    for (const nlohmann::json& cellAttributes : cells) {
        auto cell = QKB2CHomeFloorDetailModel::initWithAttributes(cellAttributes);
        if (middleBanner) {
            // This takes the cell's imgUrl after the mall image base was applied. A cell whose
            // imgUrl has no text adds no address but is still a row, so the list can be shorter
            // than floorArray.
            if (auto address = cell->imgUrl.text()) {
                subFloor->middleBannerImgUrlArray->push_back(*address);
            }
        }
        subFloor->floorArray.push_back(std::move(cell));
    }
    return subFloor;
}

}  // namespace vomo
