#include "tools/backend/OrderLife.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/LogHold.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/Database.h"

namespace vomo::tools {

using platform::foundation::Error;

namespace {

using State = OrderLife::State;
using Event = OrderLife::Event;

std::int64_t integer(const nlohmann::json& v) {
    return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

constexpr const char* kStateColumns =
    "SELECT o.orderNo, o.memberId, o.basicState, o.paymentState, o.deliveryState, o.serviceState, "
    "o.auditState, "
    "o.paymentType, o.deliveryType, o.basicStateBeforeAfterSales, o.couponNo, o.feeTotal, o.committedAt, "
    "o.paidAt, o.shippedAt, o.committed, s.isLifeService FROM orders o JOIN shops s ON s.outletId = "
    "o.outletId ";

State stateOfRow(const nlohmann::json& row) {
    State s;
    s.basic = static_cast<int>(integer(row["basicState"]));
    s.payment = static_cast<int>(integer(row["paymentState"]));
    s.delivery = static_cast<int>(integer(row["deliveryState"]));
    s.service = static_cast<int>(integer(row["serviceState"]));
    s.audit = static_cast<int>(integer(row["auditState"]));
    s.paymentType = static_cast<int>(integer(row["paymentType"]));
    s.deliveryType = static_cast<int>(integer(row["deliveryType"]));
    s.lifeService = row["isLifeService"] == 1;
    s.basicBeforeAfterSales = static_cast<int>(integer(row["basicStateBeforeAfterSales"]));
    return s;
}

/// Stock back to the shelf and the coupon back to the member, as a cancelled or refunded order does.
std::optional<Error> giveBack(Database& db, const std::string& orderNo) {
    if (auto error = db.run("UPDATE goods SET stock = stock + (SELECT SUM(quantity) FROM order_items i WHERE "
                            "i.orderNo = ?1 AND "
                            "i.productId = goods.productId), saleNum = MAX(0, saleNum - (SELECT "
                            "SUM(quantity) FROM order_items i "
                            "WHERE i.orderNo = ?1 AND i.productId = goods.productId)) WHERE productId IN "
                            "(SELECT productId FROM "
                            "order_items WHERE orderNo = ?1)",
                            {orderNo}))
        return error;
    return db.run("UPDATE member_coupons SET state = '0', orderNo = NULL WHERE orderNo = ?", {orderNo});
}

/// Writes the new state and what the event brings along.
std::optional<Error> writeEvent(Database& db, const std::string& orderNo, const State& before,
                                const State& after, Event event, std::int64_t at, const std::string& detail) {
    if (auto error = db.run("UPDATE orders SET basicState = ?, paymentState = ?, deliveryState = ?, "
                            "serviceState = ?, auditState = ?, "
                            "basicStateBeforeAfterSales = ? WHERE orderNo = ?",
                            {std::int64_t{after.basic}, std::int64_t{after.payment},
                             std::int64_t{after.delivery}, std::int64_t{after.service},
                             std::int64_t{after.audit}, std::int64_t{after.basicBeforeAfterSales}, orderNo}))
        return error;
    switch (event) {
        case Event::Pay:
            return db.run("UPDATE orders SET paidAt = ?, paidAmount = feeTotal WHERE orderNo = ?",
                          {at, orderNo});
        case Event::Take:
            return db.run("UPDATE orders SET takenAt = ? WHERE orderNo = ?", {at, orderNo});
        case Event::Ship:
            return db.run("UPDATE orders SET shippedAt = ? WHERE orderNo = ?", {at, orderNo});
        case Event::CollectCash:
            return db.run(
                "UPDATE orders SET paidAt = ?, paidAmount = feeTotal, finishedAt = ? WHERE orderNo = ?",
                {at, at, orderNo});
        case Event::ConfirmReceipt:
        case Event::FinishService:
            return db.run("UPDATE orders SET finishedAt = ? WHERE orderNo = ?", {at, orderNo});
        case Event::Cancel:
        case Event::Expire:
            if (auto error = db.run("UPDATE orders SET cancelledAt = ?, cancelReason = ? WHERE orderNo = ?",
                                    {at, detail, orderNo}))
                return error;
            return giveBack(db, orderNo);
        case Event::ApplyRefund:
            return std::nullopt;
        case Event::Approve:
        case Event::Refuse:
            return db.run(
                "UPDATE refunds SET auditState = ?, auditedAt = ?, auditText = ? WHERE orderNo = ? AND "
                "auditState = 0",
                {std::int64_t{event == Event::Approve ? 1 : 2}, at, detail, orderNo});
        case Event::Refund:
            if (auto error =
                    db.run("UPDATE refunds SET refundedAt = ? WHERE orderNo = ? AND auditState = 1 AND "
                           "refundedAt IS NULL",
                           {at, orderNo}))
                return error;
            if (before.payment == 1 || before.payment == 2) {
                if (auto error = db.run("UPDATE orders SET paidAmount = 0 WHERE orderNo = ?", {orderNo}))
                    return error;
            }
            return giveBack(db, orderNo);
    }
    return std::nullopt;
}

std::optional<Error> schedule(Database& db, const std::string& orderNo);

/// Writes the new state and what the event brings along, and when the order's next step falls due.
std::optional<Error> write(Database& db, const std::string& orderNo, const State& before, const State& after,
                           Event event, std::int64_t at, const std::string& detail) {
    if (auto error = writeEvent(db, orderNo, before, after, event, at, detail))
        return error;
    return schedule(db, orderNo);
}

/// An order's next step on the clock: which, and when it falls due.
struct Due {
    Event event;
    std::int64_t at;
    std::string detail;
};

/// The step the clock brings the order of `row` (read with kStateColumns) to next, whenever that is.
std::optional<Due> nextDue(Database& db, const nlohmann::json& row) {
    if (row["committed"] != 1)
        return std::nullopt;
    const auto s = stateOfRow(row);
    const auto committedAt = integer(row["committedAt"]);
    // The shop's work starts when an online order is paid, and at once for cash on delivery.
    const auto start = s.paymentType == 2 ? committedAt : integer(row["paidAt"]);
    if (s.basic == 0 && s.payment == 0 && s.paymentType == 4)
        return Due{Event::Expire, committedAt + OrderLife::kUnpaidExpiresAfter, "超时未支付，系统自动取消"};
    const bool ready = s.payment == 1 || (s.paymentType == 2 && s.payment == 0);
    if (s.basic == 0 && ready)
        return Due{Event::Take, start + OrderLife::kTakeAfter, ""};
    if (s.basic == 4 && s.delivery == 1 && s.deliveryType == 0 && !s.lifeService)
        return Due{Event::Ship, start + OrderLife::kShipAfter, ""};
    const auto shippedAt = integer(row["shippedAt"]);
    if (s.basic == 4 && s.paymentType == 2 && s.delivery == 2 && s.payment == 0 && shippedAt > 0)
        return Due{Event::CollectCash, shippedAt + OrderLife::kCashCollectedAfter, ""};
    if (s.basic != 3)
        return std::nullopt;
    const auto refund = db.queryOne(
        "SELECT r.auditState, r.appliedAt, (SELECT MIN(g.refundable) FROM order_items i JOIN goods g ON "
        "g.productId = i.productId WHERE i.orderNo = r.orderNo) AS refundable FROM refunds r WHERE r.orderNo "
        "= ? AND (r.auditState = 0 OR (r.auditState = 1 AND r.refundedAt IS NULL)) ORDER BY r.id DESC LIMIT "
        "1",
        {text(row["orderNo"])});
    if (!refund.is_object())
        return std::nullopt;
    const auto appliedAt = integer(refund["appliedAt"]);
    if (refund["auditState"] == 0) {
        const bool refundable = !refund["refundable"].is_number() || refund["refundable"] == 1;
        return Due{refundable ? Event::Approve : Event::Refuse, appliedAt + OrderLife::kAuditAfter,
                   refundable ? "同意退款" : "该商品不支持退货退款"};
    }
    return Due{Event::Refund, appliedAt + OrderLife::kRefundAfter, ""};
}

/// Keeps the time of the order's next step (NULL when none) where the next `advance` finds it.
std::optional<Error> schedule(Database& db, const std::string& orderNo) {
    const auto row = db.queryOne(std::string(kStateColumns) + "WHERE o.orderNo = ?", {orderNo});
    if (!row.is_object())
        return std::nullopt;
    const auto due = nextDue(db, row);
    return db.run("UPDATE orders SET dueAt = ? WHERE orderNo = ?",
                  {due ? SqlValue{due->at} : SqlValue{nullptr}, orderNo});
}

/// Takes the steps that have come by `now`, earliest first, of every order or of `orderNo` alone, in the
/// caller's transaction. Each step schedules the order's next one, which may have come too (taken, then
/// shipped).
std::optional<Error> takeSteps(Database& db, std::int64_t now, const std::string* orderNo) {
    std::string which = std::string(kStateColumns) + "WHERE o.dueAt <= ? ";
    std::vector<SqlValue> args{now};
    if (orderNo) {
        which += "AND o.orderNo = ? ";
        args.emplace_back(*orderNo);
    }
    which += "ORDER BY o.dueAt, o.orderNo LIMIT 1";
    for (;;) {
        const auto row = db.queryOne(which, args);
        if (!row.is_object())
            return std::nullopt;
        const auto rowNo = text(row["orderNo"]);
        const auto due = nextDue(db, row);
        if (!due || due->at > now) {
            if (auto failed = schedule(db, rowNo))
                return failed;
            continue;
        }
        const auto before = stateOfRow(row);
        auto after = OrderLife::apply(before, due->event);
        if (const auto* refusal = std::get_if<std::string>(&after)) {
            platform::foundation::logLine("vomo-backend: order " + rowNo + ": " + *refusal);
            if (auto failed = db.run("UPDATE orders SET dueAt = NULL WHERE orderNo = ?", {rowNo}))
                return failed;
            continue;
        }
        const auto step = db.transaction([&] {
            return write(db, rowNo, before, std::get<State>(after), due->event, due->at, due->detail);
        });
        if (step) {
            // The order is set aside until something changes it; the others go on.
            platform::foundation::logLine("vomo-backend: order " + rowNo + ": " + step->description);
            if (auto failed = db.run("UPDATE orders SET dueAt = NULL WHERE orderNo = ?", {rowNo}))
                return failed;
        }
    }
}

}  // namespace

std::variant<State, std::string> OrderLife::apply(const State& state, Event event) {
    State s = state;
    switch (event) {
        case Event::Pay:
            if (s.basic == 2)
                return std::string("订单已取消，不能支付");
            if (s.paymentType != 4)
                return std::string("货到付款订单无需在线支付");
            if (s.payment == 1)
                return std::string("订单已支付");
            if (s.basic != 0 || (s.payment != 0 && s.payment != 2))
                return std::string("订单当前状态不能支付");
            s.payment = 1;
            return s;
        case Event::Take:
            if (s.basic != 0 || !(s.payment == 1 || (s.paymentType == 2 && s.payment == 0)))
                return std::string("订单当前状态不能接单");
            s.basic = 4;
            if (s.lifeService)
                s.service = 1;
            else
                s.delivery = 1;
            return s;
        case Event::Ship:
            if (s.basic != 4 || s.lifeService || s.deliveryType != 0 || s.delivery != 1)
                return std::string("订单当前状态不能配送");
            s.delivery = 2;
            return s;
        case Event::CollectCash:
            if (s.basic != 4 || s.paymentType != 2 || s.delivery != 2 || s.payment != 0)
                return std::string("订单当前状态不能收款");
            s.basic = 1;
            s.payment = 1;
            return s;
        case Event::ConfirmReceipt:
            if (s.basic == 1)
                return std::string("订单已确认收货");
            if (s.lifeService)
                return std::string("服务订单请确认服务完成");
            if (s.paymentType != 4)
                return std::string("货到付款订单由配送员确认收货");
            if (s.deliveryType != 0)
                return std::string("自提订单请到店提货");
            if (s.basic != 4 || s.payment != 1)
                return std::string("订单当前状态不能确认收货");
            if (s.delivery != 2)
                return std::string("商品还未送出，暂不能确认收货");
            s.basic = 1;
            return s;
        case Event::FinishService:
            if (!s.lifeService)
                return std::string("该订单不是服务订单");
            if (s.service == 3 || s.basic == 1)
                return std::string("服务已完成");
            if (s.payment != 1)
                return std::string("订单未支付，不能确认服务完成");
            if (s.basic != 4 || (s.service != 1 && s.service != 2))
                return std::string("商家还未接单，不能确认服务完成");
            s.basic = 1;
            s.service = 3;
            return s;
        case Event::Cancel:
            if (s.basic == 2)
                return std::string("订单已取消");
            if (s.basic == 4)
                return std::string("商家已接单，不能取消订单");
            if (s.basic != 0)
                return std::string("订单当前状态不能取消");
            // Money already paid goes back through a refund application, not through a cancel.
            if (s.payment != 0)
                return std::string("订单已支付，请申请退款");
            s.basic = 2;
            return s;
        case Event::Expire:
            if (s.basic != 0 || s.payment != 0 || s.paymentType != 4)
                return std::string("订单当前状态不能超时取消");
            s.basic = 2;
            return s;
        case Event::ApplyRefund: {
            if (s.basic == 3)
                return std::string("售后申请正在处理中");
            if (s.basic == 5)
                return std::string("订单已退款");
            if (s.basic == 2)
                return std::string("订单已取消");
            const bool paid = s.payment == 1 && (s.basic == 0 || s.basic == 4 || s.basic == 1);
            const bool cashReturn = s.basic == 4 && s.paymentType == 2;
            if (!paid && !cashReturn)
                return std::string("订单未支付，可直接取消订单");
            s.basicBeforeAfterSales = s.basic;
            s.basic = 3;
            s.audit = 0;
            return s;
        }
        case Event::Approve:
        case Event::Refuse:
            if (s.basic != 3 || s.audit != 0)
                return std::string("没有待审核的售后申请");
            if (event == Event::Approve) {
                s.audit = 1;
            } else {
                s.basic = s.basicBeforeAfterSales;
                s.audit = 2;
            }
            return s;
        case Event::Refund:
            if (s.basic != 3 || s.audit != 1)
                return std::string("没有待退款的售后申请");
            s.basic = 5;
            if (s.payment == 1 || s.payment == 2)
                s.payment = 3;
            return s;
    }
    return std::string("未知操作");
}

std::optional<State> OrderLife::stateOf(Database& db, std::int64_t memberId, const std::string& orderNo) {
    auto row =
        db.queryOne(std::string(kStateColumns) + "WHERE o.orderNo = ? AND o.memberId = ? AND o.committed = 1",
                    {orderNo, memberId});
    if (!row.is_object())
        return std::nullopt;
    return stateOfRow(row);
}

std::optional<Error> OrderLife::advance(Database& db, std::int64_t now) {
    // Nothing due is the common case, and costs one look into the index, however many orders are open.
    if (db.queryOne("SELECT 1 AS due FROM orders WHERE dueAt <= ? LIMIT 1", {now}).is_null())
        return std::nullopt;
    // An order's line tells of a step set aside, which holds only once the steps are committed: undone,
    // they are taken (and told of) again. Inside a request's transaction, that is once the request commits.
    platform::foundation::LogHold told(platform::foundation::LogHold::Kind::Changes);
    // Under the write lock the orders are read again: another request may have moved them meanwhile. A
    // request waits for no write before its own (see `Router::beforeEach`): what cannot be done at once is
    // left for the next request.
    auto error = db.tryTransaction([&]() -> std::optional<Error> {
        // Orders changed elsewhere (the seed, a hand-edited database) have their next step worked out first.
        if (auto failed = scheduleChanged(db))
            return failed;
        return takeSteps(db, now, nullptr);
    });
    if (error)
        told.drop();
    return error;
}

std::optional<Error> OrderLife::scheduleChanged(Database& db) {
    for (const auto& row : db.query("SELECT orderNo FROM orders WHERE dueAt = 0")) {
        if (auto failed = schedule(db, text(row["orderNo"])))
            return failed;
    }
    return std::nullopt;
}

std::optional<std::string> OrderLife::perform(Database& db, std::int64_t memberId, const std::string& orderNo,
                                              Event event, const std::string& detail,
                                              const std::function<std::optional<std::string>()>& alongside) {
    std::optional<std::string> refusal;
    // The steps taken first are told of only if the event's transaction commits: refused, it undoes them.
    platform::foundation::LogHold told(platform::foundation::LogHold::Kind::Changes);
    auto error = db.transaction([&]() -> std::optional<Error> {
        // The order's steps that fell due come first, should they have been left for later: a notice does
        // not pay an order that has expired, a cancel does not undo one the shop has taken.
        if (auto failed = takeSteps(db, db.clock().now(), &orderNo))
            return failed;
        const auto before = stateOf(db, memberId, orderNo);
        if (!before) {
            refusal = "订单不存在";
            return Error{"VomoOrderLife", 1, *refusal};
        }
        auto after = apply(*before, event);
        if (auto* problem = std::get_if<std::string>(&after)) {
            refusal = *problem;
            return Error{"VomoOrderLife", 2, *refusal};
        }
        if (auto failed =
                write(db, orderNo, *before, std::get<State>(after), event, db.clock().now(), detail))
            return failed;
        if (alongside) {
            if (auto problem = alongside()) {
                refusal = *problem;
                return Error{"VomoOrderLife", 3, *refusal};
            }
        }
        return std::nullopt;
    });
    if (error)
        told.drop();
    if (refusal)
        return refusal;
    if (error)
        return std::string("操作失败，请重试");
    return std::nullopt;
}

}  // namespace vomo::tools
