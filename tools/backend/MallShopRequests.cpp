/*
 * Registers the mall's public shop routes: a shop home built from its profile, banners and goods
 * floors, and a shop's nested category tree. It also registers a paged goods search within one
 * shop, the geo regions with their provinces, and a paged list of a province's shops. The helpers
 * above install each build one part of a reply straight from SQL rows. Handlers read parameters
 * through the DataReader and return empty when it reports a problem. They check that the shop or
 * province exists, wrap the result in MallEnvelope, and turn page number and size into an offset
 * with Envelope::pageStart.
 */
#include "tools/backend/MallShopRequests.h"

#include <nlohmann/json.hpp>
#include <string>

#include "tools/backend/BackendRequest.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

/// How many products a shop of the shop list shows.
constexpr std::int64_t kShopListProducts = 3;

/// A shop's categories under `parentNo` ("" for the first level), each with its own below it.
nlohmann::json mallShopCategoryTree(Database& db, const std::string& shopId, const std::string& parentNo) {
    // One query per category, so a tree of N categories costs N+1 queries. The recursion stops at
    // categories whose catNo is no row's parentNo.
    nlohmann::json list = db.query(
        "SELECT catName, catNo FROM mall_shop_categories WHERE shopId = ? AND parentNo = ? ORDER BY sort",
        {shopId, parentNo});
    for (nlohmann::json& category : list) {
        nlohmann::json below = mallShopCategoryTree(db, shopId, text(category["catNo"]));
        // A leaf category has no subCategories key at all, rather than an empty array.
        if (!below.empty())
            category["subCategories"] = std::move(below);
    }
    return list;
}

/// The shop's profile and name, as `shopInfo`; null for no such shop.
nlohmann::json mallShopInfo(Database& db, const std::string& shopId) {
    const nlohmann::json info = db.queryOne(
        "SELECT s.shopId, s.shopName, s.shopWebUrl, s.xnSettingId, p.shopLogo, p.backgroup, "
        "p.businessLicenseUrl, p.locationStr FROM mall_shops s LEFT JOIN mall_shop_profiles p "
        "ON p.shopId = s.shopId WHERE s.shopId = ?",
        {shopId});
    // queryOne gives a non-object when no shop matches, and this is turned into null so the caller
    // can test is_null. The LEFT JOIN keeps a shop without a profile row, whose profile fields are
    // then null.
    return info.is_object() ? info : nlohmann::json();
}

/// The shop's banners as floor cells: a banner without a picture has no `imgUrl`; one with a target has
/// its `jump`.
nlohmann::json mallShopBanners(Database& db, const std::string& shopId) {
    nlohmann::json banners = nlohmann::json::array();
    for (const auto& row : db.query(
             "SELECT imgUrl, title, jump FROM mall_shop_banners WHERE shopId = ? ORDER BY sort", {shopId})) {
        nlohmann::json cell = {{"title", row["title"]}};
        // Only a string imgUrl is copied, so a NULL column leaves the key out of the cell.
        if (row["imgUrl"].is_string())
            cell["imgUrl"] = row["imgUrl"];
        // jump is stored as JSON text and sent as parsed JSON. nlohmann's parse throws on text
        // that is not valid JSON.
        if (row["jump"].is_string())
            cell["jump"] = nlohmann::json::parse(text(row["jump"]));
        banners.push_back(std::move(cell));
    }
    return banners;
}

/// The shop's goods floors, each with its products as floor cells.
nlohmann::json mallShopFloors(Database& db, const std::string& shopId) {
    nlohmann::json floors = nlohmann::json::array();
    // Yields one floor per distinct floorSort and floorName pair, in floorSort order. Each floor
    // then costs its own query for its cells.
    for (const auto& floor : db.query("SELECT DISTINCT floorSort, floorName FROM mall_shop_floor_goods "
                                      "WHERE shopId = ? ORDER BY floorSort",
                                      {shopId})) {
        // price is the product's sellPrice. imgUrl is the commodity's first picture by sort, or
        // null when it has none. productName and title both carry the commodity name.
        nlohmann::json cells = db.query(
            "SELECT p.prodNo, c.commoNo, c.commoName AS productName, c.commoName AS title, p.sellPrice AS "
            "price, "
            "p.marketPrice, "
            "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort LIMIT 1) "
            "AS imgUrl FROM mall_shop_floor_goods g JOIN mall_products p ON p.prodNo = g.prodNo "
            "JOIN mall_commodities c ON c.commoNo = p.commoNo WHERE g.shopId = ? AND g.floorSort = ? "
            "ORDER BY g.sort",
            {shopId, floor["floorSort"].get<std::int64_t>()});
        floors.push_back({{"floorName", floor["floorName"]}, {"data", std::move(cells)}});
    }
    return floors;
}

/// The order of a shop search's sort key; null for a key the mall does not know.
const char* shopSearchOrder(const std::string& sortKey) {
    // The returned text is pasted into ORDER BY, so only these three fixed strings ever reach the
    // SQL. Ties fall back to commoNo, which keeps page boundaries stable. "price" names the search
    // query's own price column.
    return sortKey == "salesVolume" ? "c.salesVolume DESC, c.commoNo"
           : sortKey == "price"     ? "price, c.commoNo"
           : sortKey == "default"   ? "c.commoNo"
                                    : nullptr;
}

}  // namespace

void MallShopRequests::install(Router& router, Database& db) {
    router.mall("GET", "mall/shop/api/shopHome.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const std::string shopId = data.nonEmptyText("shopId");
                    if (data.problem())
                        return {};
                    nlohmann::json info = mallShopInfo(db, shopId);
                    if (info.is_null())
                        return MallEnvelope::fail("店铺不存在");
                    return MallEnvelope::ok({{"obj",
                                              {{"shopInfo", std::move(info)},
                                               {"banner", mallShopBanners(db, shopId)},
                                               {"floors", mallShopFloors(db, shopId)}}}});
                });

    router.mall(
        "GET", "mall/shop/api/shopProductCategories.ihtml", Router::Access::Public,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const std::string shopId = data.nonEmptyText("shopId");
            if (data.problem())
                return {};
            // The existence check separates an unknown shop, which fails, from a shop without
            // categories, which gets an empty list.
            if (!db.queryOne("SELECT shopId FROM mall_shops WHERE shopId = ?", {shopId}).is_object())
                return MallEnvelope::fail("店铺不存在");
            return MallEnvelope::ok({{"obj", {{"productCategories", mallShopCategoryTree(db, shopId, "")}}}});
        });

    // The word is matched within commodity names; a category takes in the categories below it; an empty
    // word or category leaves that out.
    router.mall(
        "GET", "mall/CommodityList/api/searchShopProduct.ihtml", Router::Access::Public,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const std::string shopId = data.nonEmptyText("shopId");
            // escapedText is read only for a non-empty keyWord. An empty word makes SQLite's
            // instr(name, '') return 1, so every commodity of the shop passes the name test.
            const std::string word =
                data.text("keyWord", "").empty() ? std::string() : data.escapedText("keyWord");
            const std::string catNo = data.text("catNo", "");
            const std::string sortKey = data.text("sortKey");
            const std::int64_t pageSize = data.pageSize("pageSize");
            const std::int64_t pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            // The key is checked after the reader. A missing sortKey is the reader's problem,
            // while an unknown one gets the fail envelope with the key echoed.
            const char* order = shopSearchOrder(sortKey);
            if (order == nullptr)
                return MallEnvelope::fail("不支持的排序方式: " + sortKey);
            // The recursive CTE starts at catNo and collects every category below it through
            // parentNo. UNION drops repeats, so a category reached twice is walked once. Numbered
            // parameters let ?3 serve both the CTE seed and the filter. When ?3 is '', the OR is
            // true before the subquery matters, and no category limits the result. prodNo and
            // price come from the commodity's first product by sort.
            nlohmann::json items = db.query(
                "WITH RECURSIVE below(catNo) AS (SELECT ?3 UNION SELECT k.catNo FROM mall_shop_categories k "
                "JOIN below b ON k.parentNo = b.catNo) "
                "SELECT c.commoNo, c.commoName AS productName, c.salesVolume, "
                "(SELECT p.prodNo FROM mall_products p WHERE p.commoNo = c.commoNo ORDER BY p.sort LIMIT 1) "
                "AS prodNo, "
                "(SELECT p.sellPrice FROM mall_products p WHERE p.commoNo = c.commoNo ORDER BY p.sort LIMIT "
                "1) "
                "AS price, "
                "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort LIMIT "
                "1) "
                "AS imgUrl FROM mall_commodities c WHERE c.shopId = ?1 AND instr(c.commoName, ?2) > 0 "
                "AND (?3 = '' OR c.commoNo IN (SELECT g.commoNo FROM mall_shop_category_goods g "
                "JOIN below b ON b.catNo = g.catNo)) ORDER BY " +
                    std::string(order) + " LIMIT ?4 OFFSET ?5",
                {shopId, word, catNo, pageSize, Envelope::pageStart(pageNo, pageSize)});
            return MallEnvelope::ok({{"obj", {{"data", std::move(items)}, {"pageNo", pageNo}}}});
        });

    router.mall("GET", "mall/CommodityList/api/geoRegion.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
                    nlohmann::json regions =
                        db.query("SELECT geoRegionCode, geoRegionName FROM mall_geo_regions ORDER BY sort");
                    // Each region gets a provinces array, which is empty when no province names
                    // it. This costs one query per region.
                    for (nlohmann::json& region : regions)
                        region["provinces"] = db.query(
                            "SELECT provinceCode, provinceName FROM mall_provinces WHERE geoRegionCode = ? "
                            "ORDER BY sort",
                            {text(region["geoRegionCode"])});
                    return MallEnvelope::ok({{"obj", {{"geoRegions", std::move(regions)}}}});
                });

    // The province's shops, each with its product count and its best-selling few; the province itself
    // stands at the top of the reply.
    router.mall(
        "GET", "mall/ShopList/api/shopList.ihtml", Router::Access::Public,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const std::string provinceCode = data.nonEmptyText("provinceCode");
            const std::int64_t pageSize = data.pageSize("pageSize");
            const std::int64_t pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            const nlohmann::json province =
                db.queryOne("SELECT provinceCode, provinceName FROM mall_provinces WHERE provinceCode = ?",
                            {provinceCode});
            if (!province.is_object())
                return MallEnvelope::fail("省份不存在: " + provinceCode);
            // The inner JOIN with profiles lists only shops that have a profile row in this
            // province. productNum counts products, not commodities, across all of the shop's
            // commodities.
            nlohmann::json shops = db.query(
                "SELECT s.shopId, s.shopName, p.shopLogo, p.locationStr, "
                "(SELECT COUNT(*) FROM mall_products x JOIN mall_commodities c ON c.commoNo = x.commoNo "
                "WHERE c.shopId = s.shopId) AS productNum "
                "FROM mall_shops s JOIN mall_shop_profiles p ON p.shopId = s.shopId WHERE p.provinceCode = ? "
                "ORDER BY s.shopId LIMIT ? OFFSET ?",
                {provinceCode, pageSize, Envelope::pageStart(pageNo, pageSize)});
            for (nlohmann::json& shop : shops) {
                // For each shop on the page, its kShopListProducts best-selling commodities, with
                // ties broken by commoNo. Price, prodNo and picture come from each commodity's
                // first product and picture by sort.
                nlohmann::json products = db.query(
                    "SELECT c.commoName AS productName, "
                    "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort "
                    "LIMIT 1) AS imgUrl, "
                    "(SELECT p.sellPrice FROM mall_products p WHERE p.commoNo = c.commoNo ORDER BY p.sort "
                    "LIMIT 1) AS price, "
                    "(SELECT p.prodNo FROM mall_products p WHERE p.commoNo = c.commoNo ORDER BY p.sort "
                    "LIMIT 1) AS prodNo, c.commoNo "
                    "FROM mall_commodities c WHERE c.shopId = ? ORDER BY c.salesVolume DESC, c.commoNo LIMIT "
                    "?",
                    {text(shop["shopId"]), kShopListProducts});
                shop["productList"] = std::move(products);
            }
            nlohmann::json reply =
                MallEnvelope::ok({{"obj", {{"data", std::move(shops)}, {"pageNo", pageNo}}}});
            // The province's code and name go at the top level of the envelope, beside its own
            // keys, not inside obj.
            reply["provinceCode"] = province["provinceCode"];
            reply["provinceName"] = province["provinceName"];
            return reply;
        });
}

}  // namespace vomo::tools
