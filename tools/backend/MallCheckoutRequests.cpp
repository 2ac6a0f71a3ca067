/*
 * Registers the mall checkout's member routes on the router, all backed by the database. A draft
 * order is made by mallNewDraft, either from one buy-now product or from cart lines. Every later
 * step goes through mallDraftChange, which acts only on the member's own order while its state is
 * still "draft". Most steps then recompute the stored amounts with MallOrderAmounts::update before
 * replying with the order data. The submit route runs mallSubmitDraft, which in one transaction
 * takes stock and the coupon and moves the order to "waitPay". Coupon listing and activation by
 * code work directly on the member's coupon rows.
 */
#include "tools/backend/MallCheckoutRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/MallEnvelope.h"
#include "tools/backend/MallOrderAmounts.h"
#include "tools/backend/Pricing.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

using platform::foundation::Error;

namespace {

/// The first mall order number; each new order takes the next.
constexpr std::int64_t kFirstMallOrderNo = 501;

// One wanted line of a draft: the product number and how many. num stays 0 until it is set, and
// mallNewDraft refuses any value below 1.
struct MallDraftLine {
    std::string prodNo;
    std::int64_t num = 0;
};

/// A new draft of `lines` for the member, delivered to his default address; its number, or 0 with
/// `problem` set.
std::int64_t mallNewDraft(Database& db, std::int64_t memberId, const std::vector<MallDraftLine>& lines,
                          bool fromCart, std::string& problem) {
    // An empty list refuses before an order number is taken, so no order without items is ever
    // written.
    if (lines.empty()) {
        problem = "请选择要购买的商品";
        return 0;
    }
    // Prices are collected in step with the lines, so prices[i] belongs to lines[i] when the items
    // are inserted below. Each item keeps the sell price read at drafting time.
    std::vector<double> prices;
    for (const MallDraftLine& line : lines) {
        // Only a product whose commodity is on shelf (state '1') is found, so an unknown or
        // withdrawn product refuses the whole draft.
        const auto product = db.queryOne(
            "SELECT p.sellPrice, p.stock FROM mall_products p JOIN mall_commodities c ON c.commoNo = "
            "p.commoNo "
            "WHERE p.prodNo = ? AND c.commodityState = '1'",
            {line.prodNo});
        if (!product.is_object()) {
            problem = "商品不存在或已下架";
            return 0;
        }
        // The quantity must lie in 1..stock as the stock stands now; for example num 3 against
        // stock 2 refuses. Stock is only checked here, not taken; the submit checks it again and
        // takes it.
        if (line.num < 1 || line.num > product["stock"].get<std::int64_t>()) {
            problem = "库存不足";
            return 0;
        }
        prices.push_back(product["sellPrice"].get<double>());
    }
    // Seeded orders lie below the first number; new ones never do.
    const auto last = db.queryOne("SELECT MAX(orderNo) AS last FROM mall_orders")["last"];
    // MAX is null on an empty table, which gives 501. With seeded orders up to 120 the next number
    // is still 501, and once 501 exists the next is 502.
    const std::int64_t orderNo =
        last.is_number() ? std::max(last.get<std::int64_t>() + 1, kFirstMallOrderNo) : kFirstMallOrderNo;
    // fromCart is stored as 1 or 0; the submit reads it to decide whether to clear the ordered
    // lines from the cart.
    db.run("INSERT INTO mall_orders (orderNo, memberId, fromCart, createTime) VALUES (?, ?, ?, clock_now())",
           {orderNo, memberId, std::int64_t{fromCart ? 1 : 0}});
    for (std::size_t i = 0; i < lines.size(); ++i)
        db.run("INSERT INTO mall_order_items (orderNo, prodNo, num, price) VALUES (?, ?, ?, ?)",
               {orderNo, lines[i].prodNo, lines[i].num, prices[i]});
    // Picks the member's default address first (isdefault '1' sorts first), then the lowest id. A
    // member with no address gets a null addressId, which the submit refuses only for delivery
    // mode 1.
    const auto address = db.queryOne(
        "SELECT id FROM mall_addresses WHERE memberId = ? ORDER BY isdefault = '1' DESC, id LIMIT 1",
        {memberId});
    // This table keys the order by its number as text, matching the std::to_string used by every
    // other query on it. The row starts with superDate '1' and zero fees, which
    // MallOrderAmounts::update then fills in.
    db.run(
        "INSERT INTO mall_order_deliveries (orderNo, memberId, addressId, superDate, deliveryFeeTotal, "
        "feeTotal) "
        "VALUES (?, ?, ?, '1', '0.00', '0.00')",
        {std::to_string(orderNo), memberId,
         address.is_object() ? SqlValue(address["id"].get<std::int64_t>()) : SqlValue(nullptr)});
    // Totals are computed from the inserted items before the number is handed back.
    MallOrderAmounts::update(db, orderNo);
    return orderNo;
}

/// The member's order `orderNo` while it is a draft; null otherwise, with the reply to give in `refusal`.
nlohmann::json mallDraft(Database& db, std::int64_t memberId, const std::string& orderNo,
                         nlohmann::json& refusal) {
    // Comparing the number as text means a malformed orderNo finds no row instead of failing. The
    // memberId clause keeps a member from reaching another member's order.
    const auto order =
        db.queryOne("SELECT orderNo, state FROM mall_orders WHERE CAST(orderNo AS TEXT) = ? AND memberId = ?",
                    {orderNo, memberId});
    if (!order.is_object()) {
        refusal = MallEnvelope::fail("订单不存在");
        return nullptr;
    }
    // Any state other than "draft", such as "waitPay" after submit, refuses every change.
    if (order["state"] != "draft") {
        refusal = MallEnvelope::fail("订单已提交，不能修改");
        return nullptr;
    }
    return order;
}

// Amounts are recomputed and stored first, so the order data in the reply already reflects the
// change just made.
nlohmann::json mallOrderReply(Database& db, std::int64_t orderNo) {
    MallOrderAmounts::update(db, orderNo);
    return MallEnvelope::ok({{"orderData", MallOrderAmounts::orderData(db, orderNo)}});
}

/// Why the member cannot have the coupon `couponsNo` taken today; none when he can.
std::optional<std::string> mallCouponProblem(Database& db, std::int64_t memberId,
                                             const std::string& couponsNo) {
    // The dates are days in the shops' time zone, the last one included.
    const auto coupon = db.queryOne(
        "SELECT m.couponsState, substr(c.startTime, 1, 10) AS firstDay, substr(c.endTime, 1, 10) AS lastDay, "
        "substr(shop_time(clock_now()), 1, 10) AS today FROM mall_member_coupons m JOIN mall_coupons c ON "
        "c.couponsNo = m.couponsNo WHERE m.memberId = ? AND m.couponsNo = ?",
        {memberId, couponsNo});
    // The checks run in this order: the member must hold the coupon, it must not be used ('1'),
    // today must not be before its first day, and it must not be expired, whether by state '2' or
    // by date.
    if (!coupon.is_object())
        return "优惠券不存在";
    if (coupon["couponsState"] == "1")
        return "该优惠券已使用";
    // The day strings are compared as text.
    if (text(coupon["today"]) < text(coupon["firstDay"]))
        return "该优惠券尚未生效";
    // Today equal to lastDay still passes, so the coupon can be used on its last day.
    if (coupon["couponsState"] == "2" || text(coupon["today"]) > text(coupon["lastDay"]))
        return "该优惠券已过期";
    return std::nullopt;
}

/// Commits the member's draft `order` in a part of the request's transaction of its own: takes the stock of
/// every line and the coupon chosen, leaves the order waiting for payment and its cart-made lines out of
/// the cart; or refuses, taking nothing. The refusal, when there is one.
std::optional<std::string> mallSubmitDraft(Database& db, std::int64_t memberId, const nlohmann::json& order,
                                           const std::string& message) {
    // The number comes from the draft row the caller already read, not from the request.
    const std::int64_t orderNo = order["orderNo"].get<std::int64_t>();
    std::optional<std::string> refusal;
    // refuse records the reason for the caller and returns an Error, which ends the transaction
    // lambda. After the transaction, a set refusal is how a refusal is told apart from a database
    // failure.
    auto refuse = [&](const std::string& why) {
        refusal = why;
        return Error{"VomoMallSubmit", 1, why};
    };
    const auto error = db.transaction([&]() -> std::optional<Error> {
        // Stock and shelf as they are now, not as they were when the draft was made; a line another
        // submit emptied meanwhile refuses the whole order.
        for (const auto& line : db.query(
                 "SELECT i.prodNo, i.num, p.stock, c.commoName, c.commodityState FROM mall_order_items i "
                 "JOIN mall_products p ON p.prodNo = i.prodNo JOIN mall_commodities c ON c.commoNo = "
                 "p.commoNo WHERE i.orderNo = ? ORDER BY i.rowid",
                 {orderNo})) {
            // Each line uses its current stock and shelf state. Any problem
            // Pricing::quantityProblem reports refuses the order with that problem's msg.
            const std::int64_t num = line["num"].get<std::int64_t>();
            if (const auto problem =
                    Pricing::quantityProblem(text(line["commoName"]), line["commodityState"] == "1",
                                             line["stock"].get<std::int64_t>(), 0, 0, num))
                return refuse(problem->msg);
            // The update subtracts only while stock >= num, so the check and the decrement are one
            // statement. changed is 1 only when the row had enough stock. For example, stock 2
            // with num 3 changes 0 rows and refuses, and two submits racing for the last units
            // cannot both take them.
            int changed = 0;
            if (auto failed =
                    db.run("UPDATE mall_products SET stock = stock - ?1 WHERE prodNo = ?2 AND stock >= ?1",
                           {num, text(line["prodNo"])}, &changed))
                return failed;
            if (changed != 1)
                return refuse("商品库存不足");
        }
        // An empty couponsNo means no coupon was chosen (mobileDelCoupons writes ''), so the
        // coupon steps are skipped.
        const std::string couponsNo = text(order["couponsNo"]);
        if (!couponsNo.empty()) {
            // The coupon is checked again here because its dates or state may have changed since
            // it was picked for the draft.
            if (const auto problem = mallCouponProblem(db, memberId, couponsNo))
                return refuse(*problem);
            int changed = 0;
            // Only an unused coupon (state '0') flips to used. changed 0 means another submit used
            // it first.
            if (auto failed = db.run("UPDATE mall_member_coupons SET couponsState = '1' WHERE memberId = ? "
                                     "AND couponsNo = ? AND couponsState = '0'",
                                     {memberId, couponsNo}, &changed))
                return failed;
            if (changed != 1)
                return refuse("该优惠券已使用");
        }
        // Once the order leaves "draft", mallDraft refuses every further change to it.
        if (auto failed =
                db.run("UPDATE mall_orders SET state = 'waitPay', buyerMessage = ? WHERE orderNo = ?",
                       {message, orderNo}))
            return failed;
        // A buy-now order (fromCart 0) leaves the cart untouched.
        if (order["fromCart"] != 1)
            return std::nullopt;
        // Removes every cart row of the member whose product appears in the order, whatever the
        // cart quantity was.
        return db.run(
            "DELETE FROM mall_cart_items WHERE memberId = ? AND prodNo IN (SELECT prodNo FROM "
            "mall_order_items WHERE orderNo = ?)",
            {memberId, orderNo});
    });
    // A refusal is reported ahead of the error it produced, so the member sees the reason. Any
    // other error gives the generic retry message.
    if (refusal)
        return refusal;
    if (error)
        return std::string("下单失败，请重试");
    return std::nullopt;
}

/// A handler for a change of a member's draft: finds the draft (or refuses) and hands its number on.
template <typename Change>
Router::JsonHandler mallDraftChange(Database& db, Change change) {
    // db is captured by reference, so the Database must outlive the router; the change lambda is
    // copied in.
    return [&db, change](const BackendRequest& request, DataReader& data) -> nlohmann::json {
        const std::string orderNo = data.text("orderNo");
        // Once the reader reports a problem, the handler stops with an empty value.
        if (data.problem())
            return {};
        nlohmann::json refusal;
        const auto order = mallDraft(db, *request.memberId, orderNo, refusal);
        if (!order.is_object())
            return refusal;
        // The integer number from the found row is passed on, not the request's text.
        return change(*request.memberId, order["orderNo"].get<std::int64_t>(), data);
    };
}

}  // namespace

void MallCheckoutRequests::install(Router& router, Database& db) {
    // Buy now makes a one-line draft with fromCart false. A quantity below 1 refuses before any
    // database work.
    router.mall("GET", "mall/order/trade/mobileBuyNow.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string prodNo = data.text("prodNo");
                    const std::int64_t num = data.quantity("num");
                    if (data.problem())
                        return {};
                    if (num < 1)
                        return MallEnvelope::fail("数量至少为1");
                    std::string problem;
                    const auto orderNo = mallNewDraft(db, *request.memberId, {{prodNo, num}}, false, problem);
                    return orderNo == 0 ? MallEnvelope::fail(problem) : mallOrderReply(db, orderNo);
                });

    // The cart's lines named in `prods` (joined with commas), at their cart quantities.
    router.mall("GET", "mall/order/trade/mobileToConfirmTrade.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    // Splits prods on commas. Each product must be in the member's cart, and its
                    // quantity comes from the cart, not the request. An empty prods yields no
                    // lines, which mallNewDraft refuses.
                    const std::string prods = data.text("prods");
                    if (data.problem())
                        return {};
                    std::vector<MallDraftLine> lines;
                    std::stringstream in(prods);
                    for (std::string prodNo; std::getline(in, prodNo, ',');) {
                        const auto line =
                            db.queryOne("SELECT num FROM mall_cart_items WHERE memberId = ? AND prodNo = ?",
                                        {*request.memberId, prodNo});
                        // The first product missing from the cart refuses before any draft is
                        // written.
                        if (!line.is_object())
                            return MallEnvelope::fail("购物车中没有该商品: " + prodNo);
                        lines.push_back({prodNo, line["num"].get<std::int64_t>()});
                    }
                    std::string problem;
                    const auto orderNo = mallNewDraft(db, *request.memberId, lines, true, problem);
                    return orderNo == 0 ? MallEnvelope::fail(problem) : mallOrderReply(db, orderNo);
                });

    // Makes no change: it only recomputes the draft's amounts and returns its data.
    router.mall("GET", "mall/order/trade/mobileConfirmOrderData.ihtml", Router::Access::Member,
                mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader&) {
                    return mallOrderReply(db, orderNo);
                }));

    router.mall(
        "GET", "mall/order/trade/mobileViewSaveInvoice.ihtml", Router::Access::Member,
        mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
            // useInvoice defaults to "0" and the other fields default to empty, so a request can
            // clear them.
            const std::string useInvoice = data.text("useInvoice", "0");
            const std::string type = data.text("invoiceType", "");
            const std::string titleType = data.text("invoiceTitleType", "");
            const std::string title = data.text("invoiceTitle", "");
            const std::string detail = data.text("detail", "");
            if (data.problem())
                return {};
            // When an invoice is asked for, an empty title or a title of only spaces refuses;
            // find_first_not_of returns npos for both. The type and detail fields are stored
            // unchecked.
            if (useInvoice == "1" && title.find_first_not_of(' ') == std::string::npos)
                return MallEnvelope::fail("请填写发票抬头");
            db.run(
                "UPDATE mall_orders SET useInvoice = ?, invoiceType = ?, invoiceTitleType = ?, "
                "invoiceTitle = ?, invoiceDetail = ? WHERE orderNo = ?",
                {useInvoice, type, titleType, title, detail, orderNo});
            return mallOrderReply(db, orderNo);
        }));

    // The order goes to one of the member's addresses.
    router.mall(
        "GET", "mall/order/trade/mobileSaveAddress.ihtml", Router::Access::Member,
        mallDraftChange(
            db, [&db](std::int64_t memberId, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
                const std::string addressNo = data.text("addressNo");
                if (data.problem())
                    return {};
                // The address must belong to this member; its id is matched as text against
                // addressNo.
                if (!db.queryOne("SELECT id FROM mall_addresses WHERE CAST(id AS TEXT) = ? AND memberId = ?",
                                 {addressNo, memberId})
                         .is_object())
                    return MallEnvelope::fail("地址不存在");
                db.run("UPDATE mall_order_deliveries SET addressId = ? WHERE orderNo = ?",
                       {addressNo, std::to_string(orderNo)});
                // The amounts are recomputed after the address change, and the two fee totals are
                // returned formatted by money.
                const auto amounts = MallOrderAmounts::update(db, orderNo);
                const auto order = MallOrderAmounts::orderData(db, orderNo);
                return MallEnvelope::ok(
                    {{"orderAddress", order["orderAddress"]},
                     {"deliveryFeeTotal", MallOrderAmounts::money(amounts.deliveryFeeTotal)},
                     {"feeTotal", MallOrderAmounts::money(amounts.feeTotal)}});
            }));

    // Delivery 1 to the address, 2 and 3 picked up (3 by whoever comes, without a name).
    router.mall(
        "GET", "mall/order/trade/mobileSaveOrderDelivery.ihtml", Router::Access::Member,
        mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
            const std::string deliveryId = data.text("deliveryId");
            const std::string time = data.escapedText("deliveryTime");
            const std::string address = data.escapedText("deliveryAddress");
            const std::string date = data.escapedText("deliveryData");
            // realName and cellphone are read only for modes other than 3, so missing values raise
            // a reader problem for modes 1 and 2. Their values are not stored.
            if (deliveryId != "3") {
                data.escapedText("realName");
                data.escapedText("cellphone");
            }
            if (data.problem())
                return {};
            // The fields are read before the mode is validated, so an unsupported mode with
            // missing fields reports the reader problem first.
            if (deliveryId != "1" && deliveryId != "2" && deliveryId != "3")
                return MallEnvelope::fail("不支持的配送方式: " + deliveryId);
            // The mode is written both to the order's deliveryId and as superDate on the delivery
            // row. The submit checks the order's deliveryId to decide whether an address is
            // needed.
            db.run("UPDATE mall_orders SET deliveryId = ?, deliveryAddress = ? WHERE orderNo = ?",
                   {deliveryId, address, orderNo});
            db.run(
                "UPDATE mall_order_deliveries SET superDate = ?, deliveryData = ?, deliveryTime = ? "
                "WHERE orderNo = ?",
                {deliveryId, date, time, std::to_string(orderNo)});
            MallOrderAmounts::update(db, orderNo);
            return MallEnvelope::ok(
                {{"pageFinde", nlohmann::json::array({MallOrderAmounts::orderData(db, orderNo)})}});
        }));

    // The pay channel; its entry names the pay type ("address") and the consignee type ("addressNo").
    router.mall(
        "GET", "mall/order/trade/mobileViewSaveChannel.ihtml", Router::Access::Member,
        mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
            const std::string channelId = data.text("channelId");
            if (data.problem())
                return {};
            // Only channels 1 to 3 are accepted.
            if (channelId != "1" && channelId != "2" && channelId != "3")
                return MallEnvelope::fail("不支持的支付方式: " + channelId);
            db.run("UPDATE mall_orders SET channelId = ? WHERE orderNo = ?", {channelId, orderNo});
            // deliveryId is read back so the reply pairs the new channel with the current delivery
            // mode.
            const auto order = db.queryOne("SELECT deliveryId FROM mall_orders WHERE orderNo = ?", {orderNo});
            return MallEnvelope::ok(
                {{"pageFinde",
                  nlohmann::json::array({{{"address", channelId}, {"addressNo", order["deliveryId"]}}})}});
        }));

    router.mall(
        "GET", "mall/order/trade/mobileSubmitTrade.ihtml", Router::Access::Member,
        mallDraftChange(
            db, [&db](std::int64_t memberId, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
                const std::string message = data.text("buyerMessage", "");
                if (data.problem())
                    return {};
                // Reads the whole order row, including the couponsNo and fromCart that
                // mallSubmitDraft uses.
                const auto order = db.queryOne("SELECT * FROM mall_orders WHERE orderNo = ?", {orderNo});
                const auto delivery =
                    db.queryOne("SELECT addressId FROM mall_order_deliveries WHERE orderNo = ?",
                                {std::to_string(orderNo)});
                // Only delivery to an address (1) needs an address; the pick-up modes submit
                // without one.
                if (order["deliveryId"] == "1" && !delivery["addressId"].is_number())
                    return MallEnvelope::fail("请选择收货地址");
                if (const auto refusal = mallSubmitDraft(db, memberId, order, message))
                    return MallEnvelope::fail(*refusal);
                // Amounts are recomputed after the commit, and feeTotal is returned formatted.
                const auto amounts = MallOrderAmounts::update(db, orderNo);
                return MallEnvelope::ok(
                    {{"orderNo", orderNo}, {"feeTotal", MallOrderAmounts::money(amounts.feeTotal)}});
            }));

    // Coupons: menu 1 those not used, 2 the used, 3 the expired.
    router.mall(
        "GET", "mall/myCoupons/mobileQueryCoupones.ihtml", Router::Access::Member,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const std::int64_t pageSize = 10;
            const std::int64_t pageNo = data.pageNumber("pageNo", pageSize);
            const std::string menuIndex = data.text("menuIndex");
            if (data.problem())
                return {};
            if (menuIndex != "1" && menuIndex != "2" && menuIndex != "3")
                return MallEnvelope::fail("不支持的优惠券类别: " + menuIndex);
            // Menu 1, 2, 3 map to couponsState "0", "1", "2"; for example menu 3 lists state "2".
            // The listing filters by stored state only, not by dates.
            const std::string state = std::to_string(std::stoi(menuIndex) - 1);
            // Ordering by end time, then number, keeps the pages in a fixed order. obtainState and
            // delState are constant columns.
            const auto rows = db.query(
                "SELECT c.couponsNo, c.couponsName, c.couponsType, c.faceValue, c.lowestConsume, "
                "c.startTime, "
                "c.endTime, m.couponsState, '1' AS obtainState, 0 AS delState FROM mall_member_coupons m "
                "JOIN mall_coupons c ON c.couponsNo = m.couponsNo WHERE m.memberId = ? AND m.couponsState = "
                "? "
                "ORDER BY c.endTime, c.couponsNo LIMIT ? OFFSET ?",
                {*request.memberId, state, pageSize, Envelope::pageStart(pageNo, pageSize)});
            // The total counts the same filter without the paging.
            const auto total = db.queryOne(
                "SELECT COUNT(*) AS n FROM mall_member_coupons WHERE memberId = ? AND couponsState = ?",
                {*request.memberId, state})["n"];
            return MallEnvelope::ok(
                {{"pageData",
                  {{"rows", rows}, {"pageNo", pageNo}, {"pageSize", pageSize}, {"total", total}}}});
        });

    router.mall("GET", "mall/myCoupons/mobileRegisterNewCoupon.ihtml", Router::Access::Member,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const std::string code = data.text("couponNo");
                    if (data.problem())
                        return {};
                    // The coupon is found by its activation code, not by its number.
                    const auto coupon =
                        db.queryOne("SELECT couponsNo, couponsName FROM mall_coupons WHERE code = ?", {code});
                    if (!coupon.is_object())
                        return MallEnvelope::fail("优惠券码无效");
                    int added = 0;
                    db.run("INSERT OR IGNORE INTO mall_member_coupons (memberId, couponsNo) VALUES (?, ?)",
                           {*request.memberId, coupon["couponsNo"].get<std::string>()}, &added);
                    // The code reads zero rows added as the member already holding this coupon.
                    if (added == 0)
                        return MallEnvelope::fail("您已领取过该优惠券");
                    return MallEnvelope::ok({{"coupon", coupon}});
                });

    // A coupon the member holds unused, on goods reaching its least amount.
    router.mall(
        "GET", "mall/order/trade/mobileUserCoupons.ihtml", Router::Access::Member,
        mallDraftChange(
            db, [&db](std::int64_t memberId, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
                const std::string couponsNo = data.text("couponsNo");
                if (data.problem())
                    return {};
                // Only a coupon the member holds unused ('0') is accepted. Its dates are not
                // checked here; mallCouponProblem checks them at submit.
                const auto coupon = db.queryOne(
                    "SELECT c.lowestConsume FROM mall_member_coupons m JOIN mall_coupons c ON c.couponsNo = "
                    "m.couponsNo WHERE m.memberId = ? AND m.couponsNo = ? AND m.couponsState = '0'",
                    {memberId, couponsNo});
                if (!coupon.is_object())
                    return MallEnvelope::fail("该优惠券不可用");
                // The draft's current price total must reach lowestConsume; for example a total of
                // 80 against 100 refuses.
                if (MallOrderAmounts::of(db, orderNo).priceTotal < coupon["lowestConsume"].get<double>())
                    return MallEnvelope::fail("订单金额未达到优惠券使用条件");
                // Picking a coupon replaces any earlier one on the draft. Nothing is marked used
                // until submit.
                db.run("UPDATE mall_orders SET couponsNo = ? WHERE orderNo = ?", {couponsNo, orderNo});
                return mallOrderReply(db, orderNo);
            }));

    router.mall(
        "GET", "mall/order/trade/mobileDelCoupons.ihtml", Router::Access::Member,
        mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
            const std::string couponsNo = data.text("couponsNo");
            if (data.problem())
                return {};
            // The coupon is cleared only when it is the one on the order; any other couponsNo
            // changes 0 rows and refuses.
            int changed = 0;
            db.run("UPDATE mall_orders SET couponsNo = '' WHERE orderNo = ? AND couponsNo = ?",
                   {orderNo, couponsNo}, &changed);
            if (changed == 0)
                return MallEnvelope::fail("订单未使用该优惠券");
            return mallOrderReply(db, orderNo);
        }));

    router.mall(
        "GET", "mall/fullpreferentialMobile/selectActivity.ihtml", Router::Access::Member,
        mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader& data) -> nlohmann::json {
            const std::string activityNo = data.text("activityNo");
            // districtNo is optional and read only so the reader accepts it; its value is not
            // used.
            data.text("districtNo", "");
            if (data.problem())
                return {};
            const auto activity =
                db.queryOne("SELECT threshold FROM mall_activities WHERE activityNo = ?", {activityNo});
            if (!activity.is_object())
                return MallEnvelope::fail("活动不存在");
            // The draft's price total must reach the activity's threshold. A passing activity
            // replaces any earlier one on the order.
            if (MallOrderAmounts::of(db, orderNo).priceTotal < activity["threshold"].get<double>())
                return MallEnvelope::fail("订单金额未满足活动条件");
            db.run("UPDATE mall_orders SET activityNo = ? WHERE orderNo = ?", {activityNo, orderNo});
            return mallOrderReply(db, orderNo);
        }));

    router.mall("GET", "mall/fullpreferentialMobile/removeActivity.ihtml", Router::Access::Member,
                mallDraftChange(db, [&db](std::int64_t, std::int64_t orderNo, DataReader&) -> nlohmann::json {
                    // Removal succeeds on any draft, even one with no activity set.
                    db.run("UPDATE mall_orders SET activityNo = '' WHERE orderNo = ?", {orderNo});
                    return mallOrderReply(db, orderNo);
                }));
}

}  // namespace vomo::tools
