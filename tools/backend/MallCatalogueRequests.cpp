/*
 * Registers the mall's public catalogue requests: the home floors, the recommended goods, the
 * category tree and three commodity searches. The searches share `kItemColumns`, `offset` and
 * `searchResult`, so each answers with a page of at most ten items in one shape; they differ only
 * in their WHERE and ORDER BY. Paging takes its offset from Envelope::pageStart. The orderings
 * spliced into the SQL come only from fixed strings here, never from a request field.
 */
#include "tools/backend/MallCatalogueRequests.h"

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

constexpr std::int64_t kSearchPageSize = 10;

/// A commodity as a search item: its first product's number and price, its first picture.
constexpr const char* kItemColumns =
    "SELECT c.commoNo, c.commoName AS productName, c.salesVolume, "
    "(SELECT p.prodNo FROM mall_products p WHERE p.commoNo = c.commoNo ORDER BY p.sort LIMIT 1) AS "
    "defProdNo, "
    "(SELECT p.sellPrice FROM mall_products p WHERE p.commoNo = c.commoNo ORDER BY p.sort LIMIT 1) AS price, "
    "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort LIMIT 1) "
    "AS prodPicUrl FROM mall_commodities c ";

nlohmann::json searchResult(const nlohmann::json& docs) {
    // `numFound` is the size of this page, at most ten, not the count of all matches.
    return MallEnvelope::ok({{"productSearchResult", {{"docs", docs}, {"numFound", docs.size()}}}});
}

std::string offset(std::int64_t page) {
    // The page size is fixed at ten; only the offset follows the page number.
    return " LIMIT " + std::to_string(kSearchPageSize) + " OFFSET " +
           std::to_string(Envelope::pageStart(page, kSearchPageSize));
}

/// The searches match the word within commodity names; the ordered one sorts by one of a few fields.
nlohmann::json search(Database& db, const std::string& word, const std::string& orderBy, std::int64_t page) {
    // instr matches the word anywhere in the name. `orderBy` is spliced into the SQL text, so
    // callers pass only fixed strings.
    return db.query(
        std::string(kItemColumns) + "WHERE instr(c.commoName, ?) > 0 ORDER BY " + orderBy + offset(page),
        {word});
}

}  // namespace

void MallCatalogueRequests::install(Router& router, Database& db) {
    router.mall("GET", "index/home.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
                    nlohmann::json floors = nlohmann::json::array();
                    // Each floor is stored as JSON text and sent as parsed; text that is not JSON
                    // makes parse throw.
                    for (const auto& row : db.query("SELECT floor FROM mall_home_floors ORDER BY sort", {}))
                        floors.push_back(nlohmann::json::parse(text(row["floor"])));
                    return MallEnvelope::ok({{"obj", {{"showRecommend", true}, {"floors", floors}}}});
                });

    // A page past the end is the bare "null" the mall answers.
    router.mall(
        "GET", "index/recommend.ihtml", Router::Access::Public,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const std::int64_t pageSize = data.pageSize("pageSize");
            const std::int64_t pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            const nlohmann::json cells = db.query(
                "SELECT p.prodNo, c.commoNo, c.commoName AS productName, p.sellPrice AS price, "
                "p.marketPrice, "
                "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort "
                "LIMIT 1) AS imgUrl "
                "FROM mall_recommend r JOIN mall_products p ON p.prodNo = r.prodNo "
                "JOIN mall_commodities c ON c.commoNo = p.commoNo ORDER BY r.sort LIMIT ? OFFSET ?",
                {pageSize, Envelope::pageStart(pageNo, pageSize)});
            // An empty page answers with null, outside the envelope.
            if (cells.empty())
                return nullptr;
            // `headType` is "1" on the first page (page number 1 or below) only.
            return MallEnvelope::ok({{"obj",
                                      {{"headType", pageNo <= 1 ? "1" : "0"},
                                       {"floorName", "猜你喜欢"},
                                       {"floorCellData", cells}}}});
        });

    router.mall(
        "GET", "mall/main/mobileGetTopCat.ihtml", Router::Access::Public,
        [&db](const BackendRequest&, DataReader&) -> nlohmann::json {
            nlohmann::json list = nlohmann::json::array();
            // Top categories are those with an empty parentNo; each takes one more query for its
            // children, one level deep.
            for (const auto& top : db.query(
                     "SELECT catNo, catName FROM mall_categories WHERE parentNo = '' ORDER BY sort", {})) {
                nlohmann::json category = top;
                category["categoryList"] = db.query(
                    "SELECT catName AS oprtCatName, catNo AS oprtCatNo, parentNo AS oprtCatPno "
                    "FROM mall_categories WHERE parentNo = ? ORDER BY sort",
                    {text(top["catNo"])});
                list.push_back(category);
            }
            return MallEnvelope::ok({{"categoryList", list}});
        });

    router.mall("GET", "mall/commodity/mobileSearchCommoByAttr.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    // The category must be given and not empty.
                    const std::string catNo = data.nonEmptyText("oprtCatNo");
                    const std::int64_t page = data.pageNumber("page", kSearchPageSize);
                    if (data.problem())
                        return {};
                    // "desc": the best sellers first.
                    return searchResult(db.query(
                        std::string(kItemColumns) +
                            "JOIN mall_commodity_categories k ON k.commoNo = c.commoNo WHERE k.catNo = ? "
                            "ORDER BY c.salesVolume DESC, c.commoNo" +
                            offset(page),
                        {catNo}));
                });

    router.mall("GET", "mall/commodity/mobileSearchCommodity.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    // The word comes escaped, as the address names do.
                    const std::string word = data.escapedText("queryWord");
                    const std::int64_t page = data.pageNumber("page", kSearchPageSize);
                    if (data.problem())
                        return {};
                    return searchResult(search(db, word, "c.commoNo", page));
                });

    router.mall("GET", "mall/commodity/mobileSearchCommoByOrder.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const std::string word = data.escapedText("queryWord");
                    const std::string field = data.text("prodSortField");
                    const std::int64_t page = data.pageNumber("page", kSearchPageSize);
                    if (data.problem())
                        return {};
                    // One of three fixed orderings; c.commoNo breaks ties among equal sales or
                    // prices, which keeps each page's order from one request to the next.
                    const char* orderBy = field == "salesVolume" ? "c.salesVolume DESC, c.commoNo"
                                          : field == "price"     ? "price, c.commoNo"
                                          : field == "default"   ? "c.commoNo"
                                                                 : nullptr;
                    // Any other field is refused rather than spliced into the SQL.
                    if (orderBy == nullptr)
                        return MallEnvelope::fail("不支持的排序方式");
                    return searchResult(search(db, word, orderBy, page));
                });
}

}  // namespace vomo::tools
