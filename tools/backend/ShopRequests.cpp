#include "tools/backend/ShopRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/PercentCoding.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

nlohmann::json goodsOf(Database& db, const std::string& where, const std::vector<SqlValue>& args) {
    auto out = nlohmann::json::array();
    for (const auto& row : db.query(std::string(CatalogueRecords::kGoodsColumns) + where, args))
        out.push_back(CatalogueRecords::goods(row));
    return out;
}

/// A page of goods in both places screens look for it: in "obj" itself and in "obj"."pageFinder".
nlohmann::json goodsPage(const nlohmann::json& all, std::int64_t pageNo, std::int64_t pageSize) {
    auto page = Envelope::page(all, pageNo, pageSize);
    page["pageFinder"] = page;
    return page;
}

/// The page size of a paged request: at least 1, at most 1000.
std::int64_t pageSizeOf(std::int64_t size) {
    return std::clamp<std::int64_t>(size, 1, 1000);
}

}  // namespace

void ShopRequests::install(Router& router, Database& db) {
    // The nearby shops page reads "obj" itself as the list of shops.
    router.json("GET", "dezi/panoinfo/searchOutlets.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto city = data.escapedText("cityName");
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = pageSizeOf(data.integer("pageSize", 1000));
                    if (data.problem())
                        return {};
                    auto inCity = nlohmann::json::array();
                    for (auto& shop : CatalogueRecords::shops(db, std::pair{lat, lng})) {
                        if (shop["cityName"] == city)
                            inCity.push_back(std::move(shop));
                    }
                    return Envelope::ok(Envelope::page(inCity, pageNo, pageSize)["rows"]);
                });

    router.json(
        "POST", "deziMall/outlet/index/shopHome.ihtml", Access::Public, Source::Form,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outletId");
            if (data.problem())
                return {};
            auto shop = CatalogueRecords::shop(db, outletId);
            if (shop.is_null())
                return Envelope::fail("店铺不存在");
            shop["businessTimes"] = shop["businessTimesArr"];
            auto sales = db.queryOne("SELECT COALESCE(SUM(saleNum), 0) AS n FROM goods WHERE outletId = ?",
                                     {outletId});
            shop["salesVolumeOfMonth"] = std::to_string(sales["n"].get<std::int64_t>());
            shop["promotionTags"] = nlohmann::json::array();
            for (const auto& c : db.query("SELECT couponName FROM coupons WHERE outletId = ?", {outletId}))
                shop["promotionTags"].push_back({{"type", "3"}, {"words", c["couponName"]}});
            return Envelope::ok(
                {{"outletInfo", shop},
                 {"banners", {{{"imgUrl", "banner/shop-" + outletId + ".png"}, {"to", ""}}}},
                 {"showGroup",
                  {{{"groupName", "店铺首页"}}, {{"groupName", "全部商品"}}, {{"groupName", "促销"}}}}});
        });

    // One floor per category, each with its goods.
    router.json(
        "GET", "deziMall/outlet/index/shopHomeFloor.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outletId");
            const auto pageNo = data.integer("pageNo", 1);
            const auto pageSize = pageSizeOf(data.integer("pageSize", 10));
            if (data.problem())
                return {};
            if (CatalogueRecords::shop(db, outletId).is_null())
                return Envelope::fail("店铺不存在");
            auto floors = nlohmann::json::array();
            for (const auto& cat : db.query("SELECT catNo, catName FROM categories WHERE outletId = ? "
                                            "ORDER BY sort",
                                            {outletId})) {
                floors.push_back({{"floorTitle", cat["catName"]},
                                  {"shopId", outletId},
                                  {"productList", goodsOf(db, "WHERE catNo = ? ORDER BY commoSkuNo",
                                                          {cat["catNo"].get<std::string>()})}});
            }
            return Envelope::ok(Envelope::page(floors, pageNo, pageSize));
        });

    // The shop's promotion: its goods with advertising words, as one full-reduction group.
    router.json("GET", "deziMall/outlet/index/shopActivityProductList.ihtml", Access::Public,
                Source::QueryData, [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto shopId = data.text("shopId");
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = pageSizeOf(data.integer("pageSize", 10));
                    if (data.problem())
                        return {};
                    if (CatalogueRecords::shop(db, shopId).is_null())
                        return Envelope::fail("店铺不存在");
                    auto groups = nlohmann::json::array();
                    auto goods =
                        goodsOf(db, "WHERE outletId = ? AND adword <> '' ORDER BY commoSkuNo", {shopId});
                    if (!goods.empty()) {
                        groups.push_back({{"type", 3},
                                          {"words", "店铺特惠"},
                                          {"typeName", "满减"},
                                          {"shopId", shopId},
                                          {"productList", goods}});
                    }
                    return Envelope::ok(Envelope::page(groups, pageNo, pageSize));
                });

    router.json("GET", "panocommodity/category/getallcategorytree.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto outletId = data.text("outletId");
                    if (data.problem())
                        return {};
                    auto tree = nlohmann::json::array();
                    for (const auto& cat : db.query("SELECT catNo, catName, parentNo FROM categories "
                                                    "WHERE outletId = ? ORDER BY sort",
                                                    {outletId})) {
                        tree.push_back({{"oprtCatName", cat["catName"]},
                                        {"oprtCatNo", cat["catNo"]},
                                        {"oprtCatPno", cat["parentNo"]},
                                        {"childs", nlohmann::json::array()}});
                    }
                    return Envelope::ok(tree);
                });

    router.json(
        "GET", "mall/panocommodity/searchShopProduct.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outletId");
            const auto pageNo = data.integer("pageNo", 1);
            const auto pageSize = pageSizeOf(data.integer("recsPerPage", 10));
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
            std::string order = "commoSkuNo ASC";
            if (sortField == "saleNum" || sortField == "price")
                order = sortField + (sortType == "asc" ? " ASC" : " DESC");
            std::string where = "WHERE outletId = ? AND instr(commoName, ?) > 0";
            std::vector<SqlValue> args{outletId, word};
            if (!catNo.empty()) {
                where += " AND catNo = ?";
                args.emplace_back(catNo);
            }
            return Envelope::ok(goodsPage(goodsOf(db, where + " ORDER BY " + order, args), pageNo, pageSize));
        });

    router.json("GET", "panocommodity/detail/queryCommodityDetail.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto sku = data.text("commoSkuNo");
                    if (data.problem())
                        return {};
                    auto row = db.queryOne(
                        std::string(CatalogueRecords::kGoodsColumns) + "WHERE commoSkuNo = ?", {sku});
                    if (!row.is_object())
                        return Envelope::fail("商品不存在");
                    auto commodity = CatalogueRecords::goods(row);
                    commodity["images"] = nlohmann::json::array();
                    for (const auto& image : db.query("SELECT path FROM goods_images WHERE commoSkuNo = ? "
                                                      "ORDER BY sort",
                                                      {sku}))
                        commodity["images"].push_back(image["path"]);
                    commodity["explanation"] = {{"infoList", nlohmann::json::array()}};
                    nlohmann::json obj = {
                        {"commodity", commodity},
                        {"outletInfo", CatalogueRecords::shop(db, row["outletId"].get<std::string>())}};
                    if (request.memberId)
                        obj.update(CatalogueRecords::cartFigures(db, *request.memberId));
                    return Envelope::ok(obj);
                });

    // Answers "0" with "obj" true while the shop can be opened.
    router.json("POST", "dezi/outlet/coupons/checkOutletClose.ihtml", Access::Public, Source::Form,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const auto outletId = data.escapedText("outletId");
                    if (data.problem())
                        return {};
                    auto row = db.queryOne("SELECT closed FROM shops WHERE outletId = ?", {outletId});
                    if (!row.is_object())
                        return Envelope::fail("店铺不存在");
                    if (row["closed"] != 0)
                        return Envelope::fail("店铺已关闭");
                    return Envelope::ok(true);
                });
}

}  // namespace vomo::tools
