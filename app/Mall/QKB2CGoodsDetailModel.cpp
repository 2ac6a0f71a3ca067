/*
 * Builds a goods detail record from the detail reply and works out its option choices.
 * `initWithAttributes` reads top-level keys, the nested shop, price, commodity and product
 * dictionaries, and the product option list. `makeSpecChoices` turns that list into option names
 * in first-seen order, with one shared choice record per name and value listing the product
 * numbers that offer it. `addSelected` then narrows the choice by intersecting those number sets.
 * `makeSpecChoices` must run after `prodSpecInfo` is filled and before `addSelected`.
 */
#include "app/Mall/QKB2CGoodsDetailModel.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CGoodsOptionModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

std::shared_ptr<QKB2CGoodsDetailModel> QKB2CGoodsDetailModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto detail = std::make_shared<QKB2CGoodsDetailModel>();
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    const nlohmann::json& shop = foundation::valueForKey(attributes, "shopInfo");
    const nlohmann::json& prices = foundation::valueForKey(attributes, "prodPriceData");
    const nlohmann::json& commodity = foundation::valueForKey(attributes, "commodityData");
    const nlohmann::json& product = foundation::valueForKey(attributes, "productData");

    detail->sellCount = read("salesVolume");
    detail->shopInfo = read("shopInfo");
    // Shop fields come from the nested dictionary, while `shopInfo` keeps that dictionary whole.
    detail->shopId = MallField::forKey(shop, "shopId");
    detail->shopName = MallField::forKey(shop, "shopName");
    detail->shopWebUrl = MallField::forKey(shop, "shopWebUrl");
    detail->xnSettingId = MallField::forKey(shop, "xnSettingId");
    detail->isFavorite = foundation::boolForKey(attributes, "isFavorite");
    detail->collectId = read("collectId");
    detail->commodityStateData = read("commodityStateData");
    detail->isFresh = read("isFresh");
    // The current price is the price data's "sellPrice". The original price is the commodity's
    // "marketPrice".
    detail->currentPrice = MallField::forKey(prices, "sellPrice");
    detail->goodsName = MallField::forKey(commodity, "commoName");
    detail->goodsSubTitle = MallField::forKey(commodity, "commoTitle");
    detail->originalPrice = MallField::forKey(commodity, "marketPrice");
    detail->picsArray = MallField::forKey(commodity, "commoPics");
    detail->tuwenHtmlStr = MallField::forKey(commodity, "description");
    detail->commodityNo = MallField::forKey(commodity, "commoNo");
    // Both numbers come from the same "prodNo".
    detail->goodsNo = MallField::forKey(product, "prodNo");
    detail->prodNo = MallField::forKey(product, "prodNo");
    // Each entry overwrites the one before: the last entry's quantity stands.
    for (const nlohmann::json& entry : foundation::arrayForKey(attributes, "prodQuantities")) {
        detail->quantity = MallField::forKey(entry, "quantity");
    }
    for (const nlohmann::json& entry : foundation::arrayForKey(attributes, "prodSpecInfo")) {
        detail->prodSpecInfo.push_back(QKB2CGoodsSpecModel::initWithAttributes(entry));
    }
    return detail;
}

// All four tables are cleared first, so a rebuild also drops the selection. Worked example: P1
// offers colour red and size L, P2 offers red and M. The names are [colour, size], red matches
// {P1, P2}, L matches {P1} and M matches {P2}. An entry without name or value text is skipped. A
// product without a number adds choices but no matches.
void QKB2CGoodsDetailModel::makeSpecChoices() {
    specNameArray.clear();
    nameValueSpecDic.clear();
    nameSpecArrayDic.clear();
    selectedSpecDic.clear();
    for (const auto& product : prodSpecInfo) {
        const std::optional<std::string> number = product->prodNo.text();
        for (const auto& spec : product->specs) {
            const std::optional<std::string> name = spec->specName.text();
            const std::optional<std::string> value = spec->specValue.text();
            if (!name || !value) {
                continue;
            }
            // A name is new only while it has no choice list, which keeps `specNameArray` in
            // first-seen order.
            if (!nameSpecArrayDic.contains(*name)) {
                specNameArray.push_back(*name);
            }
            // Indexing creates an empty slot. Filling it only once makes repeats of a name and
            // value share one record.
            auto& offered = nameValueSpecDic[*name][*value];
            if (!offered) {
                offered = std::make_shared<QKB2CGoodsSpecDetailModel>();
                offered->specName = spec->specName;
                offered->specValue = spec->specValue;
                nameSpecArrayDic[*name].push_back(offered);
            }
            if (number) {
                offered->matchSet.insert(*number);
            }
        }
    }
}

// A null or nameless choice is ignored, and a new choice replaces the old one under its name. The
// sets are intersected with every selected choice, this one included. Worked example: size L {P1}
// is selected, then colour blue {P3} is picked. {P3} ∩ {P1} is empty, so the selection restarts as
// blue alone.
void QKB2CGoodsDetailModel::addSelected(std::shared_ptr<QKB2CGoodsSpecDetailModel> value) {
    if (!value) {
        return;
    }
    const std::optional<std::string> name = value->specName.text();
    if (!name) {
        return;
    }
    selectedSpecDic[*name] = value;
    // Work on a copy: the records' own sets stay as they are.
    std::set<std::string> common = value->matchSet;
    for (const auto& [unused, selected] : selectedSpecDic) {
        std::set<std::string> narrowed;
        std::set_intersection(common.begin(), common.end(), selected->matchSet.begin(),
                              selected->matchSet.end(), std::inserter(narrowed, narrowed.end()));
        common = std::move(narrowed);
    }
    if (common.empty()) {
        selectedSpecDic.clear();
        selectedSpecDic[*name] = value;
    }
}

// Makes `copy` return a detail record.
std::shared_ptr<QKB2CGoodsBaseModel> QKB2CGoodsDetailModel::makePlain() const {
    return std::make_shared<QKB2CGoodsDetailModel>();
}

}  // namespace vomo
