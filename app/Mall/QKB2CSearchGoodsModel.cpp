/*
 * Builds a search result item from reply dictionaries whose keys vary between result kinds, so it
 * takes the first key present from each list of alternatives. A single table of four fields drives
 * copy, encode and decode alike, so adding an entry there changes all three together. Fields
 * outside the table, such as price, commodity number and sales count, are read from replies but
 * neither copied nor archived.
 */
#include "app/Mall/QKB2CSearchGoodsModel.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

// Pairs an archive key with the base-record member it stores.
struct SearchArchivedField {
    const char* key;
    MallField QKB2CGoodsBaseModel::*field;
};

constexpr SearchArchivedField kSearchArchivedFields[] = {
    {"GoodsName", &QKB2CGoodsBaseModel::goodsName},
    {"Summary", &QKB2CGoodsBaseModel::summary},
    {"GoodsNo", &QKB2CGoodsBaseModel::goodsNo},
    {"ImgURL", &QKB2CGoodsBaseModel::imgURL},
};

/// The value under the first of `keys` that `dict` holds; empty when it holds none.
MallField firstOf(const nlohmann::json& dict, std::initializer_list<std::string_view> keys) {
    // Keys are tried in order, and the first one the dictionary holds is used. For example, with
    // both "title" and "productName" present, the name comes from "title".
    for (std::string_view key : keys) {
        if (platform::foundation::hasKey(dict, key)) {
            return MallField::forKey(dict, key);
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<QKB2CSearchGoodsModel> QKB2CSearchGoodsModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto item = std::make_shared<QKB2CSearchGoodsModel>();
    item->goodsName = firstOf(attributes, {"title", "productName"});
    item->goodsNo = firstOf(attributes, {"defProdNo", "prodNo"});
    // commodityNo, price and sellCount are read here but are not in the archived table.
    item->commodityNo = MallField::forKey(attributes, "commoNo");
    item->price = MallField::forKey(attributes, "price");
    // A path that is not text (a list, a dictionary) names no picture.
    if (auto path = firstOf(attributes, {"prodPicUrl", "imgUrl"}).text()) {
        item->imgURL = MallField::fromText(AppConfig::mallImageUrl(*path));
    }
    item->sellCount = MallField::forKey(attributes, "salesVolume");
    return item;
}

std::string QKB2CSearchGoodsModel::description() const {
    return "<QKB2CSearchGoodsModel goodsName=" + goodsName.description() +
           " goodsNo=" + goodsNo.description() + " price=" + price.description() + ">";
}

std::shared_ptr<QKB2CGoodsBaseModel> QKB2CSearchGoodsModel::makePlain() const {
    return std::make_shared<QKB2CSearchGoodsModel>();
}

std::shared_ptr<QKB2CGoodsBaseModel> QKB2CSearchGoodsModel::copy() const {
    // The copy carries only the four table fields; everything else stays blank.
    auto copied = makePlain();
    for (const SearchArchivedField& archived : kSearchArchivedFields) {
        (*copied).*archived.field = this->*archived.field;
    }
    return copied;
}

void QKB2CSearchGoodsModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    for (const SearchArchivedField& archived : kSearchArchivedFields) {
        // Each field is stored as its raw value under its table key.
        coder.encodeObject((this->*archived.field).value(), archived.key);
    }
}

void QKB2CSearchGoodsModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    for (const SearchArchivedField& archived : kSearchArchivedFields) {
        // Each stored value is wrapped back into a field; a key missing from the archive gives
        // whatever decodeObject returns for it.
        this->*archived.field = MallField(coder.decodeObject(archived.key));
    }
}

}  // namespace vomo
