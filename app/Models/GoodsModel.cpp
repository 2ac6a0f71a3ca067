/*
 * Defines how a GoodsModel is filled from any goods reply: a table of property names with member
 * pointers, plus a rename map for the two properties whose reply keys differ. The mapping reads
 * the table and turns each property name into its reply key through that map. Each entry's member
 * pointer carries the type the value is stored as: text, number, Boolean or raw JSON. The same
 * table serves list entries, details, cart lines and order lines.
 */
#include "app/Models/GoodsModel.h"

namespace vomo {

// Keys are property names and values are the reply keys they are read from. A fresh map is built
// and returned by value on each call, and keyValueTable hands it to the table only once, when its
// static is built.
std::map<std::string, std::string> GoodsModel::replacedKeyFromPropertyName() {
    // For example, a reply {"id": "A12", "description": "red"} fills Mid with "A12" and desc with
    // "red"; properties not listed here are read from the key of their own name.
    return {{"Mid", "id"}, {"desc", "description"}};
}

// The table is a function-local static, so it is built on the first call and every later call
// returns the same instance. A field added to GoodsModel is filled from replies only once it has
// an entry here.
const platform::foundation::KeyValueTable<GoodsModel>& GoodsModel::keyValueTable() {
    using M = GoodsModel;
    // Every member is registered, including the cart-state flags isEdit, allSelected and
    // allUnSelected, so a reply carrying those keys would set them as well. The Number prices keep
    // double values, while priceTotal, priceTotalApp and activityPrice stay text.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("isEdit", &M::isEdit)
                                  .field("allSelected", &M::allSelected)
                                  .field("allUnSelected", &M::allUnSelected)
                                  .field("Mid", &M::Mid)
                                  .field("outletId", &M::outletId)
                                  .field("commoNo", &M::commoNo)
                                  .field("commoSkuNo", &M::commoSkuNo)
                                  .field("productId", &M::productId)
                                  .field("prodNo", &M::prodNo)
                                  .field("catNo", &M::catNo)
                                  .field("commoName", &M::commoName)
                                  .field("prodName", &M::prodName)
                                  .field("productName", &M::productName)
                                  .field("desc", &M::desc)
                                  .field("adword", &M::adword)
                                  .field("commoAlias", &M::commoAlias)
                                  .field("commoAttrbuteType", &M::commoAttrbuteType)
                                  .field("commoAuditStatus", &M::commoAuditStatus)
                                  .field("commoBrand", &M::commoBrand)
                                  .field("commoDonation", &M::commoDonation)
                                  .field("commoStatus", &M::commoStatus)
                                  .field("productArea", &M::productArea)
                                  .field("imgUrl", &M::imgUrl)
                                  .field("defaultPic", &M::defaultPic)
                                  .field("picUrl", &M::picUrl)
                                  .field("prodPic", &M::prodPic)
                                  .field("picPath", &M::picPath)
                                  .field("images", &M::images)
                                  .field("price", &M::price)
                                  .field("salePrice", &M::salePrice)
                                  .field("currentPrice", &M::currentPrice)
                                  .field("marketPrice", &M::marketPrice)
                                  .field("markerPrice", &M::markerPrice)
                                  .field("costPrice", &M::costPrice)
                                  .field("priceTotal", &M::priceTotal)
                                  .field("priceTotalApp", &M::priceTotalApp)
                                  .field("activityPrice", &M::activityPrice)
                                  .field("quantity", &M::quantity)
                                  .field("buyState", &M::buyState)
                                  .field("stock", &M::stock)
                                  .field("limitBuyNum", &M::limitBuyNum)
                                  .field("showBuyState", &M::showBuyState)
                                  .field("showBuyStateName", &M::showBuyStateName)
                                  .field("tag", &M::tag)
                                  .field("promotionTag", &M::promotionTag)
                                  .field("promotionTip", &M::promotionTip)
                                  .field("showPromotion", &M::showPromotion)
                                  .field("words", &M::words)
                                  .field("tip", &M::tip)
                                  .field("explanation", &M::explanation)
                                  .field("secKillInfo", &M::secKillInfo)
                                  .field("secKillState", &M::secKillState)
                                  .field("timeRemain", &M::timeRemain)
                                  .field("timeRemainName", &M::timeRemainName)
                                  .field("isLifeService", &M::isLifeService)
                                  .field("serviceArea", &M::serviceArea)
                                  .field("serviceContent", &M::serviceContent)
                                  .field("serviceLength", &M::serviceLength)
                                  .field("serviceTimeText", &M::serviceTimeText)
                                  .replacedKeys(replacedKeyFromPropertyName());
    return table;
}

}  // namespace vomo
