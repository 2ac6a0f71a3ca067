/*
 * Registers three public GET handlers that read a point's latitude and longitude from the query
 * and answer from the database: the home page's floors, a page of best sellers, and a keyword
 * search over goods. The last two start from goodsNear, which gathers the listed goods of every
 * shop serving the point, each marked with its shop's distance, then filter, sort and page that
 * list with Envelope::page. Floors are stored as JSON bodies. Their items are filled from the
 * goods they name, and their web links are made absolute. Each handler holds db by reference, so
 * db must outlive the router's use of them.
 */
#include "tools/backend/HomeRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FlashSales.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

/// How many best-selling goods the home page recommends.
constexpr std::size_t kRecommended = 15;

// The answer when no shop serves the point, returned as it stands rather than wrapped by
// Envelope::ok.
nlohmann::json notServed() {
    return {{"code", "10001"}, {"msg", "当前位置未开通到家服务"}};
}

/// The listed goods of every shop that delivers to the point, as goods records with "distance".
std::vector<nlohmann::json> goodsNear(Database& db, double lat, double lng) {
    std::vector<nlohmann::json> out;
    // Goods come grouped by shop, in the order shopsServing gives, and within a shop by g.sort;
    // the outlet id is bound as a parameter, not spliced into the SQL.
    for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
        for (const auto& row :
             db.query(std::string(CatalogueRecords::kGoodsColumns) + "WHERE g.outletId = ? AND " +
                          CatalogueRecords::kListed + " ORDER BY g.sort",
                      {text(shop["outletId"])})) {
            auto goods = CatalogueRecords::goods(db, row);
            goods["distance"] = shop["distance"];
            out.push_back(std::move(goods));
        }
    }
    return out;
}

/// A goods item of a floor: its name, picture, price and badge from the goods named in "params".
void fillGoodsItem(Database& db, nlohmann::json& item) {
    // An item without a params object holding productId, or whose goods is not found, is left as
    // it was.
    if (!item.contains("params") || !item["params"].is_object() || !item["params"].contains("productId"))
        return;
    auto row = CatalogueRecords::findGoods(db, text(item["params"]["productId"]));
    if (!row.is_object())
        return;
    const auto goods = CatalogueRecords::goods(db, row);
    // A title or picture already set on the item wins over the goods'; the price is always
    // overwritten, and an existing tag stays when the goods has none.
    if (!item.contains("title"))
        item["title"] = goods["commoName"];
    if (!item.contains("imgUrl"))
        item["imgUrl"] = goods["imgUrl"];
    item["price"] = CatalogueRecords::money(goods["price"].get<double>());
    if (goods.contains("tag"))
        item["tag"] = goods["tag"];
}

/// The flash-sale floors' items: the running sale's goods with its remaining time. The "s004" block shows
/// the sale itself first, then three of its goods.
nlohmann::json flashItems(Database& db, const std::string& style, std::int64_t now) {
    auto items = nlohmann::json::array();
    const auto sale = FlashSales::running(db, now);
    // With no running sale the items are empty, and the page handler then drops the whole floor.
    if (!sale)
        return items;
    const nlohmann::json secKill = {{"secKillState", "1"},
                                    {"timeRemain", std::to_string((sale->endsAt - now) * 1000)},
                                    {"timeRemainName", "距本场结束"}};
    // Only goods of the sale's slot that are on shelf; out-of-stock goods (stock = 0 sorts as 1)
    // come last, the rest in rowid order.
    auto goods = db.query(
        "SELECT f.commoSkuNo FROM flash_goods f JOIN goods g ON g.commoSkuNo = f.commoSkuNo WHERE f.slotNo = "
        "? AND "
        "g.onShelf = 1 ORDER BY g.stock = 0, f.rowid",
        {sale->slotNo});
    if (style == "s004") {
        nlohmann::json block = {{"title", "限时秒杀"},
                                {"to", "secKillPage"},
                                {"params", nlohmann::json::object()},
                                {"secKill", secKill}};
        if (!goods.empty())
            block["imgUrl"] = "goods/" + text(goods[0]["commoSkuNo"]).substr(3) + ".png";
        items.push_back(block);
    }
    for (const auto& row : goods) {
        // For "s004" the block is item 0, so stopping at four items keeps three goods; the
        // "secKill" style lists them all.
        if (style == "s004" && items.size() == 4)
            break;
        nlohmann::json item = {
            {"to", "productDetail"}, {"params", {{"productId", row["commoSkuNo"]}}}, {"secKill", secKill}};
        // Fills title, picture, price and tag from the productId just set.
        fillGoodsItem(db, item);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void HomeRequests::completeWebUrl(nlohmann::json& item, const std::string& host) {
    if (item.is_object() && item.contains("webUrl") && text(item["webUrl"]).rfind("http", 0) != 0)
        item["webUrl"] =
            "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/" + text(item["webUrl"]);
}

void HomeRequests::install(Router& router, Database& db) {
    router.json("GET", "dezi/app/index_page/getPageDataV2.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    // Both coordinates are read before the check, so a problem with either gives
                    // an empty answer.
                    if (data.problem())
                        return {};
                    // Checked before any floor is read, so an unserved point costs no floor
                    // queries.
                    if (CatalogueRecords::shopsServing(db, lat, lng).empty())
                        return notServed();
                    const auto now = db.clock().now();
                    const auto host = request.host.empty() ? std::string("127.0.0.1") : request.host;
                    auto floors = nlohmann::json::array();
                    for (const auto& row : db.query("SELECT id, body FROM floors ORDER BY sort")) {
                        // Parsing without exceptions turns a malformed body into a discarded
                        // value, so one bad row is logged and skipped instead of failing the page.
                        auto floor = nlohmann::json::parse(text(row["body"]), nullptr, false);
                        if (floor.is_discarded() || !floor.is_object()) {
                            platform::foundation::logLine("vomo-backend: floor " + row["id"].dump() +
                                                          " is not a JSON object; left out");
                            continue;
                        }
                        const auto style = text(floor["floorStyle"]);
                        // Flash-sale floors drop whatever cells their stored body had and take the
                        // running sale's; with none, the floor is left out.
                        if (style == "secKill" || style == "s004") {
                            floor["floorCellData"] = flashItems(db, style, now);
                            if (floor["floorCellData"].empty())
                                continue;
                        }
                        // Flash items pass through fillGoodsItem a second time, keeping their
                        // title and picture and recomputing the price; a floor without
                        // floorCellData gains it as null and fills nothing.
                        for (auto& item : floor["floorCellData"]) {
                            fillGoodsItem(db, item);
                            completeWebUrl(item, host);
                        }
                        floors.push_back(std::move(floor));
                    }
                    return Envelope::ok({{"data", floors}});
                });

    // The best sellers of the shops serving the point that can be bought.
    router.json(
        "GET", "dezi/app/index_page/getIndexPagePromotionData.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            const auto pageSize = data.pageSize("pageSize");
            const auto pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            // Goods are compared as JSON values: a showBuyState that is the number 0 rather than
            // the string "0" is dropped.
            auto near = goodsNear(db, lat, lng);
            std::erase_if(near, [](const auto& g) { return g["showBuyState"] != "0"; });
            // Stable, so best sellers with equal saleNum keep the shop and g.sort order.
            std::stable_sort(near.begin(), near.end(),
                             [](const auto& a, const auto& b) { return a["saleNum"] > b["saleNum"]; });
            // The cut to 15 comes before paging, so the total and every page lie within those 15.
            if (near.size() > kRecommended)
                near.resize(kRecommended);
            auto items = nlohmann::json::array();
            for (const auto& goods : near) {
                nlohmann::json item = {{"imgUrl", goods["imgUrl"]},
                                       {"title", goods["commoName"]},
                                       {"price", CatalogueRecords::money(goods["price"].get<double>())},
                                       {"to", "productDetail"},
                                       {"params", {{"productId", goods["commoSkuNo"]}}}};
                if (goods.contains("tag"))
                    item["tag"] = goods["tag"];
                items.push_back(std::move(item));
            }
            auto page = Envelope::page(items, pageNo, pageSize);
            return Envelope::ok({{"data", page["rows"]},
                                 {"hasNext", page["hasNext"]},
                                 {"pageNo", page["pageNo"]},
                                 {"total", page["total"]}});
        });

    // Sort keys: "price", "dist" (the shop's distance), "saleNum"; anything else keeps the shops' order.
    router.json("GET", "dezi/app/index_page/getBannerSearchData.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto pageSize = data.pageSize("pageSize");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    const auto keyword = data.escapedText("keyword");
                    auto sortField = data.text("sortFieldName", "default");
                    const auto sortType = data.text("sortType", "desc");
                    if (data.problem())
                        return {};
                    std::vector<nlohmann::json> found;
                    for (auto& goods : goodsNear(db, lat, lng)) {
                        // A plain substring match on the goods name, byte for byte.
                        if (text(goods["commoName"]).find(keyword) != std::string::npos)
                            found.push_back(std::move(goods));
                    }
                    // "dist" names the distance field that goodsNear added from the shop.
                    if (sortField == "dist")
                        sortField = "distance";
                    // Any other sort field keeps the order goodsNear gave.
                    if (sortField == "price" || sortField == "saleNum" || sortField == "distance") {
                        std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
                            // Any sortType other than "asc" sorts descending; ties keep their
                            // order, as the sort is stable.
                            return sortType == "asc" ? a[sortField] < b[sortField]
                                                     : b[sortField] < a[sortField];
                        });
                    }
                    auto products = nlohmann::json::array();
                    for (const auto& goods : found) {
                        nlohmann::json product = {
                            {"imgUrl", goods["imgUrl"]},
                            {"price", CatalogueRecords::money(goods["price"].get<double>())},
                            {"marketPrice", CatalogueRecords::money(goods["marketPrice"].get<double>())},
                            {"productId", goods["commoSkuNo"]},
                            {"productName", goods["commoName"]},
                            {"stock", goods["stock"]},
                            {"limitBuyNum", goods["limitBuyNum"]},
                            {"showBuyState", goods["showBuyState"]},
                            {"showBuyStateName", goods["showBuyStateName"]},
                            {"outletId", goods["outletId"]},
                            {"distance", goods["distance"]},
                            {"commoSkuNo", goods["commoSkuNo"]}};
                        if (goods.contains("tag"))
                            product["tag"] = goods["tag"];
                        products.push_back(std::move(product));
                    }
                    // Paging comes after filtering and sorting, so total counts every match, not
                    // just this page.
                    auto page = Envelope::page(products, pageNo, pageSize);
                    return Envelope::ok({{"productList", page["rows"]},
                                         {"hasNext", page["hasNext"]},
                                         {"pageNo", page["pageNo"]},
                                         {"total", page["total"]}});
                });
}

}  // namespace vomo::tools
