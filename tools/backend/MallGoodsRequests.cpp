/*
 * Registers the public goods-detail request of the mall. A product number is read from the
 * request, and its product, commodity and shop are joined in one query. The reply is built from
 * that row plus the commodity's pictures, the member's favourite entry, a product name and every
 * sibling product's options. The two helpers above `install` each read the product option table
 * and return JSON or text for that reply. Nothing is written: every call only reads through
 * `Database`.
 */
#include "tools/backend/MallGoodsRequests.h"

#include <nlohmann/json.hpp>

#include "tools/backend/BackendRequest.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

/// Every product of the commodity with its option values, in the commodity's order.
nlohmann::json specInfo(Database& db, const std::string& commoNo) {
    // Starts as an empty array, so a commodity without products still yields `[]` rather than null
    // in the reply.
    nlohmann::json products = nlohmann::json::array();
    for (const auto& row :
         db.query("SELECT prodNo FROM mall_products WHERE commoNo = ? ORDER BY sort", {commoNo})) {
        // One query per product. Its options come back as an array of rows, each with specName and
        // specValue, and sit under that product's entry. For example, two products that each have
        // a colour and a size give two entries, each holding a two-row array.
        nlohmann::json spec =
            db.query("SELECT specName, specValue FROM mall_product_specs WHERE prodNo = ? ORDER BY sort",
                     {text(row["prodNo"])});
        products.push_back({{"prodNo", row["prodNo"]}, {"spec", spec}});
    }
    return products;
}

/// The product's name: its commodity's name and its values ("椰子印花文化衫 白色 M").
std::string productName(Database& db, const std::string& commoName, const std::string& prodNo) {
    // Values are appended in their sort order, each after one space. A product without option rows
    // is named by the commodity name alone.
    std::string name = commoName;
    for (const auto& row :
         db.query("SELECT specValue FROM mall_product_specs WHERE prodNo = ? ORDER BY sort", {prodNo}))
        name += " " + text(row["specValue"]);
    return name;
}

}  // namespace

void MallGoodsRequests::install(Router& router, Database& db) {
    router.mall(
        "GET", "mall/commodity/mobileGetCommodityDetail.ihtml", Router::Access::Public,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            // `nonEmptyText` records a problem for a missing or empty number, and the handler then
            // returns an empty value without querying.
            const std::string prodNo = data.nonEmptyText("prodNo");
            if (data.problem())
                return {};
            const nlohmann::json product = db.queryOne(
                "SELECT p.prodNo, p.sellPrice, p.marketPrice, p.stock, c.commoNo, c.commoName, c.commoTitle, "
                "c.marketPrice AS commoMarketPrice, c.description, c.salesVolume, c.isFresh, "
                "c.commodityState, "
                "s.shopId, s.shopName, s.shopWebUrl, s.xnSettingId "
                "FROM mall_products p JOIN mall_commodities c ON c.commoNo = p.commoNo "
                "JOIN mall_shops s ON s.shopId = c.shopId WHERE p.prodNo = ?",
                {prodNo});
            // Because the joins are inner joins, a product whose commodity or shop row is missing
            // lands here too, not only an unknown number.
            if (!product.is_object())
                return MallEnvelope::fail("商品不存在或已下架");
            const std::string commoNo = text(product["commoNo"]);

            // Only the picture paths, in the commodity's sort order; a commodity without pictures
            // gives an empty array.
            nlohmann::json pictures = nlohmann::json::array();
            for (const auto& row :
                 db.query("SELECT path FROM mall_commodity_pics WHERE commoNo = ? ORDER BY sort", {commoNo}))
                pictures.push_back(row["path"]);

            // The logged-in member's favourite entry for this product, if he has one.
            const nlohmann::json favourite =
                request.memberId ? db.queryOne(
                                       "SELECT CAST(id AS TEXT) AS id FROM mall_favourites WHERE "
                                       "memberId = ? AND prodNo = ?",
                                       {*request.memberId, prodNo})
                                 : nlohmann::json();

            // Fields of the single joined row are spread over the nested groups of the reply.
            // `isFavorite` and `collectId` both follow from whether the favourite lookup found a
            // row, so a guest always gets false and an empty id. Only this product's stock is
            // given, as a one-entry prodQuantities array, while prodSpecInfo lists every product
            // of the commodity.
            return MallEnvelope::ok({
                {"salesVolume", product["salesVolume"]},
                {"shopInfo",
                 {{"shopId", product["shopId"]},
                  {"shopName", product["shopName"]},
                  {"shopWebUrl", product["shopWebUrl"]},
                  {"xnSettingId", product["xnSettingId"]}}},
                {"isFavorite", favourite.is_object()},
                {"collectId", favourite.is_object() ? favourite["id"] : nlohmann::json("")},
                {"commodityStateData", product["commodityState"]},
                {"isFresh", product["isFresh"]},
                {"prodPriceData",
                 {{"prodNo", prodNo},
                  {"sellPrice", product["sellPrice"]},
                  {"marketPrice", product["marketPrice"]}}},
                {"commodityData",
                 {{"commoNo", commoNo},
                  {"commoName", product["commoName"]},
                  {"commoTitle", product["commoTitle"]},
                  {"marketPrice", product["commoMarketPrice"]},
                  {"commoPics", pictures},
                  {"description", product["description"]}}},
                {"productData",
                 {{"prodNo", prodNo},
                  {"prodName", productName(db, text(product["commoName"]), prodNo)},
                  {"commoNo", commoNo}}},
                {"prodQuantities",
                 nlohmann::json::array({{{"prodNo", prodNo}, {"quantity", product["stock"]}}})},
                {"prodSpecInfo", specInfo(db, commoNo)},
            });
        });
}

}  // namespace vomo::tools
