/*
 * Registers the member's order requests of the mall: paying, the order list, the order detail,
 * cancelling, deleting, confirming receipt, tracking, after-sales applications, and a public
 * feedback form. Every order lookup goes through `mallMemberOrder`, which matches the number as
 * text and the requesting member, and leaves out drafts. State changes go through
 * `mallTakeOrderStep`, driven by the step tables below; cancelling also returns stock and coupon
 * through `mallGiveBack`. Amounts and the order's reply shape come from `MallOrderAmounts`. Each
 * handler reads all its fields first and returns an empty value when the reader reports a problem.
 */
#include "tools/backend/MallOrderRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/FormLimits.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/MallOrderAmounts.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

/// Feedback texts one client address may send an hour (generous: every shopper on this machine shares
/// 127.0.0.1).
constexpr int kFeedbackPerClientHour = 10;
/// Bytes of the app's platform and version kept with a feedback ("iOS", "2.3"): anyone may send one.
constexpr std::size_t kFeedbackDeviceBytes = 64;

/// The state codes of the order list ("orderStatue"); "0" lists every state after the commit.
struct MallOrderStateCode {
    // The code as sent in orderStatue.
    const char* code;
    // The state as stored in mall_orders.
    const char* state;
};
// Searched from start to end. A code not in this table, other than "0", is refused by the list
// request.
constexpr MallOrderStateCode kMallOrderStateCodes[] = {
    {"1", "waitPay"}, {"2", "paid"}, {"3", "shipped"}, {"4", "received"}, {"5", "cancelled"},
};

/// The steps a member may take on an order: from which states, to which (empty: the order goes away).
struct MallOrderStep {
    const char* name;
    // The states the step is allowed from.
    std::vector<std::string> from;
    // The state written by the step; empty makes `mallTakeOrderStep` delete the order and its
    // delivery row instead.
    const char* to;
    // The refusal used when the state is not in `from` and matches no entry of `refusalIn`.
    const char* refusal;
    /// The refusal in its own words for an order already in one of these states.
    std::vector<std::pair<std::string, const char*>> refusalIn = {};
};
// Cancelling is allowed from waitPay or paid; the member's reason is stored in cancelReason.
const MallOrderStep kMallOrderCancel = {"cancel", {"waitPay", "paid"}, "cancelled", "该订单当前状态不能取消"};
// Only finished or cancelled orders may be deleted, and their rows are removed.
const MallOrderStep kMallOrderDelete = {
    "delete", {"received", "cancelled"}, "", "只能删除已完成或已取消的订单"};
// Confirming an order that is already received gets its own refusal instead of the general one.
const MallOrderStep kMallOrderReceive = {
    "receive", {"shipped"}, "received", "该订单尚未发货，不能确认收货", {{"received", "订单已完成"}}};

/// The shop's review of an after-sales application that lets the line take a new one.
constexpr std::int64_t kMallAfterSalesRefused = 2;

/// The member's committed order `orderNo` (text, as sent); null when there is none.
nlohmann::json mallMemberOrder(Database& db, std::int64_t memberId, const std::string& orderNo) {
    // The number is compared as text through CAST, so it matches as sent without parsing; a
    // non-numeric value just finds nothing. The row returned carries the integer orderNo and the
    // state.
    return db.queryOne(
        "SELECT orderNo, state FROM mall_orders WHERE CAST(orderNo AS TEXT) = ? AND memberId = ? AND state "
        "!= "
        "'draft'",
        {orderNo, memberId});
}

/// What the order's submit took goes back: its goods' stock and its coupon.
void mallGiveBack(Database& db, std::int64_t orderNo) {
    // Adds each product's ordered quantity back to its stock. The SUM also covers a product that
    // appears on several lines. Parameter ?1 is bound once and used in both subqueries, and only
    // products on the order are touched.
    db.run(
        "UPDATE mall_products SET stock = stock + (SELECT SUM(num) FROM mall_order_items i WHERE "
        "i.orderNo = ?1 AND i.prodNo = mall_products.prodNo) WHERE prodNo IN (SELECT prodNo FROM "
        "mall_order_items WHERE orderNo = ?1)",
        {orderNo});
    // Puts the order's coupon back in state '0' for the order's own member, but only when it is in
    // state '1'; a coupon in any other state is left as it is.
    db.run(
        "UPDATE mall_member_coupons SET couponsState = '0' WHERE couponsState = '1' AND memberId = (SELECT "
        "memberId FROM mall_orders WHERE orderNo = ?1) AND couponsNo = (SELECT couponsNo FROM mall_orders "
        "WHERE orderNo = ?1)",
        {orderNo});
}

/// Takes `step` on the member's order, or says why not.
nlohmann::json mallTakeOrderStep(Database& db, std::int64_t memberId, const std::string& orderNo,
                                 const MallOrderStep& step, const std::string& reason = {}) {
    const auto order = mallMemberOrder(db, memberId, orderNo);
    if (!order.is_object())
        return MallEnvelope::fail("订单不存在");
    const std::string state = order["state"].get<std::string>();
    // When the state is not allowed, a refusal written for that exact state comes first, and the
    // general refusal otherwise.
    if (std::find(step.from.begin(), step.from.end(), state) == step.from.end()) {
        for (const auto& [in, refusal] : step.refusalIn)
            if (state == in)
                return MallEnvelope::fail(refusal);
        return MallEnvelope::fail(step.refusal);
    }
    // The integer number read back from the row is used for the writes, not the text that was
    // sent.
    const std::int64_t number = order["orderNo"].get<std::int64_t>();
    if (std::string(step.to).empty()) {
        // The delivery row is keyed by the number as text, so it gets its own statement with
        // `to_string`.
        db.run("DELETE FROM mall_order_deliveries WHERE orderNo = ?", {std::to_string(number)});
        db.run("DELETE FROM mall_orders WHERE orderNo = ?", {number});
        return MallEnvelope::ok({{"orderNo", number}});
    }
    // Steps that carry no reason write an empty cancelReason.
    db.run("UPDATE mall_orders SET state = ?, cancelReason = ? WHERE orderNo = ?",
           {std::string(step.to), reason, number});
    // A write that fails here fails the whole request (`Router`): the order is not cancelled either.
    if (std::string(step.to) == "cancelled")
        mallGiveBack(db, number);
    // `orderData` runs after the write, so the reply shows the new state's name.
    return MallEnvelope::ok(
        {{"orderNo", number}, {"orderStateName", MallOrderAmounts::orderData(db, number)["orderStateName"]}});
}

/// What a pay channel's client library needs to start paying the orders; nothing is paid here.
nlohmann::json mallPayData(const std::string& channelId, const std::string& orders, double feeTotal) {
    // Formatted once, so every channel's data carries the same "126.00"-style amount.
    const std::string amount = MallOrderAmounts::money(feeTotal);
    // Channel "7" and channel "2" each get their own set of fields. Any other channel, which from
    // the submission handler can only be "1", gets the last set.
    if (channelId == "7")
        return {
            {"appid", "wxvomo0000000001"}, {"partnerid", "1900000109"},   {"prepayid", "wx_prepay_" + orders},
            {"package", "Sign=WXPay"},     {"noncestr", "vomo" + orders}, {"timestamp", "1796169600"},
            {"sign", "SAMPLE-SIGN"},       {"totalFee", amount}};
    if (channelId == "2")
        return {{"orderString", "app_id=2016000000000001&biz_content=" + orders + "&total_amount=" + amount},
                {"totalFee", amount}};
    return {{"tn", "UP" + orders}, {"mode", "01"}, {"totalFee", amount}};
}

/// A handler that submits the orders named in `orders` (joined with commas) for `channelId`.
Router::JsonHandler mallPaySubmission(Database& db) {
    return [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
        const std::string orders = data.text("orders");
        const std::string channelId = data.text("channelId");
        if (data.problem())
            return {};
        // Only channels "1", "2" and "7" go on; any other fails with the channel named in the
        // refusal.
        if (channelId != "1" && channelId != "2" && channelId != "7")
            return MallEnvelope::fail("不支持的支付方式: " + channelId);
        double feeTotal = 0;
        std::stringstream in(orders);
        // Splits the comma-joined list. Each order must be the member's and in waitPay, or the
        // whole request fails and names that number. Fees are summed: two orders of 86 and 40 give
        // 126. An empty list runs no iteration and gives a total of 0.
        for (std::string orderNo; std::getline(in, orderNo, ',');) {
            const auto order = mallMemberOrder(db, *request.memberId, orderNo);
            if (!order.is_object())
                return MallEnvelope::fail("订单不存在: " + orderNo);
            if (order["state"] != "waitPay")
                return MallEnvelope::fail("订单不是待付款状态: " + orderNo);
            // Nothing is written: the orders stay in waitPay.
            feeTotal += MallOrderAmounts::of(db, order["orderNo"].get<std::int64_t>()).feeTotal;
        }
        return MallEnvelope::ok({{"orders", orders},
                                 {"channelId", channelId},
                                 {"payData", mallPayData(channelId, orders, feeTotal)}});
    };
}

}  // namespace

void MallOrderRequests::install(Router& router, Database& db) {
    // Only the member's committed orders in waitPay can be opened for paying.
    router.mall("GET", "mall/order/trade/mobileToPay.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    const auto order = mallMemberOrder(db, *request.memberId, orderNo);
                    if (!order.is_object())
                        return MallEnvelope::fail("订单不存在");
                    if (order["state"] != "waitPay")
                        return MallEnvelope::fail("该订单无需支付");
                    return MallEnvelope::ok({{"orderData", MallOrderAmounts::orderData(
                                                               db, order["orderNo"].get<std::int64_t>())}});
                });
    // The handler is built by `mallPaySubmission` with the same database.
    router.mall("GET", "mall/mobpay/mobileSubmitPayV2.ihtml", Router::Access::Member, mallPaySubmission(db));

    router.mall(
        "GET", "mall/myorder/mobileSearchtradorder.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            // The page size is fixed, and `pageNumber` reads the page against it.
            const std::int64_t pageSize = 10;
            const std::int64_t pageNo = data.pageNumber("pageNo", pageSize);
            const std::string code = data.text("orderStatue", "0");
            if (data.problem())
                return {};
            // `state` stays empty for code "0", which the query below treats as every state.
            std::string state;
            for (const MallOrderStateCode& known : kMallOrderStateCodes)
                if (code == known.code)
                    state = known.state;
            if (state.empty() && code != "0")
                return MallEnvelope::fail("不支持的订单状态: " + code);
            // `? = ''` lets one clause serve both cases: an empty state matches every non-draft
            // order, otherwise the state must equal it. That is why the state is bound twice.
            const std::string where = "memberId = ? AND state != 'draft' AND (? = '' OR state = ?)";
            // The newest order numbers come first.
            const auto numbers = db.query(
                "SELECT orderNo FROM mall_orders WHERE " + where + " ORDER BY orderNo DESC LIMIT ? OFFSET ?",
                {*request.memberId, state, state, pageSize, Envelope::pageStart(pageNo, pageSize)});
            const std::int64_t total = db.queryOne("SELECT COUNT(*) AS n FROM mall_orders WHERE " + where,
                                                   {*request.memberId, state, state})["n"]
                                           .get<std::int64_t>();
            nlohmann::json rows = nlohmann::json::array();
            for (const auto& number : numbers)
                rows.push_back(MallOrderAmounts::orderData(db, number["orderNo"].get<std::int64_t>()));
            // pageCount rounds up: a total of 21 with 10 a page gives 3, and a total of 0 gives 0.
            return MallEnvelope::ok({{"pageFinder",
                                      {{"rows", rows},
                                       {"pageNo", pageNo},
                                       {"pageSize", pageSize},
                                       {"total", total},
                                       {"pageCount", (total + pageSize - 1) / pageSize}}}});
        });

    // The detail is given for a committed order in any state.
    router.mall("GET", "mall/myorder/mobileToOrderDetail.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    const auto order = mallMemberOrder(db, *request.memberId, orderNo);
                    if (!order.is_object())
                        return MallEnvelope::fail("订单不存在");
                    return MallEnvelope::ok({{"orderData", MallOrderAmounts::orderData(
                                                               db, order["orderNo"].get<std::int64_t>())}});
                });

    router.mall("GET", "mall/myorder/mobileCancelOrder.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    // A reason is required; the field name "reson" is the one the client sends.
                    const std::string reason = data.nonEmptyText("reson");
                    if (data.problem())
                        return {};
                    return mallTakeOrderStep(db, *request.memberId, orderNo, kMallOrderCancel, reason);
                });
    router.mall("GET", "mall/myorder/mobileDeleteOrder.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    return mallTakeOrderStep(db, *request.memberId, orderNo, kMallOrderDelete);
                });
    router.mall("GET", "mall/myorder/mobileCompleteOrder.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    return mallTakeOrderStep(db, *request.memberId, orderNo, kMallOrderReceive);
                });

    router.mall(
        "GET", "mall/express/mobileExpress.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const std::string orderNo = data.text("orderNo");
            if (data.problem())
                return {};
            const auto order = mallMemberOrder(db, *request.memberId, orderNo);
            if (!order.is_object())
                return MallEnvelope::fail("订单不存在");
            // Tracking exists only for shipped or received orders.
            if (order["state"] != "shipped" && order["state"] != "received")
                return MallEnvelope::fail("该订单暂无物流信息");
            const auto steps = db.query(
                "SELECT expressContext, expressFtime FROM mall_order_express WHERE orderNo = ? ORDER BY "
                "sort",
                {order["orderNo"].get<std::int64_t>()});
            // The carrier name is fixed, and the tracking number is built from the order number as
            // sent. The steps come from mall_order_express in sort order.
            return MallEnvelope::ok({{"express",
                                      {{"expressName", "椰风快递"},
                                       {"expressNo", "YF" + orderNo},
                                       {"expressDetailVoList", steps}}}});
        });

    // The description comes escaped once inside the form: decoded once more here.
    router.mall(
        "POST", "mall/exitGoods/mobileCommitApply.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const std::string orderNo = data.text("orderNo");
            const std::string prodNo = data.text("prodNo");
            const std::string problemType = data.text("problemType");
            const std::string afterSaleType = data.text("afterSaleType");
            const std::string hasInvoice = data.text("hasInvoice");
            // `escapedText` performs the second decoding of the description.
            const std::string describe = data.escapedText("problemDescribe");
            const std::string prodPic = data.text("prodPic", "");
            if (data.problem())
                return {};
            const auto order = mallMemberOrder(db, *request.memberId, orderNo);
            if (!order.is_object())
                return MallEnvelope::fail("订单不存在");
            // Applications are allowed only for paid, shipped or received orders.
            if (order["state"] != "paid" && order["state"] != "shipped" && order["state"] != "received")
                return MallEnvelope::fail("该订单当前状态不能申请售后");
            const std::int64_t number = order["orderNo"].get<std::int64_t>();
            // The product must be on one of the order's lines.
            if (!db.queryOne("SELECT 1 AS x FROM mall_order_items WHERE orderNo = ? AND prodNo = ?",
                             {number, prodNo})
                     .is_object())
                return MallEnvelope::fail("订单中没有该商品: " + prodNo);
            // An empty description, or one of spaces only, is refused.
            if (describe.find_first_not_of(' ') == std::string::npos)
                return MallEnvelope::fail("请填写问题描述");
            if (const auto tooLong = FormLimits::tooLong(describe, "问题描述"))
                return MallEnvelope::fail(*tooLong);
            // An earlier application stands until the shop refuses it; only then is it replaced.
            const auto earlier = db.queryOne(
                "SELECT auditState FROM mall_after_sales WHERE orderNo = ? AND prodNo = ?", {number, prodNo});
            // An earlier application exists per order and product. Only one whose auditState
            // equals the refused value lets a new application go on.
            if (earlier.is_object() && earlier["auditState"] != kMallAfterSalesRefused)
                return MallEnvelope::fail("售后申请正在处理中");
            // With the check above, the only earlier application this write meets is a refused
            // one.
            db.run(
                "INSERT OR REPLACE INTO mall_after_sales (orderNo, prodNo, memberId, problemType, "
                "afterSaleType, hasInvoice, problemDescribe, prodPic, createTime) VALUES (?, ?, ?, ?, ?, ?, "
                "?, ?, clock_now())",
                {number, prodNo, *request.memberId, problemType, afterSaleType, hasInvoice, describe,
                 prodPic});
            // The reply echoes the decoded description.
            return MallEnvelope::ok({{"orderNo", number}, {"prodNo", prodNo}, {"problemDescribe", describe}});
        });

    router.mall(
        "POST", "mall/myOpinion/mobileSaveFeedback.ihtml", Router::Access::Public,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            data.text("userId", "");
            // The content is required; the device fields may be absent.
            const std::string content = data.nonEmptyText("feedbackContent");
            const std::string deviceType = data.text("deviceType", "");
            const std::string deviceVersion = data.text("deviceVersion", "");
            if (data.problem())
                return {};
            if (const auto tooLong = FormLimits::tooLong(content, "反馈内容"))
                return MallEnvelope::fail(*tooLong);
            // The sizes are counted in bytes, not characters.
            if (deviceType.size() > kFeedbackDeviceBytes || deviceVersion.size() > kFeedbackDeviceBytes)
                return MallEnvelope::fail("设备信息过长");
            // Anyone may write, signed in or not: what one client sends is rationed.
            const auto recent = db.queryOne(
                "SELECT COUNT(*) AS n FROM mall_feedback WHERE clientAddress = ? AND createTime > "
                "clock_now() - ?",
                {request.clientAddress, std::int64_t{3600}});
            // A client address with 10 feedbacks in the last 3600 seconds is refused an eleventh.
            if (recent.is_object() && recent["n"].get<std::int64_t>() >= kFeedbackPerClientHour)
                return MallEnvelope::fail("反馈过于频繁，请稍后再试");
            // A guest's feedback is stored with a null memberId, and the client address is kept
            // for the count above.
            db.run(
                "INSERT INTO mall_feedback (memberId, feedbackContent, deviceType, deviceVersion, "
                "createTime, clientAddress) VALUES (?, ?, ?, ?, clock_now(), ?)",
                {request.memberId ? SqlValue(*request.memberId) : SqlValue(nullptr), content, deviceType,
                 deviceVersion, request.clientAddress});
            // A stored feedback is answered with an empty object.
            return MallEnvelope::ok(nlohmann::json::object());
        },
        true);
}

}  // namespace vomo::tools
