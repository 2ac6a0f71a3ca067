#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/Error.h"

namespace vomo::tools {

class Database;

/// The life of a committed order, the one place that changes its states. The shopper's events (pay,
/// confirm receipt, confirm a finished service, cancel, apply for a refund) and the back end's own, which
/// fall due on its clock:
///
///  - the shop takes an order one minute after it was paid (or committed, for cash on delivery), and a
///    delivered one is out for delivery five minutes after that start; then it waits for the shopper's
///    confirmation of receipt. A pick-up order waits for pick-up, a life-service order for the shopper's
///    "service finished". A cash-on-delivery order is paid and finished 30 minutes after it went out.
///  - an unpaid online order is cancelled 30 minutes after it was committed;
///  - a refund or return application is audited two minutes after it was made (refused when a goods is
///    marked not refundable) and refunded five minutes after it was made, stock and coupon given back.
class OrderLife {
  public:
    static constexpr std::int64_t kTakeAfter = 60;
    static constexpr std::int64_t kShipAfter = 300;
    static constexpr std::int64_t kCashCollectedAfter = 30 * 60;  // after it went out
    static constexpr std::int64_t kUnpaidExpiresAfter = 30 * 60;
    static constexpr std::int64_t kAuditAfter = 120;
    static constexpr std::int64_t kRefundAfter = 300;

    /// The state fields of an order and what decides its way.
    struct State {
        int basic = 0;         // 0 new, 1 done, 2 cancelled, 3 after-sales, 4 taken by the shop, 5 refunded
        int payment = 0;       // 0 unpaid, 1 paid, 2 partly paid, 3 refunded
        int delivery = 0;      // 0 waiting, 1 being prepared (or waiting for pick-up), 2 out for delivery
        int service = 0;       // life service: 0 not taken, 1 booked, 2 serving, 3 finished
        int audit = 0;         // after-sales: 0 awaiting review, 1 approved, 2 refused
        int paymentType = 4;   // 2 cash on delivery, 4 online
        int deliveryType = 0;  // 0 the shop delivers, 1 pick-up
        bool lifeService = false;
        int basicBeforeAfterSales = 0;
        bool operator==(const State&) const = default;
    };

    enum class Event {
        Pay,             // the payment provider's notice of an online payment
        Take,            // the shop takes the order
        Ship,            // out for delivery
        CollectCash,     // a cash-on-delivery order paid at the door
        ConfirmReceipt,  // the shopper
        FinishService,   // the shopper
        Cancel,          // the shopper
        Expire,          // unpaid for too long
        ApplyRefund,     // the shopper
        Approve,         // the audit accepts the application
        Refuse,          // the audit refuses it
        Refund,          // the money goes back
    };

    /// The state after the event, or why the event is not allowed in this state.
    static std::variant<State, std::string> apply(const State& state, Event event);

    /// Lets every event fall due that the clock has reached, for every order, in time order, when the write
    /// turn and lock can be had at once (`Database::tryTransaction`); else it waits for neither, changes
    /// nothing and says so (`Database::busy`). Each committed order keeps when its next step falls due (an
    /// indexed column, worked out again whenever the order changes), so a call with nothing due reads no
    /// order. An error when the steps were not taken; the steps set aside are logged once they are.
    static std::optional<platform::foundation::Error> advance(Database& db, std::int64_t now);
    /// Works out the next step of every order changed since (its due time set to "work it out again"), in
    /// the caller's writing transaction: a request that changed orders does it before it commits, so that
    /// the requests after it find nothing to work out and need not write.
    static std::optional<platform::foundation::Error> scheduleChanged(Database& db);

    /// A shopper's or the payment provider's event on the member's committed order, at the back end's
    /// time, in one transaction with `alongside` (which may refuse too), after the order's own steps that
    /// have fallen due; nullopt when done, else the refusal (which undoes those steps too, and drops their
    /// lines). `detail` is the cancel reason for Cancel.
    static std::optional<std::string> perform(
        Database& db, std::int64_t memberId, const std::string& orderNo, Event event,
        const std::string& detail = {}, const std::function<std::optional<std::string>()>& alongside = {});
    /// Reads an order's state; nullopt when the order is not the member's or not committed.
    static std::optional<State> stateOf(Database& db, std::int64_t memberId, const std::string& orderNo);
};

}  // namespace vomo::tools
