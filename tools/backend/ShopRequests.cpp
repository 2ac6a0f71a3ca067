/*
 * Registers the public shop and goods endpoints on the router. Each is a lambda holding a
 * reference to the database. Each handler reads its parameters through DataReader and returns null
 * JSON as soon as the reader reports a problem; otherwise it answers through Envelope, except for
 * the 20001 reply of the shop home. Goods lists come from goodsOf, which appends a WHERE clause to
 * the shared goods column list and shapes each row with CatalogueRecords. Paging is done in memory
 * by Envelope::page, after the whole list has been built.
 */
#include "tools/backend/ShopRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FlashSales.h"
#include "tools/backend/GoodsOffers.h"
#include "tools/backend/PercentCoding.h"
#include "tools/backend/Router.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

// Runs the shared goods column list followed by `where`, which must begin with its own WHERE and
// may end with ORDER BY, with `args` bound in order. Each row is converted with
// CatalogueRecords::goods, and no match gives an empty array.
nlohmann::json goodsOf(Database& db, const std::string& where, const std::vector<SqlValue>& args) {
    auto out = nlohmann::json::array();
    for (const auto& row : db.query(std::string(CatalogueRecords::kGoodsColumns) + where, args))
        out.push_back(CatalogueRecords::goods(db, row));
    return out;
}

/// A page of goods in both places screens look for it: in "obj" itself and in "obj"."pageFinder".
nlohmann::json goodsPage(const nlohmann::json& all, std::int64_t pageNo, std::int64_t pageSize) {
    // Paging happens in memory on the full list. The nested "pageFinder" gets a copy of the same
    // page, so both places carry the same rows and figures.
    auto page = Envelope::page(all, pageNo, pageSize);
    page["pageFinder"] = page;
    return page;
}

/// Listed goods of the category or of its sub-categories.
constexpr const char* kInCategory =
    " AND (g.catNo = ? OR g.catNo IN (SELECT catNo FROM categories WHERE parentNo = ?))";

}  // namespace

// Every handler captures `db` by reference, so the database has to outlive the router's calls to
// them.
void ShopRequests::install(Router& router, Database& db) {
    // The nearby shops page reads "obj" itself as the list of shops.
    router.json("GET", "dezi/panoinfo/searchOutlets.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto city = data.escapedText("cityName");
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto pageSize = data.pageSize("pageSize", 1000, 1000);
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    if (data.problem())
                        return {};
                    // The city filter runs after CatalogueRecords::shops has built every shop for
                    // the given point, and paging runs after the filter. So pageNo and pageSize
                    // count only shops of the city, and only the page's "rows" are returned,
                    // without the paging figures.
                    auto inCity = nlohmann::json::array();
                    for (auto& shop : CatalogueRecords::shops(db, std::pair{lat, lng})) {
                        // This is an exact match of the reply's cityName against the request's
                        // value, so a city spelled differently finds nothing.
                        if (shop["cityName"] == city)
                            inCity.push_back(std::move(shop));
                    }
                    return Envelope::ok(Envelope::page(inCity, pageNo, pageSize)["rows"]);
                });

    // A shop whose home page is not set up yet answers 20001; the screen offers all goods instead.
    router.json(
        "POST", "deziMall/outlet/index/shopHome.ihtml", Access::Public, Source::Form,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outletId");
            if (data.problem())
                return {};
            auto shop = CatalogueRecords::shop(db, outletId);
            // The existence check comes before the homeConfigured query, so an unknown outletId is
            // answered as a missing shop rather than with 20001.
            if (shop.is_null())
                return Envelope::fail("店铺不存在");
            // Any homeConfigured value other than 1, including an unset one, gives the 20001
            // answer, which is built by hand rather than through Envelope.
            if (db.queryOne("SELECT homeConfigured FROM shops WHERE outletId = ?",
                            {outletId})["homeConfigured"] != 1)
                return {{"code", "20001"}, {"msg", "该店铺首页正在装修中，先看看全部商品吧"}};
            shop["businessTimes"] = shop["businessTimesArr"];
            // Sums saleNum over every goods row of the shop, with no listed filter. COALESCE turns
            // a shop with no goods into 0, and the total is sent as a string, e.g. 12 and 30 give
            // "42".
            auto sales = db.queryOne("SELECT COALESCE(SUM(saleNum), 0) AS n FROM goods WHERE outletId = ?",
                                     {outletId});
            shop["salesVolumeOfMonth"] = std::to_string(sales["n"].get<std::int64_t>());
            shop["promotionTags"] = CatalogueRecords::promotionTags(db, outletId);
            auto banners = nlohmann::json::array();
            // Banners keep their sort order and always carry an empty "to".
            for (const auto& b : db.query(
                     "SELECT imgUrl, title FROM shop_banners WHERE outletId = ? ORDER BY sort", {outletId}))
                banners.push_back({{"imgUrl", b["imgUrl"]}, {"title", b["title"]}, {"to", ""}});
            nlohmann::json obj = {
                {"outletInfo", shop},
                {"banners", banners},
                {"showGroup",
                 {{{"groupName", "首页"}}, {{"groupName", "全部商品"}}, {{"groupName", "活动"}}}}};
            // Cart figures are merged into obj only for a signed-in member; update overwrites any
            // key of the same name.
            if (request.memberId)
                obj.update(CatalogueRecords::cartFigures(db, *request.memberId, outletId));
            return Envelope::ok(obj);
        });

    // One floor per first-level category, each with its listed goods and those of its sub-categories.
    router.json(
        "GET", "deziMall/outlet/index/shopHomeFloor.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outletId");
            const auto pageSize = data.pageSize("pageSize");
            const auto pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            if (CatalogueRecords::shop(db, outletId).is_null())
                return Envelope::fail("店铺不存在");
            auto floors = nlohmann::json::array();
            // Only first-level categories of this outlet (those with an empty parentNo) become
            // floors, in their sort order.
            for (const auto& cat : db.query("SELECT catNo, catName FROM categories WHERE outletId = ? AND "
                                            "parentNo = '' ORDER BY sort",
                                            {outletId})) {
                // catNo is bound twice, once for the category itself and once for its direct
                // children; grandchildren are not reached by kInCategory.
                auto goods = goodsOf(
                    db, std::string("WHERE ") + CatalogueRecords::kListed + kInCategory + " ORDER BY g.sort",
                    {text(cat["catNo"]), text(cat["catNo"])});
                // Categories without listed goods yield no floor, so pageNo and pageSize count
                // only the non-empty floors.
                if (!goods.empty())
                    floors.push_back(
                        {{"floorTitle", cat["catName"]}, {"shopId", outletId}, {"productList", goods}});
            }
            return Envelope::ok(Envelope::page(floors, pageNo, pageSize));
        });

    // The shop's promotions: the running flash sale (type 1), its limited goods (type 2) and its full
    // reduction (type 3, the goods it advertises).
    router.json("GET", "deziMall/outlet/index/shopActivityProductList.ihtml", Access::Public,
                Source::QueryData, [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto shopId = data.text("shopId");
                    const auto pageSize = data.pageSize("pageSize");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    if (data.problem())
                        return {};
                    if (CatalogueRecords::shop(db, shopId).is_null())
                        return Envelope::fail("店铺不存在");
                    const auto now = db.clock().now();
                    auto flash = nlohmann::json::array(), limited = nlohmann::json::array();
                    for (auto& goods : goodsOf(db,
                                               std::string("WHERE g.outletId = ? AND ") +
                                                   CatalogueRecords::kListed + " ORDER BY g.sort",
                                               {shopId})) {
                        // Goods without a tag, or with a tag type other than "1" or "2", join
                        // neither list.
                        const auto type = goods.contains("tag") ? text(goods["tag"]["type"]) : "";
                        if (type == "1")
                            flash.push_back(std::move(goods));
                        else if (type == "2")
                            limited.push_back(std::move(goods));
                    }
                    auto groups = nlohmann::json::array();
                    if (!flash.empty()) {
                        // The running sale is looked up only when some goods carry the flash tag.
                        // The words join the sale's stored start time with its end as local hour
                        // and minute, e.g. a start of "10:00" and an end at 12:00 give "限时秒杀
                        // 10:00-12:00".
                        const auto sale = FlashSales::running(db, now);
                        groups.push_back({{"type", 1},
                                          {"typeName", "秒杀"},
                                          {"words", "限时秒杀 " + sale->startTime + "-" +
                                                        ShopTime::hourMinute(sale->endsAt)},
                                          {"shopId", shopId},
                                          {"productList", flash}});
                    }
                    if (!limited.empty()) {
                        groups.push_back({{"type", 2},
                                          {"typeName", "限购"},
                                          {"words", "限时特价，每人限购"},
                                          {"shopId", shopId},
                                          {"productList", limited}});
                    }
                    // Each type-3 promotion tag adds its own group with its own words. Every such
                    // group lists the same goods: each listed goods of the shop with a non-empty
                    // adword.
                    for (const auto& tag : CatalogueRecords::promotionTags(db, shopId)) {
                        if (tag["type"] != 3)
                            continue;
                        auto goods = goodsOf(db,
                                             std::string("WHERE g.outletId = ? AND g.adword <> '' AND ") +
                                                 CatalogueRecords::kListed + " ORDER BY g.sort",
                                             {shopId});
                        groups.push_back({{"type", 3},
                                          {"typeName", "满减"},
                                          {"words", tag["words"]},
                                          {"shopId", shopId},
                                          {"productList", goods}});
                    }
                    // Paging counts groups, not goods: pageSize 1 returns only the first non-empty
                    // group.
                    return Envelope::ok(Envelope::page(groups, pageNo, pageSize));
                });

    router.json(
        "GET", "panocommodity/category/getallcategorytree.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outletId");
            if (data.problem())
                return {};
            auto tree = nlohmann::json::array();
            // The tree has two levels only: the outlet's first-level categories, each with the
            // categories whose parentNo is its catNo. Deeper levels are not walked.
            for (const auto& cat : db.query("SELECT catNo, catName FROM categories WHERE outletId = ? AND "
                                            "parentNo = '' ORDER BY sort",
                                            {outletId})) {
                auto childs = nlohmann::json::array();
                for (const auto& child : db.query("SELECT catNo, catName FROM categories WHERE parentNo = ? "
                                                  "ORDER BY sort",
                                                  {text(cat["catNo"])}))
                    childs.push_back({{"oprtCatName", child["catName"]},
                                      {"oprtCatNo", child["catNo"]},
                                      {"oprtCatPno", cat["catNo"]}});
                // Top-level nodes carry an empty oprtCatPno, while their children carry the
                // parent's catNo.
                tree.push_back({{"oprtCatName", cat["catName"]},
                                {"oprtCatNo", cat["catNo"]},
                                {"oprtCatPno", ""},
                                {"childs", childs}});
            }
            return Envelope::ok(tree);
        });

    router.json("GET", "mall/panocommodity/searchShopProduct.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto outletId = data.text("outletId");
                    const auto pageSize = data.pageSize("recsPerPage");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    // catNo, queryWord and the sort fields are optional, defaulting to "", "",
                    // "default" and "desc".
                    const auto catNo = data.text("catNo", "");
                    auto word = data.text("queryWord", "");
                    const auto sortField = data.text("sortFieldName", "default");
                    const auto sortType = data.text("sortType", "desc");
                    if (data.problem())
                        return {};
                    // The keyword search escapes its word once more than the other two searches of this
                    // page; a word without escapes reads the same either way.
                    if (auto decoded = PercentCoding::decode(word))
                        word = *decoded;
                    // instr matches the word anywhere in the name and spec joined by a space. An
                    // empty word matches every listed goods of the outlet, since instr of an empty
                    // string is 1.
                    std::string where = std::string("WHERE g.outletId = ? AND ") + CatalogueRecords::kListed +
                                        " AND instr(g.commoName || ' ' || g.spec, ?) > 0";
                    std::vector<SqlValue> args{outletId, word};
                    // A category narrows the search to itself and its direct children, binding
                    // catNo twice as kInCategory needs.
                    if (!catNo.empty()) {
                        where += kInCategory;
                        args.emplace_back(catNo);
                        args.emplace_back(catNo);
                    }
                    auto goods = goodsOf(db, where + " ORDER BY g.sort", args);
                    // Sorted by what the shopper pays now.
                    if (sortField == "saleNum" || sortField == "price") {
                        // The list is copied into a vector so std::stable_sort can reorder it, and
                        // goods that compare equal keep their g.sort order. sortType "asc" sorts
                        // ascending and any other value descending; any other sortField, such as
                        // "default", leaves the g.sort order.
                        std::vector<nlohmann::json> list(goods.begin(), goods.end());
                        std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
                            return sortType == "asc" ? a[sortField] < b[sortField]
                                                     : b[sortField] < a[sortField];
                        });
                        goods = list;
                    }
                    return Envelope::ok(goodsPage(goods, pageNo, pageSize));
                });

    // Any of the goods' numbers finds it: the lists hand the goods detail their own.
    router.json(
        "GET", "panocommodity/detail/queryCommodityDetail.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto sku = data.text("commoSkuNo");
            if (data.problem())
                return {};
            // findGoods resolves whichever goods number was given; anything other than a JSON
            // object means there is no such goods.
            auto row = CatalogueRecords::findGoods(db, sku);
            if (!row.is_object())
                return Envelope::fail("商品不存在");
            auto commodity = CatalogueRecords::goods(db, row);
            // Images and description are added only in the detail, on top of the list shape from
            // CatalogueRecords::goods.
            commodity["images"] = CatalogueRecords::images(db, row);
            commodity["description"] = row["description"];
            // The shop is looked up by the goods' own outletId, so the detail needs no shop
            // parameter.
            nlohmann::json obj = {{"commodity", commodity},
                                  {"outletInfo", CatalogueRecords::shop(db, text(row["outletId"]))}};
            if (request.memberId)
                obj.update(CatalogueRecords::cartFigures(db, *request.memberId, text(row["outletId"])));
            return Envelope::ok(obj);
        });

    // Answers "0" with "obj" true while the shop can be opened.
    router.json("POST", "dezi/outlet/coupons/checkOutletClose.ihtml", Access::Public, Source::Form,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto outletId = data.escapedText("outletId");
                    if (data.problem())
                        return {};
                    // The checks run in order: unknown shop, closed (any closed value other than
                    // 0), then home not configured. Only a shop passing all three answers ok with
                    // true.
                    auto row = db.queryOne("SELECT closed, homeConfigured FROM shops WHERE outletId = ?",
                                           {outletId});
                    if (!row.is_object())
                        return Envelope::fail("店铺不存在");
                    if (row["closed"] != 0)
                        return Envelope::fail("店铺已关闭");
                    // A shop whose home page is not set up cannot be opened from a coupon either.
                    if (row["homeConfigured"] != 1)
                        return Envelope::fail("该店铺暂未开通线上店铺");
                    return Envelope::ok(true);
                });
}

}  // namespace vomo::tools
