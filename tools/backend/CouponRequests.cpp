/*
 * Registers the coupon endpoints on a Router and turns coupon rows into the shape the coupon lists
 * read. Each handler queries the Database directly, most of them through the shared `kColumns`
 * select. It passes rows through `record` and wraps its answer with Envelope's ok, fail or page.
 * Claiming, by activation code or by distribute number, goes through `grant`, which checks the
 * coupon before inserting the member's row and lowering `leftCount`. Location lists start from the
 * shops serving a point and keep the coupons or shops that match by outlet or through
 * coupon_shops. The handlers hold `db` by reference, so it must outlive the router's use of them.
 */
#include "tools/backend/CouponRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/Router.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

}  // namespace

// The coupon's reach is read from the row's shape. A string outletId means one shop. Otherwise a
// nonzero integer shopCount (from the `kColumns` subquery) means named shops. Neither means every
// shop. For example, outletId null and shopCount 3 gives the named-shops text with 3, an empty
// limitSingleShopId and "difference" 2.
nlohmann::json CouponRequests::record(const nlohmann::json& row) {
    const bool oneShop = row["outletId"].is_string();
    const bool severalShops = !oneShop && row["shopCount"].is_number_integer() && row["shopCount"] != 0;
    const auto start = ShopTime::date(row["startsAt"].get<std::int64_t>());
    // Valid until the end of the day before its end.
    const auto end = ShopTime::date(row["endsAt"].get<std::int64_t>() - 1);
    // catName is null when the LEFT JOIN finds no category, which gives the every-category text.
    const bool oneCategory = row["catName"].is_string();
    // Several keys repeat a value under a second name. "schemeCanUsed" is "0" only when leftCount
    // equals 0, so a null leftCount still reads as "1".
    return {
        {"couponsNo", row["couponNo"]},
        {"couponNo", row["couponNo"]},
        {"couponsName", row["couponName"]},
        {"schemeNo", row["schemeNo"]},
        {"distributeNo", row["distributeNo"]},
        {"couponsType", row["couponsType"]},
        {"faceValue", row["faceValue"]},
        {"lowestConsume", row["useCondition"]},
        {"discountText", "满" + CatalogueRecords::money(row["useCondition"].get<double>()) + "元可用"},
        {"limitShopText", oneShop ? "限" + row["outletName"].get<std::string>() + "使用"
                          : severalShops
                              ? "限" + std::to_string(row["shopCount"].get<std::int64_t>()) + "家指定门店使用"
                              : "全部门店可用"},
        {"limitCategoryText", oneCategory ? "限" + row["catName"].get<std::string>() + "使用" : "全部品类"},
        {"limitSingleShopId", oneShop ? row["outletId"].get<std::string>() : ""},
        {"difference", oneShop || severalShops ? 2 : 1},
        {"startTime", start},
        {"endTime", end},
        {"startTimeStr", start},
        {"endTimeStr", end},
        {"limitDateText", "有效期至" + end},
        {"schemeCanUsed", row["leftCount"] == 0 ? "0" : "1"}};
}

namespace {

/// Adds the coupon to the member's coupons unless the member holds it already or none is left; a refusal
/// answers `refused` as its "code".
std::optional<nlohmann::json> grant(Database& db, std::int64_t memberId, const nlohmann::json& coupon,
                                    const std::string& refused) {
    // Builds the refusal object with the caller's own code, so each endpoint keeps its own refusal
    // code.
    auto refuse = [&refused](const std::string& msg) {
        return nlohmann::json{{"code", refused}, {"msg", msg}};
    };
    // The checks run in this order: existence (queryOne found no row), expiry against the
    // database's clock, an earlier claim, then stock. A member who already holds a sold-out coupon
    // is therefore told of the earlier claim.
    if (!coupon.is_object())
        return refuse("优惠券不存在");
    const auto couponNo = coupon["couponNo"].get<std::string>();
    if (coupon["endsAt"].get<std::int64_t>() <= db.clock().now())
        return refuse("优惠券已过期");
    if (db.queryOne("SELECT id FROM member_coupons WHERE memberId = ? AND couponNo = ?", {memberId, couponNo})
            .is_object())
        return refuse("您已领取过该优惠券");
    if (coupon["leftCount"] == 0)
        return refuse("优惠券已抢光");
    // Inserts the member's row as state '0' (not used), then lowers leftCount only while it is
    // above 0. A true result from either `run` is taken as failure, and `||` runs the update only
    // when the insert returned false.
    if (db.run("INSERT INTO member_coupons (memberId, couponNo, state) VALUES (?, ?, '0')",
               {memberId, couponNo}) ||
        db.run("UPDATE coupons SET leftCount = leftCount - 1 WHERE couponNo = ? AND leftCount > 0",
               {couponNo}))
        return refuse("领取失败，请重试");
    // No refusal: the coupon was granted.
    return std::nullopt;
}

/// Whether a coupon for several shops names this one.
bool namesShop(Database& db, const std::string& couponNo, const nlohmann::json& outletId) {
    // A shop row without a string outletId names nothing, and no query is made for it.
    if (!outletId.is_string())
        return false;
    return db
        .queryOne("SELECT 1 AS yes FROM coupon_shops WHERE couponNo = ? AND outletId = ?",
                  {couponNo, outletId.get<std::string>()})
        .is_object();
}

/// The coupons usable at a point: those of shops serving it, and those of every shop.
nlohmann::json couponsNear(Database& db, double lat, double lng) {
    auto served = CatalogueRecords::shopsServing(db, lat, lng);
    auto out = nlohmann::json::array();
    // Only offered coupons whose end is still ahead by the database clock, ordered by number so
    // the list keeps one order from request to request.
    for (const auto& row : db.query(std::string(CouponRequests::kColumns) +
                                    "WHERE c.offered = 1 AND c.endsAt > clock_now() ORDER BY c.couponNo")) {
        const bool named = row["shopCount"] != 0;
        const bool anywhere = !row["outletId"].is_string() && !named;
        const auto couponNo = row["couponNo"].get<std::string>();
        // For a named coupon, served shops are looked up in coupon_shops one query each until one
        // matches. For any other coupon, the shop's outletId must equal the coupon's own.
        const bool near = std::any_of(served.begin(), served.end(), [&](const auto& shop) {
            return named ? namesShop(db, couponNo, shop["outletId"]) : shop["outletId"] == row["outletId"];
        });
        // An every-shop coupon is kept only when some shop serves the point, so a point no shop
        // serves gets an empty list.
        if ((anywhere && !served.empty()) || near)
            out.push_back(row);
    }
    return out;
}

}  // namespace

void CouponRequests::install(Router& router, Database& db) {
    router.json(
        "GET", "panomall/coupon/searchCouponV2.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            // couponsState is required; it, size and page are all read before the single problem
            // check, and no query runs after a problem.
            const auto state = data.integer("couponsState");
            const auto size = data.pageSize("size");
            const auto page = data.pageNumber("page", size);
            if (data.problem())
                return {};
            // The history asks for state 1 and shows the used and the expired ones together, each with its
            // own state.
            const std::string filter =
                "JOIN member_coupons m ON m.couponNo = c.couponNo WHERE m.memberId = ? AND " +
                std::string(CouponRequests::kMemberCouponState) + (state == 1 ? " IN (?, 2)" : " = ?");
            // The count uses the same filter and the same bound values as the page query, so total
            // and rows agree. memberId and state are bound in the order of the filter's
            // placeholders.
            const auto total =
                db.queryOne("SELECT COUNT(*) AS n FROM coupons c " + filter, {*request.memberId, state})["n"];
            auto rows = nlohmann::json::array();
            for (const auto& row :
                 db.query(std::string(CouponRequests::kColumns) + filter + " ORDER BY m.id LIMIT ? OFFSET ?",
                          {*request.memberId, state, size, Envelope::pageStart(page, size)})) {
                auto coupon = CouponRequests::record(row);
                // For a history request, each row's own state is read again. A stored state '1'
                // gives 1 (used), and anything else gives 2, since the filter only lets 1 and 2
                // through.
                coupon["couponsState"] =
                    state != 1 ? state
                    : db.queryOne("SELECT state FROM member_coupons WHERE memberId = ? AND couponNo = ?",
                                  {*request.memberId, row["couponNo"].get<std::string>()})["state"] == "1"
                        ? 1
                        : 2;
                rows.push_back(std::move(coupon));
            }
            // A total that is not an integer counts as 0.
            auto paged =
                Envelope::page(rows, total.is_number_integer() ? total.get<std::int64_t>() : 0, page, size);
            // A page without coupons leaves its rows out: the coupon lists read that as "nothing here".
            if (rows.empty())
                paged.erase("rows");
            return Envelope::ok(paged);
        });

    // Activation by a code the shopper typed: an activation code, each granting its coupon once, or the
    // coupon's own number.
    router.json(
        "GET", "dezi/order/trade/bindUserCouponsV3.ihtml", Access::Member, Source::None,
        [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
            const auto code = request.param("couponsNo").value_or("");
            if (code.empty())
                return Envelope::fail("请输入优惠码");
            // The typed code is looked up as an activation code first. When there is none, the
            // code itself is taken as the coupon number.
            auto activation =
                db.queryOne("SELECT couponNo, usedBy FROM activation_codes WHERE code = ?", {code});
            // A used activation code is refused before its coupon is looked up.
            if (activation.is_object() && !activation["usedBy"].is_null())
                return Envelope::fail("该优惠码已被使用");
            const auto couponNo = activation.is_object() ? activation["couponNo"].get<std::string>() : code;
            auto coupon =
                db.queryOne(std::string(CouponRequests::kColumns) + "WHERE c.couponNo = ?", {couponNo});
            if (!coupon.is_object())
                return Envelope::fail("优惠码无效");
            // The grant's refusals carry code "-1" here.
            if (auto refusal = grant(db, *request.memberId, coupon, "-1"))
                return *refusal;
            // The activation code is marked used only after the grant succeeded, so a refused
            // grant leaves the code free.
            if (activation.is_object() &&
                db.run("UPDATE activation_codes SET usedBy = ? WHERE code = ?", {*request.memberId, code}))
                return Envelope::fail("激活失败，请重试");
            return Envelope::ok(CouponRequests::record(coupon), "激活成功");
        });

    router.json("GET", "dezi/outlet/coupons/getCouponsByDistributeNoV3.ihtml", Access::Member, Source::None,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    // Missing parameters become empty text. An empty schemeNo matches any scheme,
                    // because `? = ''` then holds.
                    const auto distributeNo = request.param("distributeNo").value_or("");
                    const auto schemeNo = request.param("schemeNo").value_or("");
                    auto coupon = db.queryOne(std::string(CouponRequests::kColumns) +
                                                  "WHERE c.distributeNo = ? AND "
                                                  "(? = '' OR c.schemeNo = ?)",
                                              {distributeNo, schemeNo, schemeNo});
                    // A refusal is "1" with its reason, which the list shows as an alert.
                    if (auto refusal = grant(db, *request.memberId, coupon, "1"))
                        return *refusal;
                    // The coupon is read again after the grant, so the record shows the lowered
                    // stock. For example, leftCount 1 becomes 0, which turns schemeCanUsed to "0".
                    auto claimed = db.queryOne(std::string(CouponRequests::kColumns) + "WHERE c.couponNo = ?",
                                               {coupon["couponNo"].get<std::string>()});
                    return Envelope::ok({{"data", CouponRequests::record(claimed)}}, "领取成功");
                });

    router.json("POST", "dezi/outlet/coupons/findCouponsByOutlet.ihtml", Access::Public, Source::Form,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    // Latitude and longitude are required. The page size defaults to 10 rows, at
                    // most `kMostPageSize`.
                    const double lat = data.number("latitude");
                    const double lng = data.number("longitude");
                    const auto pageSize = data.pageSize("pageSize");
                    const auto pageNo = data.pageNumber("pageNo", pageSize);
                    if (data.problem())
                        return {};
                    auto rows = nlohmann::json::array();
                    for (const auto& row : couponsNear(db, lat, lng)) {
                        auto coupon = CouponRequests::record(row);
                        // A request without a member has no memberId, so heldRow stays null and
                        // every coupon shows fetchState 0.
                        const auto heldRow =
                            request.memberId ? db.queryOne(
                                                   "SELECT state FROM member_coupons WHERE memberId = ? "
                                                   "AND couponNo = ?",
                                                   {*request.memberId, row["couponNo"].get<std::string>()})
                                             : nlohmann::json();
                        // A coupon the member has spent is no longer one to claim or to use.
                        if (heldRow.is_object() && heldRow["state"] == "1")
                            continue;
                        // 1 when the member holds the coupon unused, 0 when the member does not
                        // hold it.
                        coupon["fetchState"] = heldRow.is_object() ? 1 : 0;
                        rows.push_back(std::move(coupon));
                    }
                    return Envelope::ok(Envelope::page(rows, pageNo, pageSize));
                });

    router.json(
        "POST", "dezi/outlet/coupons/queryOutletByCouponsNo.ihtml", Access::Public, Source::Form,
        [&db](const BackendRequest&, DataReader& data) -> nlohmann::json {
            const auto couponNo = data.text("couponsNo");
            const double lat = data.number("latitude");
            const double lng = data.number("longitude");
            const auto pageSize = data.pageSize("pageSize");
            const auto pageNo = data.pageNumber("pageNo", pageSize);
            if (data.problem())
                return {};
            // Only the coupon's outletId is needed here; its shops come from coupon_shops.
            auto coupon = db.queryOne("SELECT outletId FROM coupons WHERE couponNo = ?", {couponNo});
            if (!coupon.is_object())
                return Envelope::fail("优惠券不存在");
            auto shops = CatalogueRecords::shopsServing(db, lat, lng);
            // The coupon counts as named when at least one coupon_shops row lists it.
            const bool named =
                db.queryOne("SELECT 1 AS yes FROM coupon_shops WHERE couponNo = ?", {couponNo}).is_object();
            if (named) {
                // The several shops a coupon names, nearest first.
                std::stable_sort(shops.begin(), shops.end(), [](const auto& a, const auto& b) {
                    return a["distance"].template get<double>() < b["distance"].template get<double>();
                });
            }
            auto rows = nlohmann::json::array();
            for (const auto& shop : shops) {
                // A one-shop coupon keeps only its shop, and a named coupon only the shops it
                // names. An every-shop coupon keeps every served shop.
                if (coupon["outletId"].is_string() && coupon["outletId"] != shop["outletId"])
                    continue;
                if (named && !namesShop(db, couponNo, shop["outletId"]))
                    continue;
                rows.push_back({{"shopId", shop["outletId"]},
                                {"shopName", shop["outletName"]},
                                {"distance", shop["distance"]},
                                {"imgUrl", shop["url"]}});
            }
            return Envelope::ok(Envelope::page(rows, pageNo, pageSize));
        });

    router.json("POST", "dezi/app/coupons/getShareCouponInfo.ihtml", Access::Member, Source::None,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    // The member's coupon count. numOfFrendsShared is always answered as "0".
                    auto held = db.queryOne("SELECT COUNT(*) AS n FROM member_coupons WHERE memberId = ?",
                                            {*request.memberId});
                    const auto host = request.host.empty() ? std::string("127.0.0.1") : request.host;
                    return Envelope::ok(
                        {{"numOfFrendsShared", "0"},
                         {"numOfCoupons", std::to_string(held["n"].get<std::int64_t>())},
                         {"activityRules",
                          {"好友通过您的链接注册，您和好友各得一张优惠券", "优惠券在有效期内下单时使用"}},
                         {"linkAddress", "http://" + host + "/wap/daro_app_download.html"},
                         {"title", "青禾到家，注册就送，现金券等你来领"},
                         {"content", "身边商家的商品，半小时送到家"}});
                });
}

}  // namespace vomo::tools
