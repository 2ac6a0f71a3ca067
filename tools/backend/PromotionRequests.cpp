/*
 * Serves the home page's promotion, channel, flash-sale, limited-purchase and category-collection
 * pages. Most routes take the shops CatalogueRecords::shopsServing returns for the point and, shop
 * by shop, query its listed goods joined with the page's own table, turning each row into a list
 * entry through product; shops with nothing to show are left out. Paging goes through
 * Envelope::page, over shops or over goods depending on the route. Every route stops with an empty
 * value once the reader reports a problem with its fields, and an unknown promotion, channel, shop
 * or collection gets Envelope::fail.
 */
#include "tools/backend/PromotionRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FlashSales.h"
#include "tools/backend/HomeRequests.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

/// A goods entry of the promotion, flash-sale and limited-purchase lists: prices as text, and "productId"
/// the number the goods detail is opened with.
nlohmann::json product(const nlohmann::json& goods) {
    // The prices become money text while stock, limits and buy state pass through as the goods
    // record has them; productId is set from commoSkuNo and the record's own productId moves to
    // prodNo.
    nlohmann::json p = {{"imgUrl", goods["imgUrl"]},
                        {"price", CatalogueRecords::money(goods["price"].get<double>())},
                        {"marketPrice", CatalogueRecords::money(goods["marketPrice"].get<double>())},
                        {"productId", goods["commoSkuNo"]},
                        {"productName", goods["commoName"]},
                        {"commoSkuNo", goods["commoSkuNo"]},
                        {"prodNo", goods["productId"]},
                        {"outletId", goods["outletId"]},
                        {"stock", goods["stock"]},
                        {"limitBuyNum", goods["limitBuyNum"]},
                        {"showBuyState", goods["showBuyState"]},
                        {"showBuyStateName", goods["showBuyStateName"]}};
    // The tag is copied only when the record has one; isLimited reads it.
    if (goods.contains("tag"))
        p["tag"] = goods["tag"];
    // limitBuyNum is compared with the string "0"; any other value adds an adword naming the
    // limit, 2 giving "每人限购2件".
    if (goods["limitBuyNum"] != "0")
        p["adword"] = "每人限购" + text(goods["limitBuyNum"]) + "件";
    return p;
}

/// The listed goods of a shop that pass `keep`, as goods records.
template <typename Keep>
std::vector<nlohmann::json> shopGoods(Database& db, const std::string& outletId, Keep keep) {
    // All listed goods of the shop are read in their sort order and made into full records before
    // keep sees them, so keep can test any record field, such as the tag.
    std::vector<nlohmann::json> out;
    for (const auto& row :
         db.query(std::string(CatalogueRecords::kGoodsColumns) + "WHERE g.outletId = ? AND " +
                      CatalogueRecords::kListed + " ORDER BY g.sort",
                  {outletId})) {
        auto goods = CatalogueRecords::goods(db, row);
        if (keep(goods))
            out.push_back(std::move(goods));
    }
    return out;
}

/// A channel of the home page: its title (empty when there is no such channel), its banner, and its
/// shops serving the point, nearest first, as the channel rows read them.
struct Channel {
    std::string title;
    std::string banner;
    // Starts as an empty array, so a channel without member shops pages as an empty list.
    nlohmann::json shops = nlohmann::json::array();
};

/// A shop of a channel list: the keys of the channel's shop record. "productQuantity" counts its listed
/// goods, "salesVolumeOfMonth" its sales as its shop home counts them.
nlohmann::json channelShop(Database& db, const nlohmann::json& shop, const std::string& badge) {
    const auto outletId = text(shop["outletId"]);
    // Two extra queries per shop: the count of its listed goods under the same listing condition
    // the lists use, and the sum of saleNum over all its goods, listed or not, 0 when it has none.
    const auto counts =
        db.queryOne(std::string("SELECT COUNT(*) AS listed FROM goods g WHERE g.outletId = ? AND ") +
                        CatalogueRecords::kListed,
                    {outletId});
    const auto sales =
        db.queryOne("SELECT COALESCE(SUM(saleNum), 0) AS n FROM goods WHERE outletId = ?", {outletId});
    // Distance and the counts go out as text; isLifeService is true whenever the shop record has
    // that key, whatever its value.
    return {{"shopId", outletId},
            {"shopName", shop["outletName"]},
            {"imgUrl", shop["url"]},
            {"distance", std::to_string(shop["distance"].get<std::int64_t>())},
            {"latitude", shop["latitude"]},
            {"longitude", shop["longitude"]},
            {"productQuantity", std::to_string(counts["listed"].get<std::int64_t>())},
            {"salesVolumeOfMonth", std::to_string(sales["n"].get<std::int64_t>())},
            {"isLifeService", shop.contains("isLifeService")},
            {"lifeChannelTitle", badge}};
}

Channel channel(Database& db, const std::string& channelId, double lat, double lng) {
    // The title comes from the settings and the banner path is always derived from the id: channel
    // 7 gets "banner/channel-7.png".
    Channel c{db.setting("channel." + channelId + ".title"), "banner/channel-" + channelId + ".png"};
    // An empty title means there is no such channel, and no shops are read.
    if (c.title.empty())
        return c;
    for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
        // A serving shop belongs to the channel only when a channel_shops row pairs the two; that
        // row's lifeChannelTitle becomes the shop's badge, and shopsServing's order is kept.
        const auto member =
            db.queryOne("SELECT lifeChannelTitle FROM channel_shops WHERE channelId = ? AND outletId = ?",
                        {channelId, text(shop["outletId"])});
        if (member.is_object())
            c.shops.push_back(channelShop(db, shop, text(member["lifeChannelTitle"])));
    }
    return c;
}

bool isLimited(const nlohmann::json& goods) {
    // Goods without a tag are never limited.
    return goods.contains("tag") && goods["tag"]["type"] == "2";
}

}  // namespace

void PromotionRequests::install(Router& router, Database& db) {
    // A promotion takes in its goods at the shops serving the point.
    router.json(
        "GET", "dezi/app/index_page/toPreferentialPromotionPage.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            // promotionId defaults to empty, which reads as an unknown promotion unless a row has
            // the empty id.
            const auto promotionId = data.text("promotionId", "");
            const auto pageSize = data.pageSize("pageSize");
            const auto pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            auto promotion = db.queryOne("SELECT title FROM promotions WHERE promotionId = ?", {promotionId});
            if (!promotion.is_object())
                return Envelope::fail("活动不存在");
            auto shops = nlohmann::json::array();
            std::int64_t products = 0;
            for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                auto list = nlohmann::json::array();
                // The promotion's goods come in promotion_goods rowid order rather than the goods'
                // own sort.
                for (const auto& row : db.query(std::string(CatalogueRecords::kGoodsColumns) +
                                                    "JOIN promotion_goods p ON p.commoSkuNo = g.commoSkuNo "
                                                    "WHERE p.promotionId = ? AND g.outletId = ? AND " +
                                                    CatalogueRecords::kListed + " ORDER BY p.rowid",
                                                {promotionId, text(shop["outletId"])}))
                    list.push_back(product(CatalogueRecords::goods(db, row)));
                if (list.empty())
                    continue;
                // productNum counts the goods of every shop listed, not only those of the page
                // returned.
                products += static_cast<std::int64_t>(list.size());
                shops.push_back({{"shopId", shop["outletId"]},
                                 {"shopName", shop["outletName"]},
                                 {"distance", shop["distance"]},
                                 {"latitude", shop["latitude"]},
                                 {"longitude", shop["longitude"]},
                                 {"productList", list}});
            }
            // The page is of shops: pageSize shops, each with all its promotion goods.
            auto page = Envelope::page(shops, pageNo, pageSize);
            return Envelope::ok({{"promotionTitle", promotion["title"]},
                                 {"shopList", page["rows"]},
                                 {"hasNext", page["hasNext"]},
                                 {"total", page["total"]},
                                 {"productNum", products}});
        });

    router.json("GET", "dezi/app/index_page/toChannelOutletPage.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto channelId = data.text("channelId");
                    const auto pageSize = data.pageSize("pageSize");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    if (data.problem())
                        return {};
                    const auto found = channel(db, channelId, lat, lng);
                    if (found.title.empty())
                        return Envelope::fail("频道不存在");
                    // Paged over the channel's shops; pageNo is echoed back in the reply.
                    auto page = Envelope::page(found.shops, pageNo, pageSize);
                    return Envelope::ok({{"data", page["rows"]},
                                         {"channelTitle", found.title},
                                         {"bannerImgUrl", found.banner},
                                         {"hasNext", page["hasNext"]},
                                         {"total", page["total"]},
                                         {"pageNo", pageNo}});
                });

    // A channel's own floors, as seeded; a relative "webUrl" names a page of this server.
    router.json(
        "GET", "dezi/app/index_page/getChannelFloorPage.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto channelId = data.text("channelId");
            if (data.problem())
                return {};
            // Floors are keyed by channelId alone, but the channel must still have a title setting
            // for any to be served.
            const auto title = db.setting("channel." + channelId + ".title");
            if (title.empty())
                return Envelope::fail("频道不存在");
            auto floors = nlohmann::json::array();
            for (const auto& row : db.query(
                     "SELECT id, body FROM channel_floors WHERE channelId = ? ORDER BY sort", {channelId})) {
                // Parsed without exceptions, so bad JSON comes back discarded; it and any body
                // that is not an object are logged with the row id and skipped, and the rest of
                // the page still goes out.
                auto floor = nlohmann::json::parse(text(row["body"]), nullptr, false);
                if (floor.is_discarded() || !floor.is_object()) {
                    platform::foundation::logLine("vomo-backend: channel floor " + row["id"].dump() +
                                                  " is not a JSON object; left out");
                    continue;
                }
                // Each cell's webUrl is completed against the host the request came in with.
                for (auto& item : floor["floorCellData"])
                    HomeRequests::completeWebUrl(item, request.host);
                floors.push_back(std::move(floor));
            }
            return Envelope::ok({{"config", {{"channelId", channelId}, {"title", title}}}, {"data", floors}});
        });

    // The flash-sale list: the running sale and the next two as slots; the goods of the chosen slot at the
    // shops serving the point. "timeId" empty: the running sale. Code "1" when no shop near sells any.
    router.json(
        "GET", "dezi/app/index_page/secKill.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            const auto pageSize = data.pageSize("pageSize");
            const auto pageNo = data.pageNumber("pageNo", pageSize);
            const auto timeId = data.text("timeId", "");
            if (data.problem())
                return {};
            const auto now = db.clock().now();
            // The sales and the serving shops are read once and shared by goodsOfSale, which runs
            // for several sales.
            const auto sales = FlashSales::around(db, now, 3);
            const auto served = CatalogueRecords::shopsServing(db, lat, lng);
            auto goodsOfSale = [&](const FlashSales::Sale& sale) {
                auto list = nlohmann::json::array();
                for (const auto& shop : served) {
                    for (const auto& row : db.query(
                             std::string(CatalogueRecords::kGoodsColumns) +
                                 "JOIN flash_goods f ON f.commoSkuNo = g.commoSkuNo WHERE f.slotNo = ? AND "
                                 "g.outletId = ? AND " +
                                 CatalogueRecords::kListed + " ORDER BY f.rowid",
                             {sale.slotNo, text(shop["outletId"])})) {
                        auto item = product(CatalogueRecords::goods(db, row));
                        // One more query per goods row reads the slot's own price from
                        // flash_goods.
                        auto flashPrice = db.queryOne(
                            "SELECT price FROM flash_goods WHERE slotNo = ? AND "
                            "commoSkuNo = ?",
                            {sale.slotNo, text(row["commoSkuNo"])});
                        // The slot's price, also for a slot to come; the struck price stays the goods'.
                        item["price"] = CatalogueRecords::money(flashPrice["price"].get<double>());
                        // A sale not yet started shows state "4" whatever the stock; a running one
                        // shows "6" when stock is 0 or less and "2" otherwise.
                        if (sale.startsAt > now) {
                            item["showBuyState"] = "4";
                            item["showBuyStateName"] = "即将开始";
                        } else if (row["stock"].get<std::int64_t>() <= 0) {
                            item["showBuyState"] = "6";
                            item["showBuyStateName"] = "已抢光";
                        } else {
                            item["showBuyState"] = "2";
                            item["showBuyStateName"] = "马上抢";
                        }
                        list.push_back(std::move(item));
                    }
                }
                return list;
            };
            bool any = false;
            for (const auto& sale : sales)
                any = any || !goodsOfSale(sale).empty();
            if (!any)
                return {{"code", "1"}, {"msg", "目前没有秒杀活动"}};
            const FlashSales::Sale* chosen = &sales.front();
            if (!timeId.empty()) {
                auto it = std::find_if(sales.begin(), sales.end(),
                                       [&](const auto& s) { return s.saleId == timeId; });
                // A timeId not among the current sales, such as one of a sale that has moved on,
                // gets a fail asking for a refresh.
                if (it == sales.end())
                    return Envelope::fail("该场秒杀已结束，请刷新");
                chosen = &*it;
            }
            auto slots = nlohmann::json::array();
            for (const auto& sale : sales)
                slots.push_back({{"imgUrl", "banner/flash-" + sale.slotNo + ".png"},
                                 {"timeHourMinute", sale.startTime},
                                 {"timeId", sale.saleId},
                                 {"timeInfo", sale.startsAt <= now ? "抢购中" : "即将开始"}});
            // The chosen sale's goods are queried again here and paged; slots list every sale
            // whichever is chosen.
            auto page = Envelope::page(goodsOfSale(*chosen), pageNo, pageSize);
            return Envelope::ok({{"hasNext", page["hasNext"]},
                                 {"grabeTime", {{"imgUrl", "banner/flash.png"}}},
                                 {"data", page["rows"]},
                                 {"grabeTimes", slots},
                                 {"adwords", "每日三场，好货低至五折，每人限购"},
                                 {"timeRemainName", "距本场结束"},
                                 {"timeRemain", std::to_string((sales.front().endsAt - now) * 1000)}});
        });

    router.json(
        "GET", "dezi/app/index_page/toPurchaseLimitCommodityPage.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            const auto pageSize = data.pageSize("pageSize");
            const auto pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            auto rows = nlohmann::json::array();
            std::int64_t products = 0;
            for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                auto list = nlohmann::json::array();
                // Only limited goods are kept; a shop with none is skipped below.
                for (const auto& goods : shopGoods(db, text(shop["outletId"]), isLimited))
                    list.push_back(product(goods));
                if (list.empty())
                    continue;
                products += static_cast<std::int64_t>(list.size());
                rows.push_back(
                    {{"shopId", shop["outletId"]}, {"shopName", shop["outletName"]}, {"productList", list}});
            }
            auto page = Envelope::page(rows, pageNo, pageSize);
            // shopNum and productNum count every shop with limited goods and all of their goods,
            // not only the page's; they are added to the page object, which is returned whole.
            page["shopNum"] = rows.size();
            page["productNum"] = products;
            page["bannerImgUrl"] = "banner/limit.png";
            return Envelope::ok(page);
        });

    router.json("GET", "dezi/app/index_page/toPurchaseLimitOutletPage.ihtml", Access::Public,
                Source::QueryData, [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto shopId = data.text("shopId");
                    const auto pageSize = data.pageSize("pageSize");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    if (data.problem())
                        return {};
                    // Unlike the list routes above, this one takes a shop directly and reads no
                    // coordinates.
                    if (CatalogueRecords::shop(db, shopId).is_null())
                        return Envelope::fail("店铺不存在");
                    auto list = nlohmann::json::array();
                    for (auto& goods : shopGoods(db, shopId, isLimited)) {
                        // The entry's price and marketPrice are set back to the record's own
                        // values rather than money text, then merged over the full record, so each
                        // item carries every goods field plus the list keys, the entry's values
                        // winning where keys meet.
                        auto entry = product(goods);
                        entry["price"] = goods["price"];
                        entry["marketPrice"] = goods["marketPrice"];
                        goods.update(entry);
                        list.push_back(std::move(goods));
                    }
                    auto page = Envelope::page(list, pageNo, pageSize);
                    // Signed-in members also get this shop's cart figures merged into the page.
                    if (request.memberId)
                        page.update(CatalogueRecords::cartFigures(db, *request.memberId, shopId));
                    return Envelope::ok(page);
                });

    // A collection names its own categories, each gathering first-level categories of several shops; a
    // page shows the shops serving the point that sell goods of the page's category (the first named one
    // when the request names none).
    router.json(
        "GET", "dezi/app/index_page/toCommodityCateSetPage.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto collectNo = data.text("productCategoryCollectNo");
            auto current = data.text("currentCategoryNo", "");
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            if (data.problem())
                return {};
            const auto title = db.setting("collection." + collectNo + ".title");
            if (title.empty())
                return Envelope::fail("分类集合不存在");
            auto categories = nlohmann::json::array();
            std::string gathers;
            for (auto& row : db.query("SELECT categoryNo, categoryName, gathers FROM collection_categories "
                                      "WHERE collectNo = ? ORDER BY sort",
                                      {collectNo})) {
                // A category with a null name counts as unnamed: it cannot become the default
                // current category and goes out without a categoryName key.
                const bool named = row["categoryName"].is_string();
                if (current.empty() && named)
                    current = text(row["categoryNo"]);
                // Only the gathers of the row matching the current category are kept; when current
                // matches no row, gathers stays empty and no shop is listed.
                if (text(row["categoryNo"]) == current)
                    gathers = text(row["gathers"]);
                if (!named)
                    row.erase("categoryName");
                // gathers are only used to find shop categories and are never sent.
                row.erase("gathers");
                categories.push_back(std::move(row));
            }
            std::vector<std::string> shopCategories;
            // gathers is a whitespace-separated list of shop category numbers: "c10 c20" gives two
            // categories.
            std::istringstream words(gathers);
            for (std::string catNo; words >> catNo;)
                shopCategories.push_back(catNo);
            auto shopProducts = nlohmann::json::array();
            for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                auto list = nlohmann::json::array();
                for (const auto& catNo : shopCategories) {
                    // ?2 appears twice so the one category number binds both places: goods in the
                    // category itself or in a category directly below it. A shop's goods are
                    // appended category by category in the gathered order.
                    for (const auto& row :
                         db.query(std::string(CatalogueRecords::kGoodsColumns) + "WHERE g.outletId = ? AND " +
                                      CatalogueRecords::kListed +
                                      " AND (g.catNo = ?2 OR g.catNo IN (SELECT catNo FROM "
                                      "categories WHERE parentNo = ?2)) "
                                      "ORDER BY g.sort",
                                  {text(shop["outletId"]), catNo}))
                        list.push_back(CatalogueRecords::goods(db, row));
                }
                // Not paged: every serving shop with matching goods goes out at once.
                if (!list.empty())
                    shopProducts.push_back({{"shopId", shop["outletId"]},
                                            {"shopName", shop["outletName"]},
                                            {"productList", list}});
            }
            return Envelope::ok({{"productCategoryCollectTitle", title},
                                 {"categoryList", categories},
                                 {"currentCategoryNo", current},
                                 {"shopProductList", shopProducts}});
        });
}

}  // namespace vomo::tools
