#include "tools/backend/HomeRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

nlohmann::json notServed() {
    return {{"code", "10001"}, {"msg", "当前位置未开通到家服务"}};
}

/// The goods of every shop that delivers to the point, as goods records.
nlohmann::json goodsNear(Database& db, double lat, double lng) {
    auto out = nlohmann::json::array();
    for (const auto& shop : CatalogueRecords::shopsServing(db, lat, lng)) {
        for (const auto& row :
             db.query(std::string(CatalogueRecords::kGoodsColumns) + "WHERE outletId = ? ORDER BY commoSkuNo",
                      {shop["outletId"].get<std::string>()}))
            out.push_back(CatalogueRecords::goods(row));
    }
    return out;
}

}  // namespace

void HomeRequests::install(Router& router, Database& db) {
    router.json("GET", "dezi/app/index_page/getPageDataV2.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    if (data.problem())
                        return {};
                    if (CatalogueRecords::shopsServing(db, lat, lng).empty())
                        return notServed();
                    auto floors = nlohmann::json::array();
                    for (const auto& row : db.query("SELECT id, body FROM floors ORDER BY sort")) {
                        auto floor = nlohmann::json::parse(row["body"].get<std::string>(), nullptr, false);
                        if (floor.is_discarded() || !floor.is_object()) {
                            platform::foundation::logLine("vomo-backend: floor " + row["id"].dump() +
                                                          " is not a JSON object; left out");
                            continue;
                        }
                        floors.push_back(std::move(floor));
                    }
                    return Envelope::ok({{"data", floors}});
                });

    router.json("GET", "dezi/app/index_page/getIndexPagePromotionData.ihtml", Access::Public,
                Source::QueryData, [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = std::clamp<std::int64_t>(data.integer("pageSize", 10), 1, 1000);
                    if (data.problem())
                        return {};
                    auto items = nlohmann::json::array();
                    for (const auto& goods : goodsNear(db, lat, lng)) {
                        nlohmann::json item = {
                            {"imgUrl", goods["imgUrl"]},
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

    router.json("GET", "dezi/app/index_page/getBannerSearchData.ihtml", Access::Public, Source::QueryData,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto pageNo = data.integer("pageNo", 1);
                    const auto pageSize = std::clamp<std::int64_t>(data.integer("pageSize", 10), 1, 1000);
                    const auto keyword = data.escapedText("keyword");
                    const auto sortField = data.text("sortFieldName", "default");
                    const auto sortType = data.text("sortType", "desc");
                    if (data.problem())
                        return {};
                    std::vector<nlohmann::json> found;
                    for (auto& goods : goodsNear(db, lat, lng)) {
                        if (goods["commoName"].get<std::string>().find(keyword) != std::string::npos)
                            found.push_back(std::move(goods));
                    }
                    if (sortField == "price" || sortField == "saleNum") {
                        std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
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
                            {"productId", goods["productId"]},
                            {"productName", goods["commoName"]},
                            {"stock", goods["stock"]},
                            {"limitBuyNum", "0"},
                            {"showBuyState", goods["showBuyState"]},
                            {"showBuyStateName", goods["showBuyStateName"]},
                            {"outletId", goods["outletId"]},
                            {"commoSkuNo", goods["commoSkuNo"]}};
                        if (goods.contains("tag"))
                            product["tag"] = goods["tag"];
                        products.push_back(std::move(product));
                    }
                    auto page = Envelope::page(products, pageNo, pageSize);
                    return Envelope::ok({{"productList", page["rows"]},
                                         {"hasNext", page["hasNext"]},
                                         {"pageNo", page["pageNo"]},
                                         {"total", page["total"]}});
                });
}

}  // namespace vomo::tools
