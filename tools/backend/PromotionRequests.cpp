#include "tools/backend/PromotionRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

std::string setting(Database& db, const std::string& key) {
    auto row = db.queryOne("SELECT value FROM settings WHERE key = ?", {key});
    return row.is_object() && row["value"].is_string() ? row["value"].get<std::string>() : std::string{};
}

std::int64_t pageSizeOf(DataReader& data) {
    return std::clamp<std::int64_t>(data.integer("pageSize", 10), 1, 1000);
}

/// A goods entry of the promotion, flash-sale and limited-purchase lists: prices as text.
nlohmann::json product(const nlohmann::json& goods, std::int64_t limit = 0) {
    nlohmann::json p = {{"imgUrl", goods["imgUrl"]},
                        {"price", CatalogueRecords::money(goods["price"].get<double>())},
                        {"marketPrice", CatalogueRecords::money(goods["marketPrice"].get<double>())},
                        {"productId", goods["productId"]},
                        {"productName", goods["commoName"]},
                        {"commoSkuNo", goods["commoSkuNo"]},
                        {"stock", goods["stock"]},
                        {"limitBuyNum", std::to_string(limit)},
                        {"showBuyState", goods["showBuyState"]},
                        {"showBuyStateName", goods["showBuyStateName"]}};
    if (limit > 0) {
        p["tag"] = {{"type", "2"}, {"typeName", "限购"}};
        p["adword"] = "每人限购" + std::to_string(limit) + "件";
    } else if (goods.contains("tag")) {
        p["tag"] = goods["tag"];
    }
    return p;
}

nlohmann::json shopGoods(Database& db, const std::string& outletId, const std::string& extraWhere) {
    return db.query(std::string(CatalogueRecords::kGoodsColumns) + "WHERE outletId = ? " + extraWhere +
                        " ORDER BY commoSkuNo",
                    {outletId});
}

}  // namespace

void PromotionRequests::install(Router& router, Database& db) {
    // A promotion takes in the discounted goods (below their market price) of the shops serving the point.
    router.json("GET", "dezi/app/index_page/toPreferentialPromotionPage.ihtml", Access::Public,
                Source::QueryData, [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto promotionId = data.text("promotionId");
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = pageSizeOf(data);
                    if (data.problem())
                        return {};
                    const auto title = setting(db, "promotion." + promotionId + ".title");
                    if (title.empty())
                        return Envelope::fail("活动不存在");
                    auto shops = nlohmann::json::array();
                    std::int64_t products = 0;
                    for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                        auto list = nlohmann::json::array();
                        for (const auto& row :
                             shopGoods(db, shop["outletId"].get<std::string>(), "AND price < marketPrice"))
                            list.push_back(product(CatalogueRecords::goods(row)));
                        if (list.empty())
                            continue;
                        products += static_cast<std::int64_t>(list.size());
                        shops.push_back({{"shopId", shop["outletId"]},
                                         {"shopName", shop["outletName"]},
                                         {"distance", shop["distance"]},
                                         {"latitude", shop["latitude"]},
                                         {"longitude", shop["longitude"]},
                                         {"productList", list}});
                    }
                    auto page = Envelope::page(shops, pageNo, pageSize);
                    return Envelope::ok({{"promotionTitle", title},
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
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = pageSizeOf(data);
                    if (data.problem())
                        return {};
                    if (setting(db, "channel." + channelId + ".title").empty())
                        return Envelope::fail("频道不存在");
                    const bool lifeService = setting(db, "channel." + channelId + ".lifeService") == "1";
                    auto shops = nlohmann::json::array();
                    for (auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                        if (shop.contains("isLifeService") == lifeService)
                            shops.push_back(std::move(shop));
                    }
                    auto page = Envelope::page(shops, pageNo, pageSize);
                    return Envelope::ok({{"data", page["rows"]},
                                         {"hasNext", page["hasNext"]},
                                         {"total", page["total"]},
                                         {"pageNo", pageNo}});
                });

    router.json("GET", "dezi/app/index_page/getChannelFloorPage.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto channelId = data.text("channelId");
                    if (data.problem())
                        return {};
                    const auto title = setting(db, "channel." + channelId + ".title");
                    if (title.empty())
                        return Envelope::fail("频道不存在");
                    auto children = nlohmann::json::array();
                    for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                        if (!shop.contains("isLifeService"))
                            continue;
                        for (const auto& row : shopGoods(db, shop["outletId"].get<std::string>(), ""))
                            children.push_back(
                                {{"imgUrl", row["defaultPic"]},
                                 {"title", row["commoName"]},
                                 {"word", CatalogueRecords::money(row["price"].get<double>()) + "元起"},
                                 {"to", "productDetail"},
                                 {"params", {{"productId", row["commoSkuNo"]}}},
                                 {"state", "1"}});
                    }
                    return Envelope::ok(
                        {{"config", {{"title", title}, {"total", children.size()}}},
                         {"data",
                          {{{"floorStyle", "banner"},
                            {"floorCellData",
                             {{{"imgUrl", "banner/channel-" + channelId + ".png"}, {"title", title}}}}},
                           {{"floorStyle", "childChannel"}, {"floorCellData", children}}}}});
                });

    // The sample data holds no flash sale; the list then shows its no-flash-sale view.
    router.json("GET", "dezi/app/index_page/secKill.ihtml", Access::Public, Source::QueryData,
                [](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    data.number("latitude");
                    data.number("longitude");
                    if (data.problem())
                        return {};
                    return {{"code", "1"}, {"msg", "暂无秒杀活动"}};
                });

    router.json(
        "GET", "dezi/app/index_page/toPurchaseLimitCommodityPage.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            const auto pageNo = data.integer("pageNo", 1);
            const auto pageSize = pageSizeOf(data);
            if (data.problem())
                return {};
            auto rows = nlohmann::json::array();
            std::int64_t products = 0;
            for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
                auto list = nlohmann::json::array();
                for (const auto& row :
                     shopGoods(db, shop["outletId"].get<std::string>(), "AND limitBuyNum > 0"))
                    list.push_back(
                        product(CatalogueRecords::goods(row), row["limitBuyNum"].get<std::int64_t>()));
                if (list.empty())
                    continue;
                products += static_cast<std::int64_t>(list.size());
                rows.push_back(
                    {{"shopId", shop["outletId"]}, {"shopName", shop["outletName"]}, {"productList", list}});
            }
            auto page = Envelope::page(rows, pageNo, pageSize);
            page["shopNum"] = rows.size();
            page["productNum"] = products;
            page["bannerImgUrl"] = "banner/limit.png";
            return Envelope::ok(page);
        });

    router.json("GET", "dezi/app/index_page/toPurchaseLimitOutletPage.ihtml", Access::Public,
                Source::QueryData, [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto shopId = data.text("shopId");
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = pageSizeOf(data);
                    if (data.problem())
                        return {};
                    if (CatalogueRecords::shop(db, shopId).is_null())
                        return Envelope::fail("店铺不存在");
                    auto list = nlohmann::json::array();
                    for (const auto& row : shopGoods(db, shopId, "AND limitBuyNum > 0")) {
                        auto goods = CatalogueRecords::goods(row);
                        goods.update(product(goods, row["limitBuyNum"].get<std::int64_t>()));
                        goods["price"] = row["price"];
                        goods["marketPrice"] = row["marketPrice"];
                        list.push_back(std::move(goods));
                    }
                    auto page = Envelope::page(list, pageNo, pageSize);
                    if (request.memberId)
                        page.update(CatalogueRecords::cartFigures(db, *request.memberId));
                    return Envelope::ok(page);
                });

    // A collection gathers the categories of the shops serving the point; each page shows one category.
    router.json(
        "GET", "dezi/app/index_page/toCommodityCateSetPage.ihtml", Access::Public, Source::QueryData,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto collectNo = data.text("productCategoryCollectNo");
            auto current = data.text("currentCategoryNo", "");
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            if (data.problem())
                return {};
            const auto title = setting(db, "collection." + collectNo + ".title");
            if (title.empty())
                return Envelope::fail("分类集合不存在");
            const auto shops = CatalogueRecords::shopsServing(db, lat, lng);
            auto categories = nlohmann::json::array();
            for (const auto& shop : shops) {
                for (const auto& cat : db.query("SELECT catNo AS categoryNo, catName AS categoryName FROM "
                                                "categories WHERE outletId = ? ORDER BY sort",
                                                {shop["outletId"].get<std::string>()}))
                    categories.push_back(cat);
            }
            if (current.empty() && !categories.empty())
                current = categories[0]["categoryNo"].get<std::string>();
            auto shopProducts = nlohmann::json::array();
            for (const auto& shop : shops) {
                auto list = nlohmann::json::array();
                for (const auto& row : db.query(std::string(CatalogueRecords::kGoodsColumns) +
                                                    "WHERE outletId = ? AND catNo = ? "
                                                    "ORDER BY commoSkuNo",
                                                {shop["outletId"].get<std::string>(), current})) {
                    auto goods = CatalogueRecords::goods(row);
                    goods["productName"] = row["commoName"];
                    list.push_back(std::move(goods));
                }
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
