/*
 * Turns a member's cart at one shop into a draft order and then into a committed order. `cart`
 * reads the cart rows with their goods and categories, prices each line through `GoodsOffers` and
 * marks why a line cannot be bought; `toBuy` keeps the checked lines that can be. `confirm` stores
 * a draft, which is the member's one uncommitted order, holding those lines' prices and offer
 * keys. `draftAmounts` and `usableCoupons` price that draft through `Pricing`. `commit` checks the
 * draft again against current data inside one transaction, then takes stock, uses the coupon,
 * empties the cart and marks the order committed; any refusal ends the transaction with an Error.
 */
#include "tools/backend/Checkout.h"

#include <nlohmann/json.hpp>

#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/CouponRequests.h"
#include "tools/backend/Database.h"
#include "tools/backend/GeoDistance.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

using platform::foundation::Error;

namespace {

/// How long after a commit the same confirmation committed again still answers that order.
constexpr std::int64_t kRecommitWindow = 30 * 60;

// The inner join with goods drops an order item whose goods row no longer exists. The left join
// with categories leaves parentNo as '' for goods whose category has no row. Ordering by rowid
// keeps the order in which `confirm` inserted the items.
constexpr const char* kLineColumns =
    "SELECT i.productId, i.quantity, i.price, i.offer, g.catNo, COALESCE(k.parentNo, '') AS parentNo "
    "FROM order_items i JOIN goods g ON g.productId = i.productId LEFT JOIN categories k ON k.catNo = "
    "g.catNo "
    "WHERE i.orderNo = ? ORDER BY i.rowid";

// The sequence is the highest orders rowid plus one, padded with zeros to at least six digits. For
// example, a highest rowid of 41 gives "VO" + the compact date + "000042", while a sequence of
// 1234567 is used unpadded.
std::string newOrderNo(Database& db, std::int64_t now) {
    auto row = db.queryOne("SELECT COALESCE(MAX(rowid), 0) + 1 AS n FROM orders");
    auto n = std::to_string(row["n"].get<std::int64_t>());
    return "VO" + ShopTime::compactDate(now) + std::string(n.size() < 6 ? 6 - n.size() : 0, '0') + n;
}

// Only deliveryType 1 means pick-up. Any other value, including the null of a draft that `confirm`
// inserted without a delivery type, prices as shop delivery.
Pricing::Delivery deliveryOf(const nlohmann::json& order) {
    return order["deliveryType"] == 1 ? Pricing::Delivery::PickUp : Pricing::Delivery::ShopDelivers;
}

}  // namespace

// Only shops with closed = 0 count. Callers treat nullopt as the shop not existing.
std::optional<Pricing::Shop> Checkout::shopRules(Database& db, const std::string& outletId) {
    auto row = db.queryOne(
        "SELECT isLifeService, minOrder, sendPrice, deliveryPrice, reduceOver, reduceBy FROM shops "
        "WHERE outletId = ? AND closed = 0",
        {outletId});
    // No open shop with this outletId.
    if (!row.is_object())
        return std::nullopt;
    Pricing::Shop shop;
    shop.outletId = outletId;
    shop.lifeService = row["isLifeService"] == 1;
    shop.minOrder = row["minOrder"].get<double>();
    shop.sendPrice = row["sendPrice"].get<double>();
    shop.deliveryPrice = row["deliveryPrice"].get<double>();
    shop.reduceOver = row["reduceOver"].get<double>();
    shop.reduceBy = row["reduceBy"].get<double>();
    return shop;
}

// Each cart row is priced as it stands now. The chain of checks gives a line the first state that
// applies: off the shelf ("1"), then sold out ("6"), then over the member's limit ("5"). For
// example, with perMember 2, 1 already bought and 2 in the cart, 1 + 2 > 2 gives "5". A perMember
// of 0 means the line has no limit.
std::vector<Checkout::CartLine> Checkout::cart(Database& db, std::int64_t memberId,
                                               const std::string& outletId) {
    std::vector<CartLine> out;
    const auto now = db.clock().now();
    for (const auto& row :
         db.query("SELECT g.*, c.num, c.checked, COALESCE(k.parentNo, '') AS parentNo FROM goods g "
                  "JOIN cart_items c ON c.prodNo = g.productId LEFT JOIN categories k ON "
                  "k.catNo = g.catNo WHERE c.memberId = ? AND g.outletId = ? ORDER BY c.rowid",
                  {memberId, outletId})) {
        CartLine line;
        line.goods = CatalogueRecords::goods(db, row);
        line.name = text(line.goods["commoName"]);
        line.offer = GoodsOffers::of(db, text(row["commoSkuNo"]), row["price"].get<double>(), now);
        line.stock = row["stock"].get<std::int64_t>();
        line.checked = row["checked"] == 1;
        line.line.productId = text(row["productId"]);
        line.line.catNo = text(row["catNo"]);
        line.line.parentCatNo = text(row["parentNo"]);
        line.line.quantity = row["num"].get<std::int64_t>();
        // The cart line costs the offer's price, such as a flash-sale price, rather than the goods
        // row's own price.
        line.line.unitPrice = line.offer.price;
        const auto bought = GoodsOffers::boughtUnder(db, memberId, line.line.productId, line.offer);
        // A line that fails none of these checks keeps the default "0", which `buyable` accepts.
        if (row["onShelf"] != 1)
            line.buyState = "1";
        else if (line.stock <= 0)
            line.buyState = "6";
        else if (line.offer.perMember > 0 && bought + line.line.quantity > line.offer.perMember)
            line.buyState = "5";
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<Pricing::Line> Checkout::toBuy(const std::vector<CartLine>& cart) {
    std::vector<Pricing::Line> out;
    for (const auto& line : cart) {
        if (line.checked && line.buyable())
            out.push_back(line.line);
    }
    return out;
}

// The coupon counts as used when the member's state is "1". The coupon_shops rows add further
// shops to the coupon's own outletId.
std::optional<Pricing::Coupon> Checkout::memberCoupon(Database& db, std::int64_t memberId,
                                                      const std::string& couponNo) {
    auto row = db.queryOne(
        "SELECT c.couponNo, c.faceValue, c.useCondition, c.outletId, c.catNo, c.startsAt, c.endsAt, m.state "
        "FROM member_coupons m JOIN coupons c ON c.couponNo = m.couponNo WHERE m.memberId = ? AND m.couponNo "
        "= ?",
        {memberId, couponNo});
    if (!row.is_object())
        return std::nullopt;
    Pricing::Coupon coupon;
    coupon.couponNo = couponNo;
    coupon.faceValue = row["faceValue"].get<double>();
    coupon.useCondition = row["useCondition"].get<double>();
    coupon.outletId = text(row["outletId"]);
    coupon.catNo = text(row["catNo"]);
    coupon.startsAt = row["startsAt"].get<std::int64_t>();
    coupon.endsAt = row["endsAt"].get<std::int64_t>();
    coupon.used = row["state"] == "1";
    for (const auto& shop : db.query("SELECT outletId FROM coupon_shops WHERE couponNo = ?", {couponNo}))
        coupon.outletIds.push_back(text(shop["outletId"]));
    return coupon;
}

// Each of the member's coupons, in member_coupons id order, is read again through `memberCoupon`
// so that `Pricing::couponProblem` sees its used state and its shops. Any problem leaves the
// coupon out, and each row that is kept is offered as usable (couponsState 0) at its face value.
nlohmann::json Checkout::usableCoupons(Database& db, std::int64_t memberId, const Pricing::Shop& shop,
                                       const std::vector<Pricing::Line>& lines, std::int64_t now) {
    auto out = nlohmann::json::array();
    for (const auto& row :
         db.query(std::string(CouponRequests::kColumns) +
                      "JOIN member_coupons m ON m.couponNo = c.couponNo WHERE m.memberId = ? "
                      "ORDER BY m.id",
                  {memberId})) {
        auto coupon = memberCoupon(db, memberId, text(row["couponNo"]));
        if (!coupon || Pricing::couponProblem(*coupon, shop, lines, now))
            continue;
        auto record = CouponRequests::record(row);
        record["couponValue"] = row["faceValue"];
        record["couponsState"] = 0;
        out.push_back(std::move(record));
    }
    return out;
}

// The shop and the cart are checked before the transaction. An empty result with `problem` set
// means no draft was written.
std::string Checkout::confirm(Database& db, std::int64_t memberId, const std::string& outletId,
                              std::string& problem) {
    if (!shopRules(db, outletId)) {
        problem = "店铺不存在";
        return {};
    }
    const auto cartLines = cart(db, memberId, outletId);
    if (toBuy(cartLines).empty()) {
        problem = "请选择要结算的商品";
        return {};
    }
    const auto now = db.clock().now();
    std::string orderNo;
    // The old draft is deleted and the new one written in one transaction, so a failure leaves the
    // earlier draft in place.
    auto error = db.transaction([&]() -> std::optional<Error> {
        // One draft at a time: a new confirmation replaces the one left behind.
        if (auto failed = db.run("DELETE FROM orders WHERE memberId = ? AND committed = 0", {memberId}))
            return failed;
        orderNo = newOrderNo(db, now);
        if (auto failed =
                db.run("INSERT INTO orders (orderNo, memberId, outletId, createdAt) VALUES (?, ?, ?, ?)",
                       {orderNo, memberId, outletId, now}))
            return failed;
        // These are the same lines `toBuy` keeps, so the draft holds exactly what the confirmation
        // showed.
        for (const auto& line : cartLines) {
            if (!line.checked || !line.buyable())
                continue;
            // The offer key is stored with the price so that `commit` can update it if the offer
            // changes.
            if (auto failed = db.run(
                    "INSERT INTO order_items (orderNo, productId, quantity, price, offer) VALUES (?, ?, ?, "
                    "?, ?)",
                    {orderNo, line.line.productId, line.line.quantity, line.line.unitPrice, line.offer.key}))
                return failed;
        }
        return std::nullopt;
    });
    if (error) {
        problem = "结算失败，请重试";
        return {};
    }
    return orderNo;
}

// The unit price is the one stored at confirmation, not the current one; `commit` compares it with
// the current price.
std::vector<Pricing::Line> Checkout::orderLines(Database& db, const std::string& orderNo) {
    std::vector<Pricing::Line> out;
    for (const auto& row : db.query(kLineColumns, {orderNo})) {
        Pricing::Line line;
        line.productId = text(row["productId"]);
        line.catNo = text(row["catNo"]);
        line.parentCatNo = text(row["parentNo"]);
        line.quantity = row["quantity"].get<std::int64_t>();
        line.unitPrice = row["price"].get<double>();
        out.push_back(std::move(line));
    }
    return out;
}

// Returns default amounts when the shop is closed or missing. A coupon that now fails
// `couponProblem` is dropped rather than refused, so the draft still shows amounts, just without
// the coupon.
Pricing::Amounts Checkout::draftAmounts(Database& db, const nlohmann::json& order) {
    const auto shop = shopRules(db, text(order["outletId"]));
    if (!shop)
        return {};
    const auto lines = orderLines(db, text(order["orderNo"]));
    std::optional<Pricing::Coupon> coupon;
    if (!text(order["couponNo"]).empty()) {
        coupon = memberCoupon(db, order["memberId"].get<std::int64_t>(), text(order["couponNo"]));
        if (coupon && Pricing::couponProblem(*coupon, *shop, lines, db.clock().now()))
            coupon.reset();
    }
    // The coupon is passed by pointer, with null meaning no coupon.
    return Pricing::amounts(*shop, lines, deliveryOf(order), coupon ? &*coupon : nullptr);
}

std::variant<std::string, Pricing::Refusal> Checkout::commit(Database& db, std::int64_t memberId,
                                                             const Commit& request) {
    using Refusal = Pricing::Refusal;
    const auto now = db.clock().now();
    std::optional<Refusal> refusal;
    std::string orderNo;
    // Records the refusal for the reply and returns an Error so the transaction stops. The code
    // "-1" is used unless another code is given.
    auto refuse = [&](const std::string& msg, const std::string& code = "-1") {
        refusal = Refusal{code, msg};
        return Error{"VomoCheckout", 1, msg};
    };
    auto error = db.transaction([&]() -> std::optional<Error> {
        auto order = db.queryOne("SELECT * FROM orders WHERE memberId = ? AND committed = 0", {memberId});
        // No draft: this may be a repeat of a commit that already succeeded.
        if (!order.is_object()) {
            // The confirmation was committed already (a second tap, a resent request): the same order.
            auto last = db.queryOne(
                "SELECT orderNo, outletId, committedAt FROM orders WHERE memberId = ? ORDER BY rowid DESC "
                "LIMIT 1",
                {memberId});
            // The same order is returned only when the member's latest order is for the same shop,
            // has a committedAt, and `now - committedAt` is at most `kRecommitWindow` (30 * 60 =
            // 1800 clock units). No data changes in that case.
            if (last.is_object() && last["outletId"] == request.outletId && last["committedAt"].is_number() &&
                now - last["committedAt"].get<std::int64_t>() <= kRecommitWindow) {
                orderNo = text(last["orderNo"]);
                return std::nullopt;
            }
            return refuse("订单已失效，请重新结算");
        }
        if (order["outletId"] != request.outletId)
            return refuse("订单已失效，请重新结算");
        orderNo = text(order["orderNo"]);
        const auto shop = shopRules(db, request.outletId);
        if (!shop)
            return refuse("店铺不存在");
        // Payment must be 2 or 4 and delivery 0 or 1. Life-service shops must deliver, and pick-up
        // requires online payment (4).
        if (request.paymentType != 2 && request.paymentType != 4)
            return refuse("请选择支付方式");
        if (request.deliveryType != 0 && request.deliveryType != 1)
            return refuse("请选择配送方式");
        if (shop->lifeService && request.deliveryType != 0)
            return refuse("服务类商品需上门服务");
        if (request.deliveryType == 1 && request.paymentType != 4)
            return refuse("上门自提仅支持在线支付");
        const bool needsAddress = request.deliveryType == 0;
        // An empty string, or one made only of spaces, tabs and line breaks, counts as blank.
        auto blank = [](const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; };
        if (needsAddress &&
            (blank(request.contactName) || blank(request.cellphone) || blank(request.address)))
            return refuse("请填写收货地址");
        // The distance check runs only when an address number is given and the shop delivers.
        // Address text without a number skips the range check.
        if (!request.addressNo.empty() && needsAddress) {
            auto address = db.queryOne("SELECT lat, lng FROM addresses WHERE id = ? AND memberId = ?",
                                       {request.addressNo, memberId});
            if (!address.is_object())
                return refuse("收货地址不存在");
            auto where =
                db.queryOne("SELECT latitude, longitude, deliveryRadius FROM shops WHERE outletId = ?",
                            {request.outletId});
            // Refuses when the distance in metres from the saved address to the shop is greater
            // than the shop's deliveryRadius.
            if (GeoDistance::metres(address["lat"].get<double>(), address["lng"].get<double>(),
                                    where["latitude"].get<double>(),
                                    where["longitude"].get<double>()) > where["deliveryRadius"].get<double>())
                return refuse("收货地址超出店铺配送范围");
        }
        if (shop->lifeService && blank(request.serviceTimeText))
            return refuse("请选择服务时间");

        // Prices, stock and limits as they are now, not as they were at the confirmation.
        const auto lines = orderLines(db, orderNo);
        if (lines.empty())
            return refuse("请选择要结算的商品");
        // Each line is checked against the goods as they are now: the price must equal the stored
        // one after `Pricing::round`, and the quantity must pass the shelf, stock and per-member
        // limits. For example, a line confirmed at 9.9 under a flash sale that has since ended at
        // 12.0 is refused.
        for (const auto& line : lines) {
            auto goods = CatalogueRecords::findGoods(db, line.productId);
            const auto name = CatalogueRecords::displayName(goods);
            const auto offer =
                GoodsOffers::of(db, text(goods["commoSkuNo"]), goods["price"].get<double>(), now);
            if (Pricing::round(offer.price) != Pricing::round(line.unitPrice))
                return refuse(name + "的价格已变化，请重新结算");
            const auto bought = GoodsOffers::boughtUnder(db, memberId, line.productId, offer);
            if (auto problem =
                    Pricing::quantityProblem(name, goods["onShelf"] == 1, goods["stock"].get<std::int64_t>(),
                                             offer.perMember, bought, line.quantity)) {
                refusal = *problem;
                return Error{"VomoCheckout", 2, problem->msg};
            }
            // The current offer key replaces the one stored at confirmation, so purchases are
            // counted against the offer they were committed under.
            if (auto failed = db.run("UPDATE order_items SET offer = ? WHERE orderNo = ? AND productId = ?",
                                     {offer.key, orderNo, line.productId}))
                return failed;
        }
        std::optional<Pricing::Coupon> coupon;
        // The coupon must be the one saved on the draft, which `draftAmounts` priced. When both
        // are empty, the order has no coupon.
        if (request.couponNo != text(order["couponNo"]))
            return refuse("优惠券已变更，请重新选择");
        if (!request.couponNo.empty()) {
            coupon = memberCoupon(db, memberId, request.couponNo);
            if (!coupon)
                return refuse("优惠券不存在");
            if (auto problem = Pricing::couponProblem(*coupon, *shop, lines, now))
                return refuse(*problem);
        }
        const auto amounts = Pricing::amounts(
            *shop, lines,
            request.deliveryType == 1 ? Pricing::Delivery::PickUp : Pricing::Delivery::ShopDelivers,
            coupon ? &*coupon : nullptr);
        // A settleState of "1" from `Pricing::amounts` refuses the commit, and its tipInfo becomes
        // the message.
        if (amounts.settleState == "1")
            return refuse(amounts.tipInfo);

        // Take the stock; a goods that another commit emptied meanwhile refuses the whole order.
        for (const auto& line : lines) {
            // The decrement runs only while stock >= quantity, so stock cannot go below zero. For
            // example, stock 3 against quantity 5 changes 0 rows and refuses with code "-6".
            int changed = 0;
            if (auto failed =
                    db.run("UPDATE goods SET stock = stock - ?1, saleNum = saleNum + ?1 WHERE productId = ?2 "
                           "AND stock >= ?1",
                           {line.quantity, line.productId}, &changed))
                return failed;
            if (changed != 1)
                return refuse("商品库存不足", "-6");
        }
        // The coupon moves from '0' to '1' only if it is still unused. A commit that used it in
        // the meantime leaves 0 rows changed.
        if (coupon) {
            int changed = 0;
            if (auto failed =
                    db.run("UPDATE member_coupons SET state = '1', orderNo = ? WHERE memberId = ? AND "
                           "couponNo = ? AND state = '0'",
                           {orderNo, memberId, request.couponNo}, &changed))
                return failed;
            if (changed != 1)
                return refuse("该优惠券已使用");
        }
        // Removes every cart row of the member whose product is in this order, for any shop and
        // whether checked or not.
        if (auto failed =
                db.run("DELETE FROM cart_items WHERE memberId = ? AND prodNo IN (SELECT productId FROM "
                       "order_items WHERE orderNo = ?)",
                       {memberId, orderNo}))
            return failed;
        // createdAt is set to the commit time as well, and a blank coupon is stored as NULL.
        return db.run(
            "UPDATE orders SET committed = 1, paymentType = ?, deliveryType = ?, couponNo = ?, couponValue = "
            "?, "
            "reduction = ?, priceTotal = ?, deliveryFeeTotal = ?, deliveryFeeDiscount = ?, feeTotal = ?, "
            "addressNo = ?, contactName = ?, cellphone = ?, address = ?, buyerMessage = ?, serviceTimeText = "
            "?, "
            "committedAt = ?, createdAt = ? WHERE orderNo = ?",
            {std::int64_t{request.paymentType}, std::int64_t{request.deliveryType},
             request.couponNo.empty() ? SqlValue{nullptr} : SqlValue{request.couponNo}, amounts.couponValue,
             amounts.reduction, amounts.priceTotal, amounts.deliveryFeeTotal, amounts.deliveryFeeDiscount,
             amounts.feeTotal, request.addressNo, request.contactName, request.cellphone, request.address,
             request.buyerMessage, request.serviceTimeText, now, now, orderNo});
    });
    // A recorded refusal takes priority over the Error that carried it. Any other failure gets the
    // generic message.
    if (refusal)
        return *refusal;
    if (error)
        return Refusal{"-1", "下单失败，请重试"};
    // Selects the order-number alternative by index.
    return std::variant<std::string, Refusal>(std::in_place_index<0>, orderNo);
}

}  // namespace vomo::tools
