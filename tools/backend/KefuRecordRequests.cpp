/*
 * Registers three member-only GET routes on the router that list, add and delete rows of
 * kefu_records for the signed-in member. Each handler reads its parameters from the query data and
 * returns an empty JSON value before touching the database when the reader reports a problem. The
 * handlers capture `db` by reference, so the Database must outlive the router's use of them. Every
 * query is scoped by `*request.memberId`, so a member only ever sees or removes their own records.
 */
#include "tools/backend/KefuRecordRequests.h"

#include <nlohmann/json.hpp>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

void KefuRecordRequests::install(Router& router, Database& db) {
    using Access = Router::Access;
    using Source = Router::Source;

    router.json("GET", "xn/record/getRecord.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    // The page size is read first because `pageNumber` is given it.
                    const auto pageSize = data.pageSize("pageSize");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    if (data.problem())
                        return {};
                    // The count uses the same join to shops as the page, so a record whose shop is
                    // gone is left out of both and the total agrees with the rows that can be
                    // listed.
                    const auto total = db.queryOne(
                        "SELECT COUNT(*) AS n FROM kefu_records r JOIN shops s ON s.outletId = r.shopId "
                        "WHERE r.memberId = ?",
                        {*request.memberId})["n"];
                    auto rows = db.query(
                        "SELECT CAST(r.id AS TEXT) AS id, s.outletName AS title, s.url AS imgUrl, "
                        "'1' AS type, r.xnSettingId, shop_time(r.createdAt) AS createDate, r.shopId "
                        "FROM kefu_records r JOIN shops s ON s.outletId = r.shopId "
                        "WHERE r.memberId = ? ORDER BY r.id DESC LIMIT ? OFFSET ?",
                        {*request.memberId, pageSize, Envelope::pageStart(pageNo, pageSize)});
                    // Every listed record is marked clearable.
                    for (auto& row : rows)
                        row["clearable"] = true;
                    return Envelope::ok(Envelope::page(
                        rows, total.is_number_integer() ? total.get<std::int64_t>() : 0, pageNo, pageSize));
                });

    router.json("GET", "xn/record/addRecord.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto shopId = data.text("shopId");
                    const auto settingId = data.text("xnSettingId");
                    if (data.problem())
                        return {};
                    // Only the shop is checked to exist; `xnSettingId` is stored as given.
                    if (!db.queryOne("SELECT outletId FROM shops WHERE outletId = ?", {shopId}).is_object())
                        return Envelope::fail("店铺不存在");
                    db.run(
                        "INSERT INTO kefu_records (memberId, shopId, xnSettingId, createdAt) "
                        "VALUES (?, ?, ?, clock_now())",
                        {*request.memberId, shopId, settingId});
                    // The record itself, not an empty "obj", which the goods detail reads as "no data".
                    return Envelope::ok({{"shopId", shopId}, {"xnSettingId", settingId}}, "记录成功");
                });

    router.json("GET", "xn/record/delRecord.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto id = data.text("id");
                    if (data.problem())
                        return {};
                    int changed = 0;
                    // `changed` receives the number of rows deleted. An id that belongs to another
                    // member matches nothing, so it gets the same failure as an id that does not
                    // exist.
                    db.run("DELETE FROM kefu_records WHERE id = ? AND memberId = ?", {id, *request.memberId},
                           &changed);
                    if (changed == 0)
                        return Envelope::fail("记录不存在");
                    return Envelope::ok(nlohmann::json::object(), "删除成功");
                });
}

}  // namespace vomo::tools
