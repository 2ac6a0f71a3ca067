/*
 * Reads one home floor: its title-row look, and its more link, whose to and params fill the target
 * fields. It then reads its rows from content. With a non-empty subFloors, the floor holds an
 * optional head row copied from itself plus one sub-floor per element, and keeps no style.
 * Otherwise it takes floorStyle and reads one cell per floorCellData element. The two static
 * tables turn type and template names into numbers, and readJump reads the same target fields for
 * cells.
 */
#include "app/Mall/QKB2CHomeFloorModel.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "app/Mall/QKB2CHomeFloorSubFloorModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

namespace {

// Looks up a field's text in a name-to-number table, and the first match wins. A non-string or
// absent field, or a name outside the table, gives 0. Example: "hybrid" against the type table
// gives 3, while "Hybrid" gives 0 because the comparison is exact.
int enumFor(const MallField& field, std::initializer_list<std::pair<std::string_view, int>> table) {
    // Only a JSON string is looked up; any other value kind gives 0, whatever text() would make of
    // it.
    const auto name = field.value().is_string() ? field.text() : std::nullopt;
    if (!name) {
        return 0;
    }
    for (const auto& [text, number] : table) {
        if (*name == text) {
            return number;
        }
    }
    return 0;
}

}  // namespace

QKB2CHomeFloorModel::~QKB2CHomeFloorModel() = default;

int QKB2CHomeFloorModel::floorTypeEnumFor(const MallField& floorType) {
    return enumFor(floorType, {{"banner", 1}, {"channel", 2}, {"hybrid", 3}, {"recommend", 4}});
}

int QKB2CHomeFloorModel::floorStyleEnumFor(const MallField& floorStyle) {
    return enumFor(floorStyle, {{"tpl_i_banner_s1", 1},
                                {"tpl_i_banner_s5", 2},
                                {"tpl_it_channel_s2", 3},
                                {"tpl_i_gz_s3", 4},
                                {"tpl_it_gzhs_s4", 5},
                                {"tpl_i_gz_s6", 6},
                                {"tpl_i_gz_s9", 7},
                                {"tpl_i_gz_s7", 8},
                                {"tpl_i_gz_s8", 9},
                                {"tpl_i_gz_s10", 10}});
}

std::shared_ptr<QKB2CHomeFloorModel> QKB2CHomeFloorModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto floor = std::make_shared<QKB2CHomeFloorModel>();
    floor->floorType = MallField::forKey(attributes, "floorType");
    floor->floorTypeEnum = floorTypeEnumFor(floor->floorType);
    floor->floorName = MallField::forKey(attributes, "floorName");
    floor->floorNameColor = MallField::forKey(attributes, "floorNameColor");
    floor->headType = MallField::forKey(attributes, "headType");
    floor->marginBottom = MallField::forKey(attributes, "marginBottom");
    floor->floorIcon = MallField::forKey(attributes, "floorIcon");
    floor->floorTitleAlign = MallField::forKey(attributes, "floorTitleAlign");
    floor->moreIcon = MallField::forKey(attributes, "moreIcon");
    floor->moreName = MallField::forKey(attributes, "moreName");
    floor->moreNameColor = MallField::forKey(attributes, "moreNameColor");
    floor->moreJump = MallField::forKey(attributes, "moreJump");
    // The floor's targets come from moreJump's own to and params. Unlike readJump, this block does
    // not read keyWord or promotionId.
    const nlohmann::json& moreJump = floor->moreJump.value();
    const nlohmann::json& params = foundation::valueForKey(moreJump, "params");
    floor->to = MallField::forKey(moreJump, "to");
    floor->url = MallField::forKey(params, "url");
    floor->productCategoryNo = MallField::forKey(params, "productCategoryNo");
    floor->prodNo = MallField::forKey(params, "prodNo");
    // goodsNo and commodityNo copy prodNo and commoNo, so the same numbers are offered under both
    // names.
    floor->goodsNo = floor->prodNo;
    floor->commoNo = MallField::forKey(params, "commoNo");
    floor->commodityNo = floor->commoNo;
    floor->shopId = MallField::forKey(params, "shopId");

    const nlohmann::json& content = foundation::valueForKey(attributes, "content");
    floor->subFloorNum = MallField::forKey(content, "subFloorNum");
    const nlohmann::json& subFloors = foundation::valueForKey(content, "subFloors");
    // An empty subFloors array counts as none, so the floor falls through to the cell path below.
    if (subFloors.is_array() && !subFloors.empty()) {
        // The head row is a plain sub-floor and is pushed first. It gets the title look, the more
        // link, to and url, but not prodNo, commoNo, shopId or productCategoryNo. Any headType
        // other than 1, or none at all, adds no head.
        if (floor->headType.integer() == 1) {
            auto head = std::make_shared<QKB2CHomeFloorSubFloorModel>();
            head->floorName = floor->floorName;
            head->floorNameColor = floor->floorNameColor;
            head->marginBottom = floor->marginBottom;
            head->floorIcon = floor->floorIcon;
            head->floorTitleAlign = floor->floorTitleAlign;
            head->moreJump = floor->moreJump;
            head->moreIcon = floor->moreIcon;
            head->moreName = floor->moreName;
            head->moreNameColor = floor->moreNameColor;
            head->to = floor->to;
            head->url = floor->url;
            head->floorStyleEnum = kHeadRowStyle;
            floor->floorArray.push_back(std::move(head));
        }
        for (const nlohmann::json& subFloor : subFloors) {
            floor->floorArray.push_back(QKB2CHomeFloorSubFloorModel::initWithAttributes(subFloor));
        }
        // Returning here leaves floorStyle empty and floorStyleEnum at 0, and ignores any
        // floorCellData.
        return floor;
    }
    floor->floorStyle = MallField::forKey(content, "floorStyle");
    floor->floorStyleEnum = floorStyleEnumFor(floor->floorStyle);
    const nlohmann::json& cells = foundation::valueForKey(content, "floorCellData");
    // Cells are read only from an array. Anything else leaves floorArray empty, and the home page
    // then drops this floor unless its type is recommend.
    if (cells.is_array()) {
        for (const nlohmann::json& cell : cells) {
            floor->floorArray.push_back(QKB2CHomeFloorDetailModel::initWithAttributes(cell));
        }
    }
    return floor;
}

std::string QKB2CHomeFloorModel::description() const {
    // className() is virtual, so each subclass logs under its own name through this one method.
    return "<" + className() + " floorType=" + floorType.description() +
           " floorStyleEnum=" + std::to_string(floorStyleEnum) + " floorName=" + floorName.description() +
           " rows=" + std::to_string(floorArray.size()) + ">";
}

// Reads the same to and params keys as the moreJump block in initWithAttributes, plus keyWord and
// promotionId. It does not touch productName or productNo.
void QKB2CHomeFloorModel::readJump(const nlohmann::json& jump) {
    const nlohmann::json& params = foundation::valueForKey(jump, "params");
    to = MallField::forKey(jump, "to");
    keyWord = MallField::forKey(params, "keyWord");
    promotionId = MallField::forKey(params, "promotionId");
    url = MallField::forKey(params, "url");
    productCategoryNo = MallField::forKey(params, "productCategoryNo");
    prodNo = MallField::forKey(params, "prodNo");
    goodsNo = prodNo;
    commoNo = MallField::forKey(params, "commoNo");
    commodityNo = commoNo;
    shopId = MallField::forKey(params, "shopId");
}

}  // namespace vomo
