/*
 * Builds the JSON records that the app's screens read from the shops, shop_hours, goods,
 * goods_images and limit_offers tables, often repeating one value under several keys. Shop records
 * come from rows selected with `kShopColumns`, with the shop's opening hours attached. The shop
 * list can carry distances from a point and is then ordered by them; `shopsServing` keeps the
 * shops whose delivery radius reaches that point. A goods record joins its row with the offer in
 * force at the database clock's now (`GoodsOffers`), which sets its price, limit, tags and
 * flash-sale timing. Cart figures price the checked, buyable cart lines of one shop through
 * `Checkout` and `Pricing`.
 */
#include "tools/backend/CatalogueRecords.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/backend/BackendClock.h"
#include "tools/backend/Checkout.h"
#include "tools/backend/Database.h"
#include "tools/backend/GeoDistance.h"
#include "tools/backend/GoodsOffers.h"

namespace vomo::tools {

namespace {

// Ends in a space, so callers append their WHERE clause straight after it.
constexpr const char* kShopColumns =
    "SELECT outletId, organId, outletName, url, description, telephone, mobilePhone, xnSettingId, "
    "fullAddress, "
    "businessLicenseUrl, cityName, latitude, longitude, deliveryRadius, minOrder, sendPrice, deliveryPrice, "
    "reduceOver, reduceBy, isLifeService, serviceArea FROM shops ";

// Six decimals, e.g. 31.2 gives "31.200000"; shop records carry their coordinates as such strings.
std::string coordinate(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    return buf;
}

nlohmann::json shopRecord(Database& db, const nlohmann::json& row) {
    // Hours in insertion order: "businessTimes" is the first period (an empty object when there
    // are none) and "businessTimesArr" holds them all.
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
        {"minOrder", row["minOrder"]},
        {"deliveryRadius", row["deliveryRadius"]},
        {"businessTimes", hours.empty() ? nlohmann::json::object() : hours[0]},
        {"businessTimesArr", hours},
    };
    // Screens count a shop as a life-service shop when the key is present at all.
    if (row["isLifeService"] == 1) {
        shop["isLifeService"] = true;
        shop["serviceArea"] = row["serviceArea"];
    }
    return shop;
}

// The periods joined by single spaces, each as "start-end", e.g. rows (a, b) and (c, d) give "a-b
// c-d"; an empty string when there are no hours.
std::string hoursText(Database& db, const std::string& outletId) {
    std::string out;
    for (const auto& h :
         db.query("SELECT timeStart, timeOver FROM shop_hours WHERE outletId = ? ORDER BY rowid", {outletId}))
        out += (out.empty() ? "" : " ") + text(h["timeStart"]) + "-" + text(h["timeOver"]);
    return out;
}

}  // namespace

// Two decimals, e.g. 20 gives "20.00", as the promotion tags write their amounts.
std::string CatalogueRecords::money(double amount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    return buf;
}

nlohmann::json CatalogueRecords::shops(Database& db, std::optional<std::pair<double, double>> point) {
    auto out = nlohmann::json::array();
    // Only open shops, in their stored sort order.
    for (const auto& row : db.query(std::string(kShopColumns) + "WHERE closed = 0 ORDER BY sort")) {
        auto shop = shopRecord(db, row);
        if (point) {
            // The distance is cut to whole metres before it is stored.
            shop["distance"] = static_cast<std::int64_t>(GeoDistance::metres(
                point->first, point->second, row["latitude"].get<double>(), row["longitude"].get<double>()));
        }
        out.push_back(std::move(shop));
    }
    if (point) {
        // A stable sort, so shops at the same whole-metre distance keep their stored sort order.
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a["distance"] < b["distance"]; });
    }
    return out;
}

nlohmann::json CatalogueRecords::shop(Database& db, const std::string& outletId) {
    // Null for an unknown shop and for a closed one alike.
    auto row = db.queryOne(std::string(kShopColumns) + "WHERE outletId = ? AND closed = 0", {outletId});
    if (!row.is_object())
        return nullptr;
    return shopRecord(db, row);
}

nlohmann::json CatalogueRecords::shopsServing(Database& db, double latitude, double longitude) {
    auto out = nlohmann::json::array();
    for (auto& shop : shops(db, std::pair{latitude, longitude})) {
        // Compares the whole-metre distance with the radius, so a shop exactly at its radius is
        // kept.
        if (shop["distance"].get<double>() <= shop["deliveryRadius"].get<double>())
            out.push_back(std::move(shop));
    }
    return out;
}

nlohmann::json CatalogueRecords::promotionTags(Database& db, const std::string& outletId) {
    auto tags = nlohmann::json::array();
    auto row = db.queryOne(
        "SELECT sendPrice, reduceOver, reduceBy, isLifeService FROM shops WHERE outletId = ?", {outletId});
    // An unknown shop gets no tags.
    if (!row.is_object())
        return tags;
    const auto now = db.clock().now();
    // The free-delivery tag (type 0) is shown only for a shop that is not a life-service shop and
    // whose free-delivery amount is above 0.
    if (row["isLifeService"] != 1 && row["sendPrice"].get<double>() > 0)
        tags.push_back({{"type", 0}, {"words", "满" + money(row["sendPrice"].get<double>()) + "元免配送费"}});
    // An offer is current when startsAt <= now < endsAt; one such offer on any shelved goods of
    // the shop is enough for the type 2 tag.
    auto limited = db.query(
        "SELECT l.perMember FROM limit_offers l JOIN goods g ON g.commoSkuNo = l.commoSkuNo WHERE g.outletId "
        "= ? "
        "AND g.onShelf = 1 AND l.startsAt <= ? AND ? < l.endsAt",
        {outletId, now, now});
    if (!limited.empty())
        tags.push_back({{"type", 2}, {"words", "部分商品限时特价，每人限购"}});
    // E.g. reduceOver 100 and reduceBy 20 give "满100.00元减20.00元"; no tag when reduceBy is 0.
    if (row["reduceBy"].get<double>() > 0) {
        tags.push_back({{"type", 3},
                        {"words", "满" + money(row["reduceOver"].get<double>()) + "元减" +
                                      money(row["reduceBy"].get<double>()) + "元"}});
    }
    return tags;
}

nlohmann::json CatalogueRecords::goods(Database& db, const nlohmann::json& row) {
    const auto stock = row["stock"].get<std::int64_t>();
    const bool onShelf = row["onShelf"] == 1;
    const auto sku = text(row["commoSkuNo"]);
    const auto name = displayName(row);
    const auto offer = GoodsOffers::of(db, sku, row["price"].get<double>(), db.clock().now());
    const double market = originalPrice(row);
    // Off the shelf (state 1) comes before out of stock (state 3), so goods that are both show as
    // off the shelf.
    std::string buyState = "0", buyStateName = "加入购物车";
    if (!onShelf) {
        buyState = "1";
        buyStateName = "已下架";
    } else if (stock <= 0) {
        buyState = "3";
        buyStateName = "已抢光";
    }
    nlohmann::json goods = {
        {"id", sku},
        {"outletId", row["outletId"]},
        {"commoNo", row["commoNo"]},
        {"commoSkuNo", sku},
        {"productId", row["productId"]},
        {"prodNo", row["productId"]},
        {"catNo", row["catNo"]},
        {"commoName", name},
        {"productName", name},
        {"prodName", name},
        {"spec", row["spec"]},
        {"adword", row["adword"]},
        {"imgUrl", row["defaultPic"]},
        {"defaultPic", row["defaultPic"]},
        {"picUrl", row["defaultPic"]},
        {"prodPic", row["defaultPic"]},
        {"price", offer.price},
        {"salePrice", offer.price},
        {"currentPrice", offer.price},
        {"marketPrice", market},
        {"markerPrice", market},
        {"stock", std::to_string(stock)},
        {"saleNum", row["saleNum"]},
        {"showBuyState", buyState},
        {"showBuyStateName", buyStateName},
        {"limitBuyNum", std::to_string(offer.perMember)},
        {"explanation", {{"infoList", offer.infoList}}},
    };
    // A flash offer's tip is the last entry of its info list and a limit offer's the first, so
    // offers of these kinds are read as having at least one entry.
    if (offer.kind == GoodsOffers::Kind::Flash) {
        goods["tag"] = {{"type", "1"}, {"typeName", "秒杀"}};
        goods["promotionTip"] = "秒杀商品，请尽快结算";
        goods["promotionTag"] = {{"words", "限时秒杀"}, {"tip", offer.infoList.back()}};
    } else if (offer.kind == GoodsOffers::Kind::Limit) {
        goods["tag"] = {{"type", "2"}, {"typeName", "限购"}};
        goods["promotionTip"] = offer.infoList.front();
        goods["promotionTag"] = {{"words", "限购"}, {"tip", offer.infoList.front()}};
    }
    // Flash-sale timing is added only when the offer has a state; the remaining time goes as a
    // string of milliseconds.
    if (!offer.secKillState.empty()) {
        goods["secKillInfo"] = {{"secKillState", offer.secKillState},
                                {"timeRemain", std::to_string(offer.timeRemainMs)},
                                {"timeRemainName", offer.timeRemainName}};
    }
    if (row["isLifeService"] == 1) {
        goods["isLifeService"] = true;
        const auto shop =
            db.queryOne("SELECT serviceArea FROM shops WHERE outletId = ?", {text(row["outletId"])});
        // The service area is taken from the shop, or an empty string when no shop row matches.
        goods["serviceArea"] = shop.is_object() ? shop["serviceArea"] : nlohmann::json("");
        goods["serviceLength"] = row["spec"];
        goods["serviceTimeText"] = hoursText(db, text(row["outletId"]));
        // The service content is the advertising words, or the goods' plain name (without its
        // spec) when they are empty.
        goods["serviceContent"] = text(row["adword"]).empty() ? text(row["commoName"]) : text(row["adword"]);
    }
    return goods;
}

double CatalogueRecords::originalPrice(const nlohmann::json& row) {
    // An offer sells below the goods' own price, so the own price stands struck when the reference is lower.
    return std::max(row["marketPrice"].get<double>(), row["price"].get<double>());
}

// E.g. "Milk" with spec "1L" gives "Milk 1L"; an empty spec adds no space.
std::string CatalogueRecords::displayName(const nlohmann::json& row) {
    return text(row["commoName"]) + (text(row["spec"]).empty() ? "" : " " + text(row["spec"]));
}

nlohmann::json CatalogueRecords::findGoods(Database& db, const std::string& number) {
    // One parameter, `?1`, is bound once and matched against all three columns. Callers check
    // `is_object()` to tell whether a row was found.
    return db.queryOne(
        std::string(kGoodsColumns) + "WHERE g.productId = ?1 OR g.commoNo = ?1 OR g.commoSkuNo = ?1",
        {number});
}

nlohmann::json CatalogueRecords::images(Database& db, const nlohmann::json& row) {
    auto out = nlohmann::json::array();
    // Only the paths, in the images' sort order.
    for (const auto& image : db.query("SELECT path FROM goods_images WHERE commoSkuNo = ? ORDER BY sort",
                                      {text(row["commoSkuNo"])}))
        out.push_back(image["path"]);
    return out;
}

nlohmann::json CatalogueRecords::cartFigures(Database& db, std::int64_t memberId,
                                             const std::string& outletId) {
    // Only lines that are to be bought count, both for pieces and for the price, e.g. checked
    // lines of 2 and 3 pieces give "5".
    const auto lines = Checkout::toBuy(Checkout::cart(db, memberId, outletId));
    std::int64_t pieces = 0;
    for (const auto& line : lines)
        pieces += line.quantity;
    Pricing::Amounts amounts;
    // Without shop rules the amounts stay default; pricing is for pick-up, as in the cart's own
    // totals.
    if (auto shop = Checkout::shopRules(db, outletId))
        amounts = Pricing::amounts(*shop, lines, Pricing::Delivery::PickUp, nullptr);
    return {{"priceTotalApp", Pricing::text(amounts.priceTotal - amounts.reduction)},
            {"prodQuantityApp", std::to_string(pieces)}};
}

}  // namespace vomo::tools
