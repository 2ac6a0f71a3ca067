/*
 * Builds a goods line from one mall reply dictionary. initWithAttributes makes an empty line and
 * hands the dictionary to readAttributes, which copies each key into its field and ends by
 * building the detail record from that same dictionary. description formats a log line from four
 * fields. makePlain returns a fresh empty line of this class for the base record.
 */
#include "app/Mall/QKB2CGoodsModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

std::shared_ptr<QKB2CGoodsModel> QKB2CGoodsModel::initWithAttributes(const nlohmann::json& attributes) {
    auto line = std::make_shared<QKB2CGoodsModel>();
    line->readAttributes(attributes);
    return line;
}

void QKB2CGoodsModel::readAttributes(const nlohmann::json& attributes) {
    // One key can fill several fields: prodName feeds goodsName, summary and commoName alike.
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    goodsName = read("prodName");
    goodsSubTitle = read("commoTitle");
    goodsNo = read("prodNo");
    commodityNo = read("commodityNo");
    summary = read("prodName");
    imgURL = read("picUrl");
    prodImgURL = read("prodPic");
    defaultPic = read("defaultPic");
    categoryNo = read("categoryNo");
    originalPrice = read("originalPrice");
    currentPrice = read("currentPrice");
    quantity = read("quantity");
    saleTotalAmt = read("saleTotalPrice");
    discount = read("disCountTotalFee");
    weight = read("weight");
    // buyState is read as a plain flag, not a MallField, and isHideTick is reset to false on every
    // read.
    isSelected = platform::foundation::boolForKey(attributes, "buyState");
    isHideTick = false;
    price = read("price");
    // This marketPrice is only a fallback, because any prodPrices entry replaces it. sellPrice is
    // set only inside the loop.
    marketPrice = read("marketPrice");
    // Each price entry overwrites the one before: the last entry's prices stand.
    for (const nlohmann::json& entry : platform::foundation::arrayForKey(attributes, "prodPrices")) {
        marketPrice = MallField::forKey(entry, "marketPrice");
        sellPrice = MallField::forKey(entry, "sellPrice");
    }
    sellerName = read("sellerName");
    sellerNo = read("sellerNo");
    aftersaleState = read("aftersaleState");
    aftersaleStateName = read("aftersaleStateName");
    commoName = read("prodName");
    specText = read("specText");
    // The detail reads the same dictionary as the line. A cart or order line therefore carries a
    // detail holding whatever detail keys that reply happens to have.
    goodsDetailModel = QKB2CGoodsDetailModel::initWithAttributes(attributes);
}

std::string QKB2CGoodsModel::description() const {
    return "<QKB2CGoodsModel goodsNo=" + goodsNo.description() + " goodsName=" + goodsName.description() +
           " quantity=" + quantity.description() + " price=" + price.description() +
           " isSelected=" + (isSelected ? "1" : "0") + ">";
}

std::shared_ptr<QKB2CGoodsBaseModel> QKB2CGoodsModel::makePlain() const {
    return std::make_shared<QKB2CGoodsModel>();
}

}  // namespace vomo
