/*
 * Tests the order state machine in two ways. First, OrderLife::apply is used as a pure table:
 * every listed state meets every event. Then whole orders are driven through the back end's
 * requests while pass moves the manual clock. The fixture logs in a new member, places orders
 * through cart, confirmation and commit, and pays them by replaying an Alipay notice. It reads the
 * five state codes back as one text. Timed steps (taking, shipping, expiry, audit, refund) fall
 * due only as the clock passes, and OrderLife::perform is checked to apply the steps already due
 * before the event it was given.
 */
#include "tools/backend/OrderLife.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PaymentNotice.h"
#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/Database.h"

namespace vomo::test {
namespace {

using tools::OrderLife;
using Event = OrderLife::Event;
using State = OrderLife::State;

// Builds a State from its codes in the order basic, payment, delivery, payment type, delivery
// type. The defaults give payment type 4 and delivery type 0. Fields not set here, such as
// lifeService, service, audit and basicBeforeAfterSales, keep State's own defaults.
State state(int basic, int payment, int delivery = 0, int paymentType = 4, int deliveryType = 0) {
    State s;
    s.basic = basic;
    s.payment = payment;
    s.delivery = delivery;
    s.paymentType = paymentType;
    s.deliveryType = deliveryType;
    return s;
}

// Takes the State by value, so the named state passed in stays unchanged and each derived state is
// a separate copy with one change applied.
State with(State s, const std::function<void(State&)>& change) {
    change(s);
    return s;
}

// Pairs each event with a readable name for failure messages. The table test tries each of them
// against each row, so an event left out here would go untested.
const std::vector<std::pair<Event, const char*>> kEvents = {
    {Event::Pay, "pay"},
    {Event::Take, "take"},
    {Event::Ship, "ship"},
    {Event::CollectCash, "collect cash"},
    {Event::ConfirmReceipt, "confirm receipt"},
    {Event::FinishService, "finish service"},
    {Event::Cancel, "cancel"},
    {Event::Expire, "expire"},
    {Event::ApplyRefund, "apply for a refund"},
    {Event::Approve, "approve"},
    {Event::Refuse, "refuse"},
    {Event::Refund, "refund"},
};

// For each row, every event in kEvents is applied to row.from. The result must either be exactly
// the listed next State or a refusal with a non-empty message.
TEST(OrderLifeTableTest, EveryLegalTransitionAndEveryIllegalOneRefusedWithAMessage) {
    const auto unpaid = state(0, 0);
    const auto unpaidCash = state(0, 0, 0, 2);
    const auto paid = state(0, 1);
    const auto partlyPaid = state(0, 2);
    const auto preparing = state(4, 1, 1);
    const auto outForDelivery = state(4, 1, 2);
    const auto pickUp = state(4, 1, 1, 4, 1);
    const auto cashPreparing = state(4, 0, 1, 2);
    const auto cashOut = state(4, 0, 2, 2);
    // A life-service order starts paid like any other, but once taken it is booked (service 1)
    // instead of going into delivery.
    const auto service = with(state(0, 1), [](State& s) { s.lifeService = true; });
    const auto serviceBooked = with(service, [](State& s) {
        s.basic = 4;
        s.service = 1;
    });
    const auto done = state(1, 1, 2);
    const auto refusedAfterSales = with(done, [](State& s) { s.audit = 2; });
    const auto cancelled = state(2, 0);
    // After-sales keeps the basic state it came from in basicBeforeAfterSales (4 here, taken), so
    // that a refusal can put the order back there.
    const auto inAfterSales = with(outForDelivery, [](State& s) {
        s.basic = 3;
        s.basicBeforeAfterSales = 4;
    });
    const auto approved = with(inAfterSales, [](State& s) { s.audit = 1; });
    const auto refunded = with(approved, [](State& s) {
        s.basic = 5;
        s.payment = 3;
    });

    // legal maps each allowed event to the exact State apply must return; find looks the event up
    // directly.
    struct Row {
        const char* name;
        State from;
        std::map<Event, State> legal;  // every other event is refused
    };
    const std::vector<Row> table = {
        {"unpaid online",
         unpaid,
         {{Event::Pay, paid}, {Event::Cancel, cancelled}, {Event::Expire, cancelled}}},
        {"unpaid cash on delivery",
         unpaidCash,
         {{Event::Take, cashPreparing},
          {Event::Cancel, with(cancelled, [](State& s) { s.paymentType = 2; })}}},
        {"paid, not taken",
         paid,
         {{Event::Take, preparing}, {Event::ApplyRefund, with(paid, [](State& s) { s.basic = 3; })}}},
        {"partly paid", partlyPaid, {{Event::Pay, paid}}},
        {"being prepared",
         preparing,
         {{Event::Ship, outForDelivery},
          {Event::ApplyRefund, with(preparing,
                                    [](State& s) {
                                        s.basic = 3;
                                        s.basicBeforeAfterSales = 4;
                                    })}}},
        {"out for delivery",
         outForDelivery,
         {{Event::ConfirmReceipt, done}, {Event::ApplyRefund, inAfterSales}}},
        {"waiting for pick-up",
         pickUp,
         {{Event::ApplyRefund, with(pickUp,
                                    [](State& s) {
                                        s.basic = 3;
                                        s.basicBeforeAfterSales = 4;
                                    })}}},
        {"cash order being prepared",
         cashPreparing,
         {{Event::Ship, with(cashPreparing, [](State& s) { s.delivery = 2; })},
          {Event::ApplyRefund, with(cashPreparing,
                                    [](State& s) {
                                        s.basic = 3;
                                        s.basicBeforeAfterSales = 4;
                                    })}}},
        {"cash order out for delivery",
         cashOut,
         {{Event::CollectCash, state(1, 1, 2, 2)},
          {Event::ApplyRefund, with(cashOut,
                                    [](State& s) {
                                        s.basic = 3;
                                        s.basicBeforeAfterSales = 4;
                                    })}}},
        {"paid service, not taken",
         service,
         {{Event::Take, with(service,
                             [](State& s) {
                                 // Taking a service order sets basic 4 and books the service, and
                                 // leaves delivery at 0, whereas taking goods sets delivery 1.
                                 s.basic = 4;
                                 s.service = 1;
                             })},
          {Event::ApplyRefund, with(service, [](State& s) { s.basic = 3; })}}},
        {"booked service",
         serviceBooked,
         {{Event::FinishService, with(serviceBooked,
                                      [](State& s) {
                                          // Finishing the service marks the order done (basic 1)
                                          // and the service finished (3) in one step.
                                          s.basic = 1;
                                          s.service = 3;
                                      })},
          {Event::ApplyRefund, with(serviceBooked,
                                    [](State& s) {
                                        s.basic = 3;
                                        s.basicBeforeAfterSales = 4;
                                    })}}},
        {"done",
         done,
         {{Event::ApplyRefund, with(done,
                                    [](State& s) {
                                        // From a done order, the state kept for a later refusal is
                                        // 1, the done code, not 4.
                                        s.basic = 3;
                                        s.basicBeforeAfterSales = 1;
                                    })}}},
        {"done, its refund refused",
         refusedAfterSales,
         {{Event::ApplyRefund, with(refusedAfterSales,
                                    [](State& s) {
                                        // Applying again after a refusal clears audit back to 0,
                                        // so the new case waits for review like a first one.
                                        s.basic = 3;
                                        s.audit = 0;
                                        s.basicBeforeAfterSales = 1;
                                    })}}},
        {"cancelled", cancelled, {}},
        {"after-sales awaiting review",
         inAfterSales,
         {{Event::Approve, approved},
          {Event::Refuse, with(outForDelivery,
                               [](State& s) {
                                   // A refusal returns the order to its state before after-sales
                                   // (outForDelivery) with audit 2, while basicBeforeAfterSales
                                   // keeps its 4.
                                   s.audit = 2;
                                   s.basicBeforeAfterSales = 4;
                               })}}},
        {"after-sales approved", approved, {{Event::Refund, refunded}}},
        {"refunded", refunded, {}},
    };
    for (const auto& row : table) {
        for (const auto& [event, name] : kEvents) {
            // apply returns a variant: the next State when the event is allowed, otherwise the
            // refusal text.
            const auto outcome = OrderLife::apply(row.from, event);
            const auto legal = row.legal.find(event);
            if (legal != row.legal.end()) {
                // The streamed std::get<std::string> only runs when the assertion fails, which is
                // exactly when the outcome holds a text, so the get cannot throw here.
                ASSERT_TRUE(std::holds_alternative<State>(outcome))
                    << row.name << ", " << name << ": " << std::get<std::string>(outcome);
                EXPECT_TRUE(std::get<State>(outcome) == legal->second) << row.name << ", " << name;
            } else {
                ASSERT_TRUE(std::holds_alternative<std::string>(outcome))
                    << row.name << ", " << name << " allowed";
                // Every refusal must carry a message; an empty text fails here even though the
                // event was refused.
                EXPECT_FALSE(std::get<std::string>(outcome).empty()) << row.name << ", " << name;
            }
        }
    }
    // Beyond being non-empty, these four refusals are held to exact texts. The first is the same
    // message the cancel request returns for a taken order in the clock test below.
    EXPECT_EQ(std::get<std::string>(OrderLife::apply(preparing, Event::Cancel)), "商家已接单，不能取消订单");
    EXPECT_EQ(std::get<std::string>(OrderLife::apply(paid, Event::Cancel)), "订单已支付，请申请退款");
    EXPECT_EQ(std::get<std::string>(OrderLife::apply(preparing, Event::ConfirmReceipt)),
              "商品还未送出，暂不能确认收货");
    EXPECT_EQ(std::get<std::string>(OrderLife::apply(cancelled, Event::Pay)), "订单已取消，不能支付");
}

/// The order life as a shopper sees it through the requests, on the back end's manual clock.
class OrderLifeTest : public BackendTest {
  protected:
    // The base SetUp must run first to start the back end; after that, every order the tests place
    // belongs to kNewMember.
    void SetUp() override {
        BackendTest::SetUp();
        login(kNewMember);
    }

    // Places a one-piece order the way the app does: add to cart, confirm at the outlet (which
    // issues the order number), then commit with fixed contact and address data. The commit's code
    // is only expected, not asserted, so the number is returned even if the commit fails. The
    // service time text lets the same helper commit a life-service order.
    std::string order(const std::string& productId, const std::string& outlet, const std::string& paymentType,
                      const std::string& deliveryType = "0") {
        getJsonp(page("dezi/cart2/addprotocart",
                      {{"proNo", productId}, {"picUrl", ""}, {"num", "1"}, {"sellType", "1"}}));
        const auto orderNo =
            getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", outlet}}))["obj"]["orderNo"];
        const nlohmann::json data = {{"couponNo", ""},
                                     {"outletId", outlet},
                                     {"addressNo", ""},
                                     {"deliveryType", deliveryType},
                                     {"contactName", "张三"},
                                     {"cellphone", "139"},
                                     {"paymentType", paymentType},
                                     {"buyerMessage", ""},
                                     {"address", "国贸 1号"},
                                     {"serviceTimeText", "05月21日 08:00-11:00"}};
        EXPECT_EQ(
            postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0", {{"data", data.dump()}})["code"],
            "0");
        return orderNo;
    }

    // Pays without a real payment. The Alipay order text the back end hands out is parsed by
    // PaymentNotice into a trade, turned into the fields of a provider notice, and posted to the
    // notify endpoint, which must answer "success". An ASSERT failure here ends only this helper,
    // not the calling test.
    void pay(const std::string& orderNo) {
        auto info = getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=" + orderNo + "&tavikCode=x");
        auto trade =
            platform::services::PaymentNotice::fromAlipayOrder(info["obj"]["orderInfo"].get<std::string>());
        ASSERT_TRUE(trade);
        const auto fields = platform::services::PaymentNotice::notice(
            platform::services::PaymentNotice::Provider::Alipay, *trade);
        ASSERT_EQ(
            client_->Post("/mall/mobpay/notify/alipay.ihtml", httplib::Params(fields.begin(), fields.end()))
                ->body,
            "success");
    }

    /// "basic payment delivery service audit".
    std::string states(const std::string& orderNo) {
        // Joins the detail's five state codes with spaces, for example "4 1 1 0 0" for a paid
        // order being prepared. Each get<std::string> throws if the back end sends a code as a
        // number.
        auto o = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}))["obj"];
        return o["basicState"].get<std::string>() + " " + o["paymentState"].get<std::string>() + " " +
               o["deliveryState"].get<std::string>() + " " + o["serviceState"].get<std::string>() + " " +
               o["auditState"].get<std::string>();
    }

    // Sends orderNo plus any fields in extra as the page's parameters. Only an object is merged,
    // so the empty default adds nothing.
    nlohmann::json act(const std::string& path, const std::string& orderNo, nlohmann::json extra = {}) {
        nlohmann::json data = {{"orderNo", orderNo}};
        if (extra.is_object())
            data.update(extra);
        return getJsonp(page(path, data));
    }

    // Returns the stock as the text the detail sends, converted from JSON; callers compare texts
    // or pass them through std::stoi.
    std::string stockOf(const std::string& sku) {
        return getJsonp(page("panocommodity/detail/queryCommodityDetail",
                             {{"commoSkuNo", sku}}))["obj"]["commodity"]["stock"];
    }
};

TEST_F(OrderLifeTest, APaidDeliveredOrderMovesOnWithTheClockUntilTheShopperConfirmsReceipt) {
    const auto orderNo = order("P100101", "1001", "4");
    EXPECT_EQ(states(orderNo), "0 0 0 0 0");
    pay(orderNo);
    EXPECT_EQ(states(orderNo), "0 1 0 0 0");
    // While the order is only paid and not yet out, a confirmation of receipt is refused.
    EXPECT_EQ(act("dezi/order/trade/confirmReceipt", orderNo)["msg"], "订单当前状态不能确认收货");
    // At 59 s after payment nothing has moved, at 60 s the shop takes the order, and 240 s later
    // (300 s after payment) it is out for delivery.
    pass(59);
    EXPECT_EQ(states(orderNo), "0 1 0 0 0");
    pass(1);
    EXPECT_EQ(states(orderNo), "4 1 1 0 0") << "taken a minute after it was paid";
    EXPECT_EQ(act("dezi/order/trade/orderCancelOper", orderNo)["msg"], "商家已接单，不能取消订单");
    pass(240);
    EXPECT_EQ(states(orderNo), "4 1 2 0 0") << "out for delivery five minutes after it was paid";
    EXPECT_EQ(act("dezi/order/trade/confirmReceipt", orderNo)["code"], "0");
    EXPECT_EQ(states(orderNo), "1 1 2 0 0");
    // A second confirmation of receipt is refused with code "1", because the order is already
    // done.
    EXPECT_EQ(act("dezi/order/trade/confirmReceipt", orderNo)["code"], "1");
}

TEST_F(OrderLifeTest, UnpaidCashPickUpAndServiceOrdersTakeTheirOwnWays) {
    const auto unpaid = order("P100101", "1001", "4");
    const auto cash = order("P100103", "1001", "2");
    const auto pickUp = order("P100112", "1001", "4", "1");
    const auto service = order("P100305", "1003", "4");
    pay(pickUp);
    pay(service);
    // Ten minutes is past the first steps seen above: 60 s to take and 300 s to ship.
    pass(10 * 60);
    EXPECT_EQ(states(unpaid), "0 0 0 0 0");
    EXPECT_EQ(states(cash), "4 0 2 0 0") << "taken and sent at once";
    EXPECT_EQ(states(pickUp), "4 1 1 0 0") << "waits for pick-up";
    EXPECT_EQ(states(service), "4 1 0 1 0") << "booked";
    EXPECT_EQ(act("dezi/order/trade/confirmReceipt", pickUp)["msg"], "自提订单请到店提货");
    EXPECT_EQ(act("dezi/order/trade/updateServiceFinish", service, {{"outletId", "1003"}})["obj"],
              "服务已完成");
    EXPECT_EQ(states(service), "1 1 0 3 0");

    // Stock is read before the expiry, so the +1 below shows the expired order's piece going back.
    const auto stock = stockOf("SKU100101");
    pass(20 * 60);
    // 10 + 20 = 30 minutes after the commit the unpaid order is cancelled, and payment data for it
    // is then refused with code "1".
    EXPECT_EQ(states(unpaid), "2 0 0 0 0") << "cancelled 30 minutes after the commit";
    EXPECT_EQ(std::stoi(stockOf("SKU100101")), std::stoi(stock) + 1);
    EXPECT_EQ(getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=" + unpaid + "&tavikCode=x")["code"],
              "1");
    // Five more minutes makes 35 after the commit, and by then the cash order counts as paid and
    // done.
    pass(5 * 60);
    EXPECT_EQ(states(cash), "1 1 2 0 0") << "paid at the door and done 30 minutes after it went out";
}

TEST_F(OrderLifeTest, RefundsAreAuditedAfterTwoMinutesAndPaidBackAfterFive) {
    const auto orderNo = order("P100101", "1001", "4");
    pay(orderNo);
    // 300 s after payment the order is out for delivery (4 1 2), which is the state the
    // application starts from.
    pass(300);
    const auto stock = stockOf("SKU100101");
    auto apply = [&](const std::string& no) {
        const nlohmann::json application = {
            {"orderNo", no}, {"refundType", "2"}, {"problemDescribe", "坏了"}};
        return postJsonp("dezi/order/refundprod/applyForRejected.ihtml", {{"data", application.dump(2)}});
    };
    EXPECT_EQ(apply(orderNo)["code"], "0");
    // Applying moves basic to 3 (after-sales) and leaves the other codes as they were; a second
    // application while the case is open is refused.
    EXPECT_EQ(states(orderNo), "3 1 2 0 0");
    EXPECT_EQ(apply(orderNo)["msg"], "售后申请正在处理中");
    // The audit comes 120 s after the application and the refund 180 s later, five minutes in all.
    // The refund sets basic 5 and payment 3 and returns the piece to stock.
    pass(120);
    EXPECT_EQ(states(orderNo), "3 1 2 0 1") << "approved";
    pass(180);
    EXPECT_EQ(states(orderNo), "5 3 2 0 1") << "refunded";
    EXPECT_EQ(std::stoi(stockOf("SKU100101")), std::stoi(stock) + 1);
    auto records = getJsonp(page("dezi/order/refundprod/queryRejectedRecord",
                                 {{"operateType", "2"}, {"page", "1"}, {"size", "10"}}));
    EXPECT_EQ(records["obj"]["dataList"][0]["aftersaleState"], "2");
    // 17.5 is the whole fee paid. Two pieces cost 25.00 of the 34.9 cart in OrderRequestsTest, so
    // one costs 12.50, plus the 5.00 delivery fee charged below the free-delivery amount.
    EXPECT_EQ(records["obj"]["dataList"][0]["refundAmount"], 17.5);

    // Medicine is not taken back: the audit refuses and the order goes back to where it was.
    const auto medicine = order("P100601", "1006", "4");
    pay(medicine);
    pass(300);
    EXPECT_EQ(apply(medicine)["code"], "0");
    pass(120);
    // The refusal leaves audit 2 and restores basic 4 from basicBeforeAfterSales, as the table's
    // Refuse row does.
    EXPECT_EQ(states(medicine), "4 1 2 0 2");
}

TEST_F(OrderLifeTest, AnEventTakesItsOrdersStepsThatFellDueFirst) {
    struct Case {
        const char* what;
        const char* paymentType;
        bool paid;
        std::int64_t after;
        Event event;
        std::optional<std::string> refusal;
        const char* states;
    };
    const std::vector<Case> cases = {
        {"a payment of an order that has expired", "4", false, 31 * 60, Event::Pay, "订单已取消，不能支付",
         "2 0 0 0 0"},
        {"a cancel of an order the shop has taken", "2", false, 60, Event::Cancel, "商家已接单，不能取消订单",
         "4 0 1 0 0"},
        {"a receipt of an order that has gone out", "4", true, 300, Event::ConfirmReceipt, std::nullopt,
         "1 1 2 0 0"},
    };
    // perform works on the database directly, so the member's id is looked up by mobile instead of
    // coming from the session.
    auto& db = server_->database();
    const auto memberId =
        db.queryOne("SELECT id FROM members WHERE mobile = ?", {kNewMember})["id"].get<std::int64_t>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto orderNo = order("P100101", "1001", c.paymentType);
        if (c.paid)
            pay(orderNo);
        // No request comes between: the event is the first to find the steps due.
        pass(c.after);
        // perform returns nullopt on success or the refusal text. For example, a cash order left
        // for 60 s has already been taken, so Cancel is refused and the states read 4 0 1 0 0.
        EXPECT_EQ(OrderLife::perform(db, memberId, orderNo, c.event), c.refusal);
        EXPECT_EQ(states(orderNo), c.states);
    }
}

// The seed's sample orders start part way through their lives. 120 s moves the prepared one out
// and completes the pending audit and refund. 30 more minutes expires the unpaid one, while the
// partly paid one stays put, as the table allows it only Pay.
TEST_F(OrderLifeTest, TheSampleMembersOrdersMoveOnFromWhereTheSeedLeftThem) {
    login(kSampleMember);
    EXPECT_EQ(states("SO00000004"), "4 1 1 0 0");
    EXPECT_EQ(states("SO00000008"), "3 1 2 0 0");
    pass(120);
    EXPECT_EQ(states("SO00000004"), "4 1 2 0 0") << "out for delivery";
    EXPECT_EQ(states("SO00000008"), "3 1 2 0 1") << "its refund approved";
    EXPECT_EQ(states("SO00000012"), "5 3 2 0 1") << "refunded";
    pass(30 * 60);
    EXPECT_EQ(states("SO00000001"), "2 0 0 0 0") << "never paid";
    EXPECT_EQ(states("SO00000003"), "0 2 0 0 0") << "partly paid orders wait";
}

}  // namespace
}  // namespace vomo::test
