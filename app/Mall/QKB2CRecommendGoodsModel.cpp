/*
 * Builds a recommended commodity from one reply dictionary. The commodity's own keys fill its
 * name, numbers, picture and cost and market prices, and its products list supplies the selling
 * price and product number. It also prints a one-line summary and makes blank records of its own
 * type.
 */
#include "app/Mall/QKB2CRecommendGoodsModel.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace vomo {

std::shared_ptr<QKB2CRecommendGoodsModel> QKB2CRecommendGoodsModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto goods = std::make_shared<QKB2CRecommendGoodsModel>();
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    goods->recommendGoodsName = read("commoName");
    goods->commodityNo = read("commoNo");
    goods->summary = read("prodName");
    // The picture is kept as sent, with no image base added.
    goods->defaultPic = read("defaultPic");
    // price holds the cost price, which is separate from the last product's sellPrice.
    goods->price = read("costPrice");
    goods->marketPrice = read("marketPrice");
    // Each product overwrites the one before: the last product's price and number stand.
    for (const nlohmann::json& product : platform::foundation::arrayForKey(attributes, "products")) {
        goods->sellPrice = MallField::forKey(product, "sellPrice");
        goods->goodsNo = MallField::forKey(product, "prodNo");
    }
    return goods;
}

std::string QKB2CRecommendGoodsModel::description() const {
    return "<QKB2CRecommendGoodsModel recommendGoodsName=" + recommendGoodsName.description() +
           " goodsNo=" + goodsNo.description() + " sellPrice=" + sellPrice.description() + ">";
}

// Returns a blank record of this type that carries none of this record's values.
std::shared_ptr<QKB2CGoodsBaseModel> QKB2CRecommendGoodsModel::makePlain() const {
    return std::make_shared<QKB2CRecommendGoodsModel>();
}

}  // namespace vomo
