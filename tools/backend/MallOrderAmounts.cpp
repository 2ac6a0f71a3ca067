/*
 * Works out a mall order's money in one place and shapes the order as the replies carry it. `of`
 * reads the order, sums its lines, adds the delivery fee and takes off the coupon and promotion
 * values, writing nothing. `update` calls `of` and stores the delivery fee and total on the
 * order's delivery row. `orderData` calls `of` again, loads the lines, address and promotion, and
 * builds the reply object. Order numbers are integers in mall_orders but text in
 * mall_order_deliveries, hence the casts and `to_string` calls below.
 */
#include "tools/backend/MallOrderAmounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/backend/Database.h"

namespace vomo::tools {

namespace {

// The columns of one order line for the replies. The name and first picture come from the
// commodity, specText joins the product's option values with spaces, and the shop fields come
// through the commodity, so each line carries its own seller. Lines keep their insertion order
// through rowid.
constexpr const char* kMallOrderLineColumns =
    "SELECT i.prodNo, c.commoName AS prodName, i.num AS quantity, i.price, "
    "(SELECT path FROM mall_commodity_pics WHERE commoNo = c.commoNo ORDER BY sort LIMIT 1) AS prodPic, "
    "(SELECT group_concat(specValue, ' ') FROM mall_product_specs WHERE prodNo = i.prodNo ORDER BY sort) "
    "AS specText, c.isFresh, s.shopId, s.shopName, s.xnSettingId "
    "FROM mall_order_items i JOIN mall_products p ON p.prodNo = i.prodNo "
    "JOIN mall_commodities c ON c.commoNo = p.commoNo JOIN mall_shops s ON s.shopId = c.shopId "
    "WHERE i.orderNo = ? ORDER BY i.rowid";

/// What the member reads for an order's state.
std::string mallOrderStateName(const std::string& state) {
    // Maps each stored state to the text the member reads. Any state not listed here, waitPay
    // among them, falls through to the last text.
    if (state == "draft")
        return "待确认";
    if (state == "paid")
        return "待发货";
    if (state == "shipped")
        return "待收货";
    if (state == "received")
        return "已完成";
    if (state == "cancelled")
        return "已取消";
    return "待付款";
}

}  // namespace

std::string MallOrderAmounts::money(double yuan) {
    char text[32];
    // Rounds to whole cents before formatting, so the printed value is the rounded one. For
    // example, 125.996 becomes 12599.6, rounds to 12600 and prints "126.00".
    std::snprintf(text, sizeof text, "%.2f", std::round(yuan * 100) / 100);
    return text;
}

MallOrderAmounts MallOrderAmounts::of(Database& db, std::int64_t orderNo, const std::string* couponsNo,
                                      const std::string* activityNo) {
    MallOrderAmounts amounts;
    const auto order = db.queryOne(
        "SELECT memberId, deliveryId, couponsNo, activityNo FROM mall_orders WHERE orderNo = ?", {orderNo});
    // An unknown order gives all-zero amounts rather than a failure.
    if (!order.is_object())
        return amounts;
    for (const auto& line :
         db.query("SELECT num, price FROM mall_order_items WHERE orderNo = ?", {orderNo})) {
        // Worked example: lines of 2 × 30.5 and 1 × 40 give productNum 3 and priceTotal 101.
        amounts.productNum += line["num"].get<std::int64_t>();
        amounts.priceTotal += line["num"].get<std::int64_t>() * line["price"].get<double>();
    }
    // The fee applies only to delivery choice "1" and is judged on the goods total before any
    // coupon or promotion. A priceTotal of 101 pays no fee, while 98 pays kDeliveryFee.
    if (order["deliveryId"] == "1" && amounts.priceTotal < kFreeDeliveryFrom)
        amounts.deliveryFeeTotal = kDeliveryFee;
    // A given pointer wins even when it points at an empty string, which tests the order with no
    // coupon at all. A coupon number that is not found leaves couponsFee at zero; the promotion
    // below works the same way.
    const std::string coupon = couponsNo ? *couponsNo : order["couponsNo"].get<std::string>();
    if (!coupon.empty()) {
        const auto found = db.queryOne("SELECT faceValue FROM mall_coupons WHERE couponsNo = ?", {coupon});
        if (found.is_object())
            amounts.couponsFee = found["faceValue"].get<double>();
    }
    const std::string activity = activityNo ? *activityNo : order["activityNo"].get<std::string>();
    if (!activity.empty()) {
        const auto found =
            db.queryOne("SELECT privilegePrice FROM mall_activities WHERE activityNo = ?", {activity});
        if (found.is_object())
            amounts.privilegePrice = found["privilegePrice"].get<double>();
    }
    // What the coupon and the promotion take off never makes the goods cost less than nothing.
    const double goods = std::max(0.0, amounts.priceTotal - amounts.couponsFee - amounts.privilegePrice);
    // Example: priceTotal 101, coupon 10, promotion 5 and no delivery fee give feeTotal 86. A
    // coupon of 120 on goods of 101 leaves only the delivery fee.
    amounts.feeTotal = goods + amounts.deliveryFeeTotal;
    return amounts;
}

MallOrderAmounts MallOrderAmounts::update(Database& db, std::int64_t orderNo) {
    // Always uses the order's own coupon and promotion, so the stored fees follow the choices that
    // were kept.
    const MallOrderAmounts amounts = of(db, orderNo);
    // The amounts are stored as money text, and the delivery row is matched by the order number as
    // text.
    db.run("UPDATE mall_order_deliveries SET deliveryFeeTotal = ?, feeTotal = ? WHERE orderNo = ?",
           {money(amounts.deliveryFeeTotal), money(amounts.feeTotal), std::to_string(orderNo)});
    return amounts;
}

nlohmann::json MallOrderAmounts::orderData(Database& db, std::int64_t orderNo) {
    // An inner join: an order without a delivery row returns null, just like an unknown number.
    const auto order = db.queryOne(
        "SELECT o.*, d.addressId, d.superDate, d.deliveryData, d.deliveryTime FROM mall_orders o "
        "JOIN mall_order_deliveries d ON d.orderNo = CAST(o.orderNo AS TEXT) WHERE o.orderNo = ?",
        {orderNo});
    if (!order.is_object())
        return nullptr;
    const MallOrderAmounts amounts = of(db, orderNo);
    nlohmann::json lines = db.query(kMallOrderLineColumns, {orderNo});
    nlohmann::json address = nlohmann::json::object();
    // The address book is read only when addressId is a number. Otherwise the address object holds
    // just the three delivery fields set below.
    if (order["addressId"].is_number()) {
        const auto found = db.queryOne(
            "SELECT CAST(id AS TEXT) AS addressNo, realName, telephone, cellphone, province, provinceName, "
            "city, "
            "cityName, district, districtName, address, zipcode FROM mall_addresses WHERE id = ?",
            {order["addressId"].get<std::int64_t>()});
        if (found.is_object())
            address = found;
    }
    address["deliveryTime"] = order["deliveryTime"];
    address["deliveryData"] = order["deliveryData"];
    address["superDate"] = order["superDate"];
    // For delivery "1" the reply's deliveryAddress comes from the address book row (empty if
    // none). Otherwise it comes from the order's own deliveryAddress text.
    const bool delivered = order["deliveryId"] == "1";
    bool fresh = false;
    // The order is fresh when any line's commodity has isFresh "1".
    for (const auto& line : lines)
        fresh = fresh || line["isFresh"] == "1";
    // The seller fields come from the first line; an order without lines gives empty strings
    // through `value`.
    const nlohmann::json first = lines.empty() ? nlohmann::json::object() : lines[0];
    // disccountAmount adds the coupon and promotion values without the clamp used in `of`, so it
    // can exceed priceTotal while feeTotal stays at the delivery fee. The same lines array goes
    // out twice, under orderItems and productList.
    nlohmann::json data = {
        {"orderNo", orderNo},
        {"createTime", order["createTime"]},
        {"orderStateName", mallOrderStateName(order["state"].get<std::string>())},
        {"paymentType", order["channelId"]},
        {"priceTotal", money(amounts.priceTotal)},
        {"deliveryFeeTotal", money(amounts.deliveryFeeTotal)},
        {"couponsFee", money(amounts.couponsFee)},
        {"disccountAmount", money(amounts.couponsFee + amounts.privilegePrice)},
        {"feeTotal", money(amounts.feeTotal)},
        {"productNum", amounts.productNum},
        {"sellerNo", first.value("shopId", "")},
        {"sellerName", first.value("shopName", "")},
        {"shopName", first.value("shopName", "")},
        {"xnSettingId", first.value("xnSettingId", "")},
        {"buyerMessage", order["buyerMessage"]},
        {"cancelReason", order["cancelReason"]},
        {"deliveryType", order["deliveryId"]},
        {"deliveryAddress",
         delivered ? address.value("address", "") : order["deliveryAddress"].get<std::string>()},
        {"isFresh", fresh ? "1" : "0"},
        {"couponsNo", order["couponsNo"]},
        {"orderAddress", address},
        {"orderInvoice",
         {{"useInvoice", order["useInvoice"]},
          {"invoiceType", order["invoiceType"]},
          {"invoiceTitleType", order["invoiceTitleType"]},
          {"invoiceTitle", order["invoiceTitle"]},
          {"detail", order["invoiceDetail"]}}},
        {"orderItems", lines},
        {"productList", lines},
    };
    // The promotion block is added only when the order names an activity whose row is found.
    if (!order["activityNo"].get<std::string>().empty()) {
        auto activity = db.queryOne(
            "SELECT activityNo, activityName, activityTypeName, privilegePrice, picUrl FROM mall_activities "
            "WHERE activityNo = ?",
            {order["activityNo"].get<std::string>()});
        if (activity.is_object())
            data["activitySupperOrderVo"] = activity;
    }
    return data;
}

}  // namespace vomo::tools
