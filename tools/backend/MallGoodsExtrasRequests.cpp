/*
 * Registers the public routes for comments, product stock and same-shop recommendations, and the
 * member routes for favourites, all replying through MallEnvelope. The comment routes accept
 * either a commodity number or a product number, and commodityOf turns both into the commodity.
 * The favourites list and the add share favouriteEntries, so both answer entries in one shape.
 */
#include "tools/backend/MallGoodsExtrasRequests.h"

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

// Both lists page by a fixed 10 rows.
constexpr std::int64_t kCommentPageSize = 10;
constexpr std::int64_t kFavouritePageSize = 10;

/// The comments' and favourites' numbers name a commodity or one of its products: the commodity either way.
std::string commodityOf(Database& db, const std::string& number) {
    // The commodity table is tried first, then the product table, and the first row found is
    // taken. An unknown number gives an empty string, which matches no comments, so the comment
    // routes answer empty lists or zero counts instead of failing.
    const nlohmann::json found = db.queryOne(
        "SELECT commoNo FROM mall_commodities WHERE commoNo = ? "
        "UNION ALL SELECT commoNo FROM mall_products WHERE prodNo = ? LIMIT 1",
        {number, number});
    return found.is_object() ? text(found["commoNo"]) : std::string();
}

/// The scores a comment state asks for: "0" all, "1" good, "2" general, "3" inferior; null: no such state.
const char* commentScores(const std::string& state) {
    // The returned text is spliced into SQL, and it comes only from these fixed literals, never
    // from the request. For example, state "1" becomes commentScore >= 4.
    return state == "0"   ? "commentScore BETWEEN 1 AND 5"
           : state == "1" ? "commentScore >= 4"
           : state == "2" ? "commentScore = 3"
           : state == "3" ? "commentScore <= 2"
                          : nullptr;
}

/// The member's favourite entries, newest first, as the list and the add answer them: `filter` narrows
/// them and `limit` pages them, their values in `args`. The picture is the commodity's first, relative or
/// whole as stored.
nlohmann::json favouriteEntries(Database& db, const BackendRequest& request, const std::string& filter,
                                const std::string& limit, const std::vector<SqlValue>& filterArgs) {
    // Built front to back: GCC at -O2 takes an insert at the front for a read of an unset string.
    std::vector<SqlValue> args;
    // memberId fills the first placeholder, then filterArgs follow in order. For the list these
    // are the page size and offset for LIMIT ? OFFSET ?; for the add it is the prodNo for AND
    // f.prodNo = ?.
    args.reserve(filterArgs.size() + 1);
    args.emplace_back(*request.memberId);
    args.insert(args.end(), filterArgs.begin(), filterArgs.end());
    // The id is returned as text. An empty filter and limit give every favourite of the member.
    nlohmann::json entries = db.query(
        "SELECT CAST(f.id AS TEXT) AS id, p.prodNo AS productNo, c.commoNo, c.commoName, p.sellPrice AS "
        "commoPrice, "
        "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort LIMIT 1) "
        "AS defaultPic FROM mall_favourites f JOIN mall_products p ON p.prodNo = f.prodNo "
        "JOIN mall_commodities c ON c.commoNo = p.commoNo WHERE f.memberId = ? " +
            filter + " ORDER BY f.id DESC " + limit,
        args);
    return entries;
}

}  // namespace

void MallGoodsExtrasRequests::install(Router& router, Database& db) {
    router.mall("GET", "mall/commodity/mobileGetComments.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const std::string number = data.nonEmptyText("commoNo");
                    const std::string state = data.text("state");
                    const std::int64_t pageNo = data.pageNumber("pageNo", kCommentPageSize);
                    if (data.problem())
                        return {};
                    // An unknown state refuses only after every parameter has been read.
                    const char* scores = commentScores(state);
                    if (scores == nullptr)
                        return MallEnvelope::fail("不支持的评价类型: " + state);
                    const std::string commoNo = commodityOf(db, number);
                    // The same where clause feeds both the rows and the count, so totalRows
                    // matches the filtered rows.
                    const std::string where = std::string(" WHERE m.commoNo = ? AND ") + scores;
                    const nlohmann::json rows = db.query(
                        "SELECT c.commoName, m.memberName, m.commentContent, m.createTime, m.commentScore "
                        "FROM mall_comments m JOIN mall_commodities c ON c.commoNo = m.commoNo" +
                            where + " ORDER BY m.sort LIMIT ? OFFSET ?",
                        {commoNo, kCommentPageSize, Envelope::pageStart(pageNo, kCommentPageSize)});
                    const nlohmann::json total =
                        db.queryOne("SELECT COUNT(*) AS n FROM mall_comments m" + where, {commoNo})["n"];
                    return MallEnvelope::ok({{"comments",
                                              {{"rows", rows},
                                               {"pageNo", pageNo},
                                               {"pageSize", kCommentPageSize},
                                               {"totalRows", total}}}});
                });

    router.mall("GET", "mall/commodity/mobileGetCommentsCountNum.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const std::string number = data.nonEmptyText("commoNo");
                    if (data.problem())
                        return {};
                    // Each SUM adds boolean comparisons, counting matching rows. COALESCE turns
                    // the null sum over no rows into 0, so a commodity without comments answers
                    // four zeros.
                    const nlohmann::json counts = db.queryOne(
                        "SELECT COUNT(*) AS total, "
                        "COALESCE(SUM(commentScore >= 4), 0) AS goodNum, "
                        "COALESCE(SUM(commentScore = 3), 0) AS generalNum, "
                        "COALESCE(SUM(commentScore <= 2), 0) AS inferiorNum "
                        "FROM mall_comments WHERE commoNo = ?",
                        {commodityOf(db, number)});
                    return MallEnvelope::ok(counts);
                });

    router.mall("GET", "mall/commodity/mobileGetProductStock.ihtml", Router::Access::Public,
                [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
                    const std::string prodNo = data.nonEmptyText("productNo");
                    if (data.problem())
                        return {};
                    // The product is found by number alone, whatever its commodity's shelf state.
                    const nlohmann::json found = db.queryOne(
                        "SELECT prodNo AS productNo, stock FROM mall_products WHERE prodNo = ?", {prodNo});
                    if (!found.is_object())
                        return MallEnvelope::fail("商品不存在或已下架");
                    return MallEnvelope::ok(found);
                });

    // The shop's other commodities, best sellers first, each with every one of its products.
    router.mall(
        "GET", "mall/commodity/mobileGetCommoRecommend.ihtml", Router::Access::Public,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const std::string prodNo = data.nonEmptyText("productNo");
            if (data.problem())
                return {};
            // Finds the product's commodity and shop; the product's own commodity is then left out
            // of the list.
            const nlohmann::json product = db.queryOne(
                "SELECT c.commoNo, c.shopId FROM mall_products p JOIN mall_commodities c "
                "ON c.commoNo = p.commoNo WHERE p.prodNo = ?",
                {prodNo});
            if (!product.is_object())
                return MallEnvelope::fail("商品不存在或已下架");
            // costPrice is the lowest sell price among the commodity's products.
            nlohmann::json list = db.query(
                "SELECT c.commoNo, c.commoName, c.commoTitle AS prodName, c.marketPrice, "
                "(SELECT MIN(p.sellPrice) FROM mall_products p WHERE p.commoNo = c.commoNo) AS costPrice, "
                "(SELECT m.path FROM mall_commodity_pics m WHERE m.commoNo = c.commoNo ORDER BY m.sort "
                "LIMIT 1) AS defaultPic "
                "FROM mall_commodities c WHERE c.shopId = ? AND c.commoNo <> ? "
                "ORDER BY c.salesVolume DESC, c.commoNo",
                {text(product["shopId"]), text(product["commoNo"])});
            // One query per listed commodity attaches its products in sort order.
            for (nlohmann::json& commodity : list)
                commodity["products"] =
                    db.query("SELECT prodNo, sellPrice FROM mall_products WHERE commoNo = ? ORDER BY sort",
                             {text(commodity["commoNo"])});
            return MallEnvelope::ok({{"commoList", list}});
        });

    router.mall("GET", "mall/member/mobileMyCollect.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    // The page number is read with the page size, and the offset comes from
                    // Envelope::pageStart.
                    const std::int64_t pageNo = data.pageNumber("pageNo", kFavouritePageSize);
                    if (data.problem())
                        return {};
                    const nlohmann::json rows = favouriteEntries(
                        db, request, "", "LIMIT ? OFFSET ?",
                        {kFavouritePageSize, Envelope::pageStart(pageNo, kFavouritePageSize)});
                    const nlohmann::json total =
                        db.queryOne("SELECT COUNT(*) AS n FROM mall_favourites WHERE memberId = ?",
                                    {*request.memberId})["n"];
                    return MallEnvelope::ok({{"pageFinder",
                                              {{"rows", rows},
                                               {"pageNo", pageNo},
                                               {"pageSize", kFavouritePageSize},
                                               {"totalRows", total}}}});
                });

    // The add answers the entry it made (or the one already there) as a list under "pageFinde".
    router.mall("GET", "mall/member/mobileAddCommodityCollect.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string prodNo = data.nonEmptyText("prodNo");
                    const std::string commoNo = data.text("commodityId", "");
                    if (data.problem())
                        return {};
                    // commodityId is optional. When given, it must match the product's commodity,
                    // or the add refuses as if the product were missing.
                    const nlohmann::json product =
                        db.queryOne("SELECT commoNo FROM mall_products WHERE prodNo = ?", {prodNo});
                    if (!product.is_object() || (!commoNo.empty() && text(product["commoNo"]) != commoNo))
                        return MallEnvelope::fail("商品不存在或已下架");
                    // Adding the same product again leaves the existing row. The reply then finds
                    // that row through the prodNo filter, with no paging.
                    db.run("INSERT OR IGNORE INTO mall_favourites (memberId, prodNo) VALUES (?, ?)",
                           {*request.memberId, prodNo});
                    nlohmann::json reply = MallEnvelope::ok(
                        {{"pageFinde", favouriteEntries(db, request, "AND f.prodNo = ?", "", {prodNo})}});
                    // The success message is set over the empty one that ok puts in.
                    reply["message"] = "收藏成功";
                    return reply;
                });

    router.mall("GET", "mall/member/mobileDeleteMyCollect.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string id = data.nonEmptyText("collectId");
                    if (data.problem())
                        return {};
                    int changed = 0;
                    // Deletes only the member's own entry. An id that is missing or belongs to
                    // another member changes 0 rows and refuses.
                    db.run("DELETE FROM mall_favourites WHERE id = ? AND memberId = ?",
                           {id, *request.memberId}, &changed);
                    if (changed == 0)
                        return MallEnvelope::fail("收藏不存在");
                    nlohmann::json reply = MallEnvelope::ok(nlohmann::json::object());
                    reply["message"] = "取消收藏成功";
                    return reply;
                });
}

}  // namespace vomo::tools
