#include "tools/backend/CatalogueRecords.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/backend/Database.h"
#include "tools/backend/GeoDistance.h"

namespace vomo::tools {

namespace {

constexpr const char* kShopColumns =
    "SELECT outletId, organId, outletName, url, description, telephone, mobilePhone, xnSettingId, "
    "fullAddress, "
    "businessLicenseUrl, cityName, latitude, longitude, deliveryRadius, sendPrice, deliveryPrice, "
    "isLifeService "
    "FROM shops ";

std::string text(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : std::string{};
}

std::string coordinate(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    return buf;
}

nlohmann::json shopRecord(Database& db, const nlohmann::json& row) {
    auto hours = db.query("SELECT timeStart, timeOver FROM shop_hours WHERE outletId = ? ORDER BY rowid",
                          {text(row["outletId"])});
    nlohmann::json shop = {
        {"id", row["outletId"]},
        {"outletId", row["outletId"]},
        {"organId", row["organId"]},
        {"outletName", row["outletName"]},
        {"url", row["url"]},
        {"description", row["description"]},
        {"telephone", row["telephone"]},
        {"mobilePhone", row["mobilePhone"]},
        {"xnSettingId", row["xnSettingId"]},
        {"fullAddress", row["fullAddress"]},
        {"businessLicenseUrl", row["businessLicenseUrl"]},
        {"cityName", row["cityName"]},
        {"latitude", coordinate(row["latitude"].get<double>())},
        {"longitude", coordinate(row["longitude"].get<double>())},
        {"sendPrice", row["sendPrice"]},
        {"deliveryPrice", row["deliveryPrice"]},
        {"deliveryRadius", row["deliveryRadius"]},
        {"businessTimes", hours.empty() ? nlohmann::json::object() : hours[0]},
        {"businessTimesArr", hours},
    };
    // Screens count a shop as a life-service shop when the key is present at all.
    if (row["isLifeService"] == 1)
        shop["isLifeService"] = true;
    return shop;
}

}  // namespace

std::string CatalogueRecords::money(double amount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    return buf;
}

nlohmann::json CatalogueRecords::shops(Database& db, std::optional<std::pair<double, double>> point) {
    auto out = nlohmann::json::array();
    for (const auto& row : db.query(std::string(kShopColumns) + "WHERE closed = 0 ORDER BY sort")) {
        auto shop = shopRecord(db, row);
        if (point) {
            shop["distance"] = static_cast<std::int64_t>(GeoDistance::metres(
                point->first, point->second, row["latitude"].get<double>(), row["longitude"].get<double>()));
        }
        out.push_back(std::move(shop));
    }
    if (point) {
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a["distance"] < b["distance"]; });
    }
    return out;
}

nlohmann::json CatalogueRecords::shop(Database& db, const std::string& outletId) {
    auto row = db.queryOne(std::string(kShopColumns) + "WHERE outletId = ? AND closed = 0", {outletId});
    if (!row.is_object())
        return nullptr;
    return shopRecord(db, row);
}

nlohmann::json CatalogueRecords::shopsServing(Database& db, double latitude, double longitude) {
    auto out = nlohmann::json::array();
    for (auto& shop : shops(db, std::pair{latitude, longitude})) {
        if (shop["distance"].get<double>() <= shop["deliveryRadius"].get<double>())
            out.push_back(std::move(shop));
    }
    return out;
}

nlohmann::json CatalogueRecords::goods(const nlohmann::json& row) {
    const auto stock = row["stock"].get<std::int64_t>();
    nlohmann::json goods = {
        {"id", row["commoSkuNo"]},
        {"outletId", row["outletId"]},
        {"commoNo", row["commoNo"]},
        {"commoSkuNo", row["commoSkuNo"]},
        {"productId", row["productId"]},
        {"prodNo", row["productId"]},
        {"catNo", row["catNo"]},
        {"commoName", row["commoName"]},
        {"productName", row["commoName"]},
        {"prodName", row["commoName"]},
        {"description", row["description"]},
        {"adword", row["adword"]},
        {"imgUrl", row["defaultPic"]},
        {"defaultPic", row["defaultPic"]},
        {"picUrl", row["defaultPic"]},
        {"prodPic", row["defaultPic"]},
        {"price", row["price"]},
        {"salePrice", row["price"]},
        {"currentPrice", row["price"]},
        {"marketPrice", row["marketPrice"]},
        {"markerPrice", row["marketPrice"]},
        {"stock", std::to_string(stock)},
        {"saleNum", row["saleNum"]},
        {"showBuyState", stock > 0 ? "1" : "0"},
        {"showBuyStateName", stock > 0 ? "加入购物车" : "已售罄"},
        {"limitBuyNum", std::to_string(row.value("limitBuyNum", std::int64_t{0}))},
    };
    if (!text(row["adword"]).empty())
        goods["tag"] = {{"type", "1"}, {"typeName", text(row["adword"])}};
    if (row["isLifeService"] == 1)
        goods["isLifeService"] = true;
    return goods;
}

nlohmann::json CatalogueRecords::findGoods(Database& db, const std::string& number) {
    return db.queryOne(std::string(kGoodsColumns) + "WHERE productId = ?1 OR commoNo = ?1 OR commoSkuNo = ?1",
                       {number});
}

nlohmann::json CatalogueRecords::cartFigures(Database& db, std::int64_t memberId) {
    auto row = db.queryOne(
        "SELECT COALESCE(SUM(c.num * g.price), 0) AS amount, COALESCE(SUM(c.num), 0) AS pieces "
        "FROM cart_items c JOIN goods g ON g.productId = c.prodNo WHERE c.memberId = ?",
        {memberId});
    const double amount = row.is_object() && row["amount"].is_number() ? row["amount"].get<double>() : 0.0;
    const auto pieces = row.is_object() && row["pieces"].is_number() ? row["pieces"].get<std::int64_t>() : 0;
    return {{"priceTotalApp", money(amount)}, {"prodQuantityApp", std::to_string(pieces)}};
}

}  // namespace vomo::tools
