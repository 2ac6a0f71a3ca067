/*
 * Registers the member's order endpoints on the Router, all working on the shared Database
 * captured by reference. The checkout handlers work on the member's single uncommitted draft,
 * found by draftOf: the confirmation screen, the delivery type, the coupon choice, and finally the
 * submit, which Checkout::commit turns into a committed order. The handlers after that read
 * committed orders through committedOrder, which finds only the member's own. They change an
 * order's state only through OrderLife::perform. Each handler reads all its parameters first and
 * returns an empty JSON as soon as the DataReader reports a problem, before it touches the
 * database.
 */
#include "tools/backend/OrderRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/Checkout.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FormLimits.h"
#include "tools/backend/OrderLife.h"
#include "tools/backend/OrderRecords.h"
#include "tools/backend/Router.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

// Finds the member's draft, the order with committed = 0. When there is none, the result is not an
// object, and every caller checks that before use.
nlohmann::json draftOf(Database& db, std::int64_t memberId) {
    return db.queryOne("SELECT * FROM orders WHERE memberId = ? AND committed = 0", {memberId});
}

/// What a request on the member's draft order answers once the draft is gone (committed, or never made).
constexpr const char* kDraftGone = "订单已失效，请重新结算";

// Matching memberId as well as orderNo means another member's order number finds nothing and is
// answered as if the order did not exist.
nlohmann::json committedOrder(Database& db, std::int64_t memberId, const std::string& orderNo) {
    return db.queryOne("SELECT * FROM orders WHERE orderNo = ? AND memberId = ? AND committed = 1",
                       {orderNo, memberId});
}

/// The figures every confirmation reply repeats, from the back end's amounts.
nlohmann::json figures(const Pricing::Amounts& a) {
    // couponsFee and couponValue both carry the coupon's value. discountTotal and deliveryFee are
    // worked out by Pricing::Amounts, not read from a column.
    return {{"feeTotal", a.feeTotal},
            {"priceTotal", a.priceTotal},
            {"discountTotal", a.discountTotal()},
            {"couponsFee", a.couponValue},
            {"couponValue", a.couponValue},
            {"deliveryFeeTotal", a.deliveryFeeTotal},
            {"discountDeliveryFeeTotal", a.deliveryFeeDiscount},
            {"deliveryFee", a.deliveryFee()},
            {"tipInfo", a.tipInfo},
            {"settleState", a.settleState}};
}

/// The service dates a life-service shop offers: the next five days, in three-hour slots within its
/// opening hours; the fourth day is fully booked.
nlohmann::json serviceTimes(Database& db, const std::string& outletId) {
    // Dates start from tomorrow: day 1 is startOfDay(now) plus one day, and day 5 is four days
    // after that.
    const auto now = db.clock().now();
    auto hours =
        db.query("SELECT timeStart, timeOver FROM shop_hours WHERE outletId = ? ORDER BY rowid", {outletId});
    auto dates = nlohmann::json::array();
    for (int day = 1; day <= 5; ++day) {
        const auto date = ShopTime::startOfDay(now) + day * ShopTime::kDay;
        nlohmann::json entry = {{"serviceDate", ShopTime::date(date)},
                                {"serviceDateText", ShopTime::monthDay(date)}};
        // Day 4 gets no serviceTimeItem key at all, and that is what makes it the fully booked
        // day.
        if (day != 4) {
            auto slots = nlohmann::json::array();
            for (const auto& h : hours) {
                const auto open = ShopTime::parseHourMinute(text(h["timeStart"]));
                const auto close = ShopTime::parseHourMinute(text(h["timeOver"]));
                // Slots are whole three-hour blocks from the opening time, and a remainder shorter
                // than three hours is dropped. With 09:00 to 17:00 the slots are 09:00-12:00 and
                // 12:00-15:00, because 15:00 plus three hours passes 17:00. A negative opening
                // time gives no slots for that row.
                for (auto start = open; open >= 0 && start + 3 * 3600 <= close; start += 3 * 3600) {
                    // Seconds since midnight are added to the start of day 0, so hourMinute
                    // formats them as a time of day.
                    const auto from = ShopTime::hourMinute(ShopTime::startOfDay(0) + start);
                    const auto to = ShopTime::hourMinute(ShopTime::startOfDay(0) + start + 3 * 3600);
                    slots.push_back({{"serviceStartTime", from},
                                     {"serviceEndTime", to},
                                     {"serviceTimeText", from + "-" + to}});
                }
            }
            entry["serviceTimeItem"] = slots;
        }
        dates.push_back(std::move(entry));
    }
    return {{"title", "服务时间"}, {"data", dates}};
}

nlohmann::json confirmation(Database& db, std::int64_t memberId, const nlohmann::json& order) {
    const auto outletId = text(order["outletId"]);
    const auto shop = CatalogueRecords::shop(db, outletId);
    const auto rules = Checkout::shopRules(db, outletId);
    const auto lines = Checkout::orderLines(db, text(order["orderNo"]));
    // The coupon tip counts the coupons usable on this draft's lines under the shop's rules, at
    // the back end's current time.
    const auto coupons = Checkout::usableCoupons(db, memberId, *rules, lines, db.clock().now());
    auto items = OrderRecords::items(db, text(order["orderNo"]));
    nlohmann::json obj = {
        {"outletInfo", shop},
        {"orderNo", order["orderNo"]},
        {"outletId", outletId},
        {"organId", shop["organId"]},
        {"orderItems", items},
        {"couponTip",
         {{"useCoupon", coupons.size()},
          {"useCouponTip", coupons.empty() ? "暂无可用优惠券" : std::to_string(coupons.size()) + "张可用"}}},
    };
    // A life-service shop offers online payment only, and service dates instead of delivery types.
    // Any other shop offers both payment types, but pick-up lists only online payment (usePayType
    // "4").
    if (rules->lifeService) {
        obj["supportPayType"] = {{"title", "支付方式"},
                                 {"data", {{{"payType", "4"}, {"payText", "在线支付"}}}}};
        obj["supportServiceTime"] = serviceTimes(db, outletId);
    } else {
        obj["supportPayType"] = {
            {"title", "支付方式"},
            {"data",
             {{{"payType", "4"}, {"payText", "在线支付"}}, {{"payType", "2"}, {"payText", "货到付款"}}}}};
        obj["supportDeliverType"] = {
            {"title", "配送方式"},
            {"data",
             {{{"deliverType", "0"}, {"deliverText", "商家配送"}, {"usePayType", "4,2"}},
              {{"deliverType", "1"}, {"deliverText", "上门自提"}, {"usePayType", "4"}}}}};
    }
    // The draft's figures are merged last, so on any shared key they are what the reply carries.
    obj.update(figures(Checkout::draftAmounts(db, order)));
    return obj;
}

/// The figures of the member's draft order as it stands now.
nlohmann::json draftFigures(Database& db, std::int64_t memberId) {
    // Reads the draft again on each call, so a reply sent after a change reflects the change just
    // written.
    return figures(Checkout::draftAmounts(db, draftOf(db, memberId)));
}

}  // namespace

void OrderRequests::install(Router& router, Database& db) {
    router.json("GET", "dezi/order/trade/toAddOrder2V2.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto outletId = data.text("outlet");
                    if (data.problem())
                        return {};
                    std::string problem;
                    // Checkout::confirm prepares the member's draft for the outlet. An empty
                    // result means it failed, and problem then holds the message. The draft is
                    // read afresh for the reply.
                    if (Checkout::confirm(db, *request.memberId, outletId, problem).empty())
                        return Envelope::fail(problem);
                    return Envelope::ok(confirmation(db, *request.memberId, draftOf(db, *request.memberId)));
                });

    router.json("GET", "dezi/order/trade/setDeliveryType.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto type = data.text("deliveryType");
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    // Only "0" (the shop delivers) and "1" (pick-up) are accepted.
                    if (type != "0" && type != "1")
                        return Envelope::fail("配送方式错误: deliveryType");
                    auto order = draftOf(db, *request.memberId);
                    // The orderNo must be the current draft's. A screen left open on an old or
                    // committed draft is told to check out again.
                    if (!order.is_object() || order["orderNo"] != orderNo)
                        return Envelope::fail(kDraftGone);
                    const auto rules = Checkout::shopRules(db, text(order["outletId"]));
                    if (!rules)
                        return Envelope::fail("店铺不存在");
                    // A life service has to come to the shopper, so pick-up is refused for such a
                    // shop.
                    if (rules->lifeService && type == "1")
                        return Envelope::fail("服务类商品需上门服务，不能自提");
                    // The comparison stores 1 for pick-up and 0 for delivery by the shop.
                    db.run("UPDATE orders SET deliveryType = ? WHERE orderNo = ?",
                           {std::int64_t{type == "1"}, orderNo});
                    return Envelope::ok(draftFigures(db, *request.memberId));
                });

    router.json("GET", "dezi/order/trade/queryECouponV2.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    data.text("couponsType");
                    data.number("orderAmount");
                    if (data.problem())
                        return {};
                    auto order = draftOf(db, *request.memberId);
                    if (!order.is_object())
                        return Envelope::fail(kDraftGone);
                    const auto rules = Checkout::shopRules(db, text(order["outletId"]));
                    if (!rules)
                        return Envelope::fail("店铺不存在");
                    // Lists the coupons usable on the draft's lines now, under the shop's rules
                    // and for this member only.
                    return Envelope::ok({{"dataList", Checkout::usableCoupons(
                                                          db, *request.memberId, *rules,
                                                          Checkout::orderLines(db, text(order["orderNo"])),
                                                          db.clock().now())}});
                });

    // The value comes from the coupon itself, never from what the app sent.
    router.json(
        "GET", "dezi/order/trade/useECouponV3.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto couponNo = data.text("couponNo");
            data.escapedText("couponName");
            if (data.problem())
                return {};
            auto order = draftOf(db, *request.memberId);
            if (!order.is_object())
                return Envelope::fail(kDraftGone);
            const auto rules = Checkout::shopRules(db, text(order["outletId"]));
            // memberCoupon looks the coupon up for this member, so a number the member does not
            // hold is refused as not found.
            const auto coupon = Checkout::memberCoupon(db, *request.memberId, couponNo);
            if (!rules || !coupon)
                return Envelope::fail("优惠券不存在");
            // Pricing::couponProblem checks the coupon against the shop's rules, the draft's lines
            // and the current time. Any reason it gives is returned as the failure, and the draft
            // keeps the coupon it had.
            if (auto problem = Pricing::couponProblem(
                    *coupon, *rules, Checkout::orderLines(db, text(order["orderNo"])), db.clock().now()))
                return Envelope::fail(*problem);
            // Only the coupon number is stored. Its value is taken from the coupon whenever the
            // figures are worked out.
            db.run("UPDATE orders SET couponNo = ? WHERE orderNo = ?", {couponNo, text(order["orderNo"])});
            auto row =
                db.queryOne("SELECT couponName, couponsType FROM coupons WHERE couponNo = ?", {couponNo});
            // The figures are read after the update, so they already include the new coupon.
            auto obj = draftFigures(db, *request.memberId);
            obj.update({{"couponName", row["couponName"]},
                        {"couponNo", couponNo},
                        {"couponType", row["couponsType"]},
                        {"falg", 1}});
            return Envelope::ok(obj);
        });

    router.json("GET", "dezi/order/trade/cancelECoupon.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    data.text("couponNo");
                    if (data.problem())
                        return {};
                    auto order = draftOf(db, *request.memberId);
                    if (!order.is_object())
                        return Envelope::fail(kDraftGone);
                    // Clears whichever coupon the draft holds, then replies with the figures
                    // without it.
                    db.run("UPDATE orders SET couponNo = NULL WHERE orderNo = ?", {text(order["orderNo"])});
                    return Envelope::ok(draftFigures(db, *request.memberId));
                });

    router.json("POST", "dezi/order/trade/submitOrderInfoV3.ihtml", Access::Member, Source::FormData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    Checkout::Commit commit;
                    commit.couponNo = data.escapedText("couponNo");
                    commit.outletId = data.text("outletId");
                    commit.addressNo = data.text("addressNo", "");
                    const auto deliveryType = data.text("deliveryType", "0");
                    commit.contactName = data.escapedText("contactName");
                    commit.cellphone = data.text("cellphone");
                    const auto paymentType = data.text("paymentType");
                    commit.buyerMessage = data.escapedText("buyerMessage");
                    commit.address = data.escapedText("address");
                    commit.serviceTimeText = data.text("serviceTimeText", "");
                    if (data.problem())
                        return {};
                    // Only "2" (cash on delivery) and "4" (online) pass, the same codes
                    // OrderLife::State uses for paymentType.
                    if (paymentType != "2" && paymentType != "4")
                        return Envelope::fail("请选择支付方式: paymentType");
                    if (deliveryType != "0" && deliveryType != "1")
                        return Envelope::fail("请选择配送方式: deliveryType");
                    commit.paymentType = paymentType == "2" ? 2 : 4;
                    commit.deliveryType = deliveryType == "1" ? 1 : 0;
                    auto result = Checkout::commit(db, *request.memberId, commit);
                    // A refusal is returned with Checkout's own code and message rather than
                    // through Envelope::fail.
                    if (auto* refusal = std::get_if<Pricing::Refusal>(&result))
                        return {{"code", refusal->code}, {"msg", refusal->msg}};
                    const auto orderNo = std::get<std::string>(result);
                    // Reads the committed row back, so the reply shows the fee and payment type as
                    // they were stored at commit.
                    auto order = committedOrder(db, *request.memberId, orderNo);
                    // The payment deadline is the commit time plus OrderLife::kUnpaidExpiresAfter
                    // (30 minutes), shown as hour and minute. An order committed at 14:10 must be
                    // paid before 14:40, the time OrderLife cancels an unpaid online order. The
                    // remark below asks for that only when the stored paymentType is 4.
                    const auto deadline = ShopTime::hourMinute(order["committedAt"].get<std::int64_t>() +
                                                               OrderLife::kUnpaidExpiresAfter);
                    return Envelope::ok(
                        {{"orderNo", orderNo},
                         {"feeTotal", Pricing::text(order["feeTotal"].get<double>())},
                         {"paymentType", std::to_string(order["paymentType"].get<std::int64_t>())},
                         {"payRemark", order["paymentType"] == 4
                                           ? "请在" + deadline + "前完成支付，超时订单将自动取消"
                                           : "货到付款，请在收货时付款"}},
                        "下单成功");
                });

    // The list's two tabs: "0" orders in progress, "1" finished ones (done, cancelled, refunded).
    router.json(
        "GET", "dezi/order/trade/queryOrder.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto state = data.text("orderState", "");
            const auto size = data.pageSize("size");
            const auto page = data.pageNumber("page", size);
            if (data.problem())
                return {};
            // orderState "0" shows new, after-sales and taken orders, and "1" shows done,
            // cancelled and refunded ones. Any other value shows every committed order of the
            // member.
            std::string where = "WHERE memberId = ? AND committed = 1";
            if (state == "0")
                where += " AND basicState IN (0, 3, 4)";
            else if (state == "1")
                where += " AND basicState IN (1, 2, 5)";
            // The total is counted with the same filter, so the page count matches the rows
            // listed.
            const auto total =
                db.queryOne("SELECT COUNT(*) AS n FROM orders " + where, {*request.memberId})["n"];
            auto rows = nlohmann::json::array();
            // Newest first. rowid breaks ties between orders committed in the same second, so
            // pages neither repeat nor skip an order.
            for (const auto& order : db.query("SELECT * FROM orders " + where +
                                                  " ORDER BY committedAt DESC, rowid DESC LIMIT ? OFFSET ?",
                                              {*request.memberId, size, Envelope::pageStart(page, size)}))
                rows.push_back(OrderRecords::listed(db, order));
            // A count that is not an integer is reported as zero.
            return Envelope::ok(
                Envelope::page(rows, total.is_number_integer() ? total.get<std::int64_t>() : 0, page, size));
        });

    router.json("GET", "dezi/order/trade/toDetailOrderV2.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    // An order that is not the member's, or is still a draft, is answered as not
                    // existing.
                    auto order = committedOrder(db, *request.memberId, orderNo);
                    if (!order.is_object())
                        return Envelope::fail("订单不存在");
                    return Envelope::ok(OrderRecords::detail(db, order));
                });

    router.json("GET", "dezi/order/trade/orderCancelOper.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    const auto reason = data.text("cancelReason", "");
                    if (data.problem())
                        return {};
                    // OrderLife::perform decides whether the order may be cancelled in its current
                    // state and records the reason. Its refusal text goes back with code "1".
                    if (auto refusal = OrderLife::perform(db, *request.memberId, orderNo,
                                                          OrderLife::Event::Cancel, reason))
                        return {{"code", "1"}, {"msg", *refusal}};
                    return Envelope::ok(nlohmann::json::object(), "订单已取消");
                });

    router.json("GET", "dezi/order/trade/confirmReceipt.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    // Receipt can be confirmed only in a state where OrderLife allows
                    // ConfirmReceipt. Otherwise its refusal goes back with code "1".
                    if (auto refusal = OrderLife::perform(db, *request.memberId, orderNo,
                                                          OrderLife::Event::ConfirmReceipt))
                        return {{"code", "1"}, {"msg", *refusal}};
                    return Envelope::ok(nlohmann::json::object(), "已确认收货");
                });

    // The confirmation screen shows "obj" in its alert, for a refusal too.
    router.json("GET", "dezi/order/trade/updateServiceFinish.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    const auto outletId = data.text("outletId");
                    if (data.problem())
                        return {};
                    auto order = committedOrder(db, *request.memberId, orderNo);
                    // The outlet check runs only when the order was found; a missing order is left
                    // to OrderLife::perform to refuse. Both refusals carry the message in "obj" as
                    // well.
                    if (order.is_object() && order["outletId"] != outletId)
                        return {{"code", "1"}, {"msg", "店铺与订单不符"}, {"obj", "店铺与订单不符"}};
                    if (auto refusal = OrderLife::perform(db, *request.memberId, orderNo,
                                                          OrderLife::Event::FinishService))
                        return {{"code", "1"}, {"msg", *refusal}, {"obj", *refusal}};
                    // On success obj is a text rather than an object, because the screen shows it
                    // in its alert.
                    return Envelope::ok("服务已完成", "服务已完成");
                });

    router.json(
        "POST", "dezi/order/refundprod/applyForRejected.ihtml", Access::Member, Source::FormData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto orderNo = data.text("orderNo");
            const auto problemType = data.text("problemType", "");
            const auto describe = data.text("problemDescribe", "");
            const auto refundType = data.text("refundType", "2");
            if (data.problem())
                return {};
            // This check runs before any state change, so an overlong description leaves the order
            // untouched.
            if (const auto tooLong = FormLimits::tooLong(describe, "问题描述"))
                return {{"code", "1"}, {"msg", *tooLong}};
            // Index 0 is the catch-all. problemType "1" to "3" picks the reason of the same
            // number, and anything else, such as empty, "4" or two characters, falls back to "其他".
            // So "2" maps to reasons[2], "商品与描述不符".
            const std::vector<std::string> reasons = {"其他", "商品质量问题", "商品与描述不符", "不想要了"};
            const auto index = problemType.size() == 1 && problemType[0] >= '1' && problemType[0] <= '3'
                                   ? static_cast<std::size_t>(problemType[0] - '0')
                                   : 0;
            const auto memberId = *request.memberId;
            // ApplyRefund runs through perform, so the order's state change and the insert below
            // happen in one transaction; the lambda runs inside it.
            auto refusal = OrderLife::perform(
                db, memberId, orderNo, OrderLife::Event::ApplyRefund, {},
                [&]() -> std::optional<std::string> {
                    auto order = committedOrder(db, memberId, orderNo);
                    // A true result from db.run is treated as failure. Returning a refusal then
                    // makes perform undo the ApplyRefund change as well. The refund amount is the
                    // order's paidAmount at the time of applying.
                    if (db.run(
                            "INSERT INTO refunds (memberId, orderNo, operateType, problemType, problemName, "
                            "problemDescribe, refundAmount, appliedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                            {memberId, orderNo, refundType, problemType, reasons[index], describe,
                             order["paidAmount"].get<double>(), db.clock().now()}))
                        return std::string("申请失败，请重试");
                    return std::nullopt;
                });
            if (refusal)
                return {{"code", "1"}, {"msg", *refusal}};
            return Envelope::ok(nlohmann::json::object(), "申请已提交，商家将尽快审核");
        });

    // After-sales records: "aftersaleState" "1" in progress, "2" finished.
    router.json(
        "GET", "dezi/order/refundprod/queryRejectedRecord.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            // "1" lists the cases in progress, "2" the finished ones; any other value lists them all.
            const auto operateType = data.text("operateType", "");
            const auto size = data.pageSize("size");
            const auto page = data.pageNumber("page", size);
            if (data.problem())
                return {};
            std::string filter = "r.memberId = ?";
            // "Finished" means refused by the audit (auditState 2) or refunded. The same test sets
            // each row's aftersaleState below, so the filter and the labels agree.
            if (operateType == "1")
                filter += " AND NOT (r.auditState = 2 OR r.refundedAt IS NOT NULL)";
            else if (operateType == "2")
                filter += " AND (r.auditState = 2 OR r.refundedAt IS NOT NULL)";
            const auto total =
                db.queryOne("SELECT COUNT(*) AS n FROM refunds r WHERE " + filter, {*request.memberId})["n"];
            auto records = nlohmann::json::array();
            // Each record joins its order to get the shop and the coupon and delivery amounts
            // shown beside the refund.
            for (const auto& row :
                 db.query("SELECT r.*, o.outletId, o.couponValue, o.deliveryFeeTotal, o.deliveryFeeDiscount "
                          "FROM refunds r JOIN orders o ON o.orderNo = r.orderNo WHERE " +
                              filter + " ORDER BY r.id DESC LIMIT ? OFFSET ?",
                          {*request.memberId, size, Envelope::pageStart(page, size)})) {
                // refundedAt is read as a number only once the money has gone back. A null there
                // means the case is not yet refunded.
                const bool refunded = row["refundedAt"].is_number();
                const bool finished = row["auditState"] == 2 || refunded;
                const auto shop = CatalogueRecords::shop(db, text(row["outletId"]));
                // The after-sales number is "AS" followed by the refunds row id, so id 17 gives
                // "AS17".
                records.push_back({{"aftersaleNo", "AS" + std::to_string(row["id"].get<std::int64_t>())},
                                   {"orderNo", row["orderNo"]},
                                   {"outletName", shop.is_object() ? shop["outletName"] : nlohmann::json("")},
                                   {"applyTime", ShopTime::dateTime(row["appliedAt"].get<std::int64_t>())},
                                   {"aftersaleState", finished ? "2" : "1"},
                                   {"aftersaleType", row["operateType"]},
                                   {"auditState", std::to_string(row["auditState"].get<std::int64_t>())},
                                   {"auditText", text(row["auditText"])},
                                   {"appliDescribe", refunded ? "3" : ""},
                                   {"problemType", row["problemType"]},
                                   {"problemName", row["problemName"]},
                                   {"problemDescribe", row["problemDescribe"]},
                                   {"refundAmount", row["refundAmount"]},
                                   {"couponsFee", row["couponValue"]},
                                   {"deliveryFeeTotal", row["deliveryFeeTotal"]},
                                   {"discountDeliveryFeeTotal", row["deliveryFeeDiscount"]},
                                   {"aftersaleCommodities", OrderRecords::items(db, text(row["orderNo"]))}});
            }
            // Envelope::page builds the page. Its rows and total are then moved under the dataList
            // and totalCount keys this reply uses, with page and size added.
            auto paged = Envelope::page(records, total.is_number_integer() ? total.get<std::int64_t>() : 0,
                                        page, size);
            return Envelope::ok({{"dataList", paged["rows"]},
                                 {"totalCount", paged["total"]},
                                 {"currentPage", page},
                                 {"pageSize", size}});
        });
}

}  // namespace vomo::tools
