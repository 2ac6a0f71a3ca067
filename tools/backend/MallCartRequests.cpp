/*
 * Registers the mall cart requests, each acting on the signed-in member's rows of mall_cart_items.
 * `mallCart` builds the whole cart from one joined query; view, update and delete answer with it
 * as it stands after the change, while add answers with its lines alone. Stock comes from
 * `mallStock`, which counts only commodities on sale, and is checked before any quantity is
 * written. Ticks live per line in `buyState`, and only ticked lines count toward the totals.
 */
#include "tools/backend/MallCartRequests.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

/// The product numbers of a list the app joins with commas.
std::set<std::string> mallProductList(const std::string& text) {
    // A set, so duplicates and order fall away, and empty items from ",," or a trailing comma are
    // dropped: "a,,b,a" gives {a, b}.
    std::set<std::string> products;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty())
            products.insert(item);
    }
    return products;
}

/// The member's cart: its lines split by the fresh mark, and the ticked goods' amount.
nlohmann::json mallCart(Database& db, std::int64_t memberId) {
    // Each line carries the commodity's first picture and its specs joined by spaces. The inner
    // joins drop any line whose product, commodity or shop has no row.
    const auto lines = db.query(
        "SELECT k.prodNo, c.commoNo AS commodityNo, c.commoName AS prodName, k.num AS quantity, "
        "p.sellPrice AS price, p.marketPrice, p.stock, "
        "(SELECT path FROM mall_commodity_pics WHERE commoNo = c.commoNo ORDER BY sort LIMIT 1) AS picUrl, "
        "(SELECT group_concat(specValue, ' ') FROM mall_product_specs WHERE prodNo = k.prodNo ORDER BY sort) "
        "AS specText, CASE k.buyState WHEN 1 THEN 1 ELSE 0 END AS buyState, c.isFresh, s.shopId AS sellerNo, "
        "s.shopName AS sellerName FROM mall_cart_items k JOIN mall_products p ON p.prodNo = k.prodNo "
        "JOIN mall_commodities c ON c.commoNo = p.commoNo JOIN mall_shops s ON s.shopId = c.shopId "
        "WHERE k.memberId = ? ORDER BY k.addedAt, k.prodNo",
        {memberId});
    nlohmann::json nonSeafood = nlohmann::json::array();
    nlohmann::json seafood = nlohmann::json::array();
    double ticked = 0;
    std::int64_t count = 0;
    for (auto line : lines) {
        // Stored 1 becomes true; any other value, false.
        line["buyState"] = line["buyState"] == 1;
        if (line["buyState"].get<bool>()) {
            // Ticked lines of 2 at 3.5 and 1 at 10 give an amount of 17 and a count of 3 units.
            ticked += line["quantity"].get<std::int64_t>() * line["price"].get<double>();
            count += line["quantity"].get<std::int64_t>();
        }
        (line["isFresh"] == "1" ? seafood : nonSeafood).push_back(line);
    }
    return {{"nonSeafoodItems", nonSeafood},
            {"freshSeafoodItems", seafood},
            {"checkedNum", count},
            {"checkedPriceTotal", ticked}};
}

nlohmann::json mallCartReply(Database& db, std::int64_t memberId) {
    return MallEnvelope::ok({{"cart", mallCart(db, memberId)}});
}

/// The stock of `prodNo` on sale; negative when there is no such product.
std::int64_t mallStock(Database& db, const std::string& prodNo) {
    const auto found = db.queryOne(
        "SELECT p.stock FROM mall_products p JOIN mall_commodities c ON c.commoNo = p.commoNo "
        "WHERE p.prodNo = ? AND c.commodityState = '1'",
        {prodNo});
    // -1 both for an unknown product and for one whose commodity is not on sale (commodityState
    // other than '1').
    return found.is_object() ? found["stock"].get<std::int64_t>() : -1;
}

}  // namespace

void MallCartRequests::install(Router& router, Database& db) {
    router.mall("GET", "mall/cart/mobileViewMyCart.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    return mallCartReply(db, *request.memberId);
                });

    // The quantity of one line, and which lines are ticked.
    router.mall("GET", "mall/cart/mobileUpdateCartProd.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    // `checkProds` replaces every tick: lines it does not name are unticked, and
                    // left empty it leaves none ticked.
                    const std::string checkProds = data.text("checkProds", "");
                    const std::string prodNo = data.text("prodNo");
                    const std::int64_t num = data.quantity("num");
                    if (data.problem())
                        return {};
                    if (!db.queryOne("SELECT 1 FROM mall_cart_items WHERE memberId = ? AND prodNo = ?",
                                     {*request.memberId, prodNo})
                             .is_object())
                        return MallEnvelope::fail("购物车中没有该商品");
                    if (num < 1)
                        return MallEnvelope::fail("数量至少为1");
                    // A product no longer on sale has stock -1, so any quantity is refused as
                    // short of stock.
                    if (num > mallStock(db, prodNo))
                        return MallEnvelope::fail("库存不足");
                    db.run("UPDATE mall_cart_items SET num = ? WHERE memberId = ? AND prodNo = ?",
                           {num, *request.memberId, prodNo});
                    const auto checked = mallProductList(checkProds);
                    // One update per line of the cart: ticked exactly when its number is in
                    // `checked`.
                    for (const auto& line : db.query("SELECT prodNo FROM mall_cart_items WHERE memberId = ?",
                                                     {*request.memberId})) {
                        const std::string no = line["prodNo"];
                        db.run("UPDATE mall_cart_items SET buyState = ? WHERE memberId = ? AND prodNo = ?",
                               {std::int64_t{checked.count(no) ? 1 : 0}, *request.memberId, no});
                    }
                    return mallCartReply(db, *request.memberId);
                });

    router.mall(
        "GET", "mall/cart/mobileAddProdToCart.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const std::string prodNo = data.text("prodNo");
            const std::int64_t num = data.quantity("num");
            const std::string sellType = data.text("sellType", "1");
            if (data.problem())
                return {};
            // Only sell type "1" is taken; any other is refused with the type echoed.
            if (sellType != "1")
                return MallEnvelope::fail("不支持的销售方式: " + sellType);
            const std::int64_t stock = mallStock(db, prodNo);
            if (stock < 0)
                return MallEnvelope::fail("商品不存在或已下架");
            if (num < 1)
                return MallEnvelope::fail("数量至少为1");
            const auto inCart =
                db.queryOne("SELECT num FROM mall_cart_items WHERE memberId = ? AND prodNo = ?",
                            {*request.memberId, prodNo});
            const std::int64_t already = inCart.is_object() ? inCart["num"].get<std::int64_t>() : 0;
            // Checked against what the cart will hold: 3 already, plus 2, against a stock of 4 is
            // refused.
            if (already + num > stock)
                return MallEnvelope::fail("库存不足");
            // A new line starts ticked; a line already there keeps its tick and gains `num`.
            db.run(
                "INSERT INTO mall_cart_items (memberId, prodNo, num, buyState, addedAt) "
                "VALUES (?, ?, ?, 1, clock_now()) "
                "ON CONFLICT (memberId, prodNo) DO UPDATE SET num = num + excluded.num",
                {*request.memberId, prodNo, num});
            const auto cart = mallCart(db, *request.memberId);
            // Fresh lines follow the rest; `cartNum` counts lines, not units.
            nlohmann::json items = cart["nonSeafoodItems"];
            for (const auto& line : cart["freshSeafoodItems"])
                items.push_back(line);
            return MallEnvelope::ok({{"orderData", {{"orderItems", items}, {"cartNum", items.size()}}}});
        });

    // The lines named by `prodNo`, or without it the ticked lines named by `prodNos`.
    router.mall("GET", "mall/cart/mobileDelCartProd.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string prodNos = data.text("prodNos", "");
                    const std::string prodNo = data.text("prodNo", "");
                    if (data.problem())
                        return {};
                    // `prodNo` wins when given, and either may name several products through
                    // commas.
                    const auto doomed = mallProductList(prodNo.empty() ? prodNos : prodNo);
                    if (doomed.empty())
                        return MallEnvelope::fail("请选择要删除的商品");
                    // Each delete is keyed by the member, so a number not in his cart deletes
                    // nothing.
                    for (const std::string& no : doomed)
                        db.run("DELETE FROM mall_cart_items WHERE memberId = ? AND prodNo = ?",
                               {*request.memberId, no});
                    return mallCartReply(db, *request.memberId);
                });
}

}  // namespace vomo::tools
