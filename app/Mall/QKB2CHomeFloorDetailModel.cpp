/*
 * Reads one home cell: its picture, state, title, prices, and product and commodity numbers. When
 * a jump is present, readJump then rewrites the target fields.
 */
#include "app/Mall/QKB2CHomeFloorDetailModel.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"
#include "platform/foundation/Values.h"

namespace vomo {

QKB2CHomeFloorDetailModel::~QKB2CHomeFloorDetailModel() = default;

std::shared_ptr<QKB2CHomeFloorDetailModel> QKB2CHomeFloorDetailModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto cell = std::make_shared<QKB2CHomeFloorDetailModel>();
    // A path that is not text names no picture.
    const MallField picture = MallField::forKey(attributes, "imgUrl");
    if (picture.value().is_string()) {
        cell->imgUrl = MallField::fromText(AppConfig::mallImageUrl(*picture.text()));
    }
    cell->state = MallField::forKey(attributes, "state");
    cell->title = MallField::forKey(attributes, "title");
    cell->price = MallField::forKey(attributes, "price");
    cell->marketPrice = MallField::forKey(attributes, "marketPrice");
    cell->productName = MallField::forKey(attributes, "productName");
    cell->productNo = MallField::forKey(attributes, "prodNo");
    cell->commodityNo = MallField::forKey(attributes, "commoNo");
    // goodsName and goodsNo are copies taken at this point.
    cell->goodsName = cell->productName;
    cell->goodsNo = cell->productNo;
    // readJump replaces goodsNo and commodityNo but leaves productNo and productName. After a
    // jump, goodsNo and productNo can therefore differ.
    if (platform::foundation::hasKey(attributes, "jump")) {
        cell->readJump(platform::foundation::valueForKey(attributes, "jump"));
    }
    return cell;
}

std::string QKB2CHomeFloorDetailModel::description() const {
    return "<QKB2CHomeFloorDetailModel title=" + title.description() + " imgUrl=" + imgUrl.description() +
           " goodsNo=" + goodsNo.description() + ">";
}

}  // namespace vomo
