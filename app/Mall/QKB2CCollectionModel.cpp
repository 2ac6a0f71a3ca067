/*
 * Builds a shared favourites entry by mapping its own reply keys onto goods fields. "id" goes to
 * collectionID, "defaultPic" to imgURL, "commoName" to goodsName, "productNo" to goodsNo and
 * "commoPrice" to price. makePlain returns a new empty entry behind a goods-base pointer.
 */
#include "app/Mall/QKB2CCollectionModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

std::shared_ptr<QKB2CCollectionModel> QKB2CCollectionModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto entry = std::make_shared<QKB2CCollectionModel>();
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    entry->collectionID = read("id");
    // The picture is stored as sent; unlike the activity picture, no image base is put in front.
    entry->imgURL = read("defaultPic");
    entry->goodsName = read("commoName");
    entry->goodsNo = read("productNo");
    entry->price = read("commoPrice");
    return entry;
}

std::string QKB2CCollectionModel::description() const {
    return "<QKB2CCollectionModel collectionID=" + collectionID.description() +
           " goodsName=" + goodsName.description() + " goodsNo=" + goodsNo.description() +
           " price=" + price.description() + ">";
}

std::shared_ptr<QKB2CGoodsBaseModel> QKB2CCollectionModel::makePlain() const {
    return std::make_shared<QKB2CCollectionModel>();
}

}  // namespace vomo
