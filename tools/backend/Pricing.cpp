/*
 * Implements the money rules declared in Pricing on plain structs, with every amount passed
 * through round to whole fen: each line is rounded before it is summed and the sum rounded again.
 * amounts derives an order's figures and tips, while couponProblem and quantityProblem return the
 * first rule broken as text for the shopper.
 */
#include "tools/backend/Pricing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vomo::tools {

double Pricing::round(double yuan) {
    // Scales to fen, rounds to the nearest whole fen with halves away from zero, and scales back.
    return std::round(yuan * 100) / 100;
}

std::string Pricing::text(double yuan) {
    char buf[32];
    // Adding 0.0 turns a negative zero from round into a positive one, so a tiny negative amount
    // prints "0.00", not "-0.00".
    std::snprintf(buf, sizeof buf, "%.2f", round(yuan) + 0.0);
    return buf;
}

double Pricing::inScope(const Coupon& coupon, const std::vector<Line>& lines) {
    double sum = 0;
    for (const auto& line : lines) {
        // An empty coupon category covers every line; otherwise a line counts when its own
        // category or the one above it matches.
        if (coupon.catNo.empty() || line.catNo == coupon.catNo || line.parentCatNo == coupon.catNo)
            sum += round(line.unitPrice * static_cast<double>(line.quantity));
    }
    return round(sum);
}

Pricing::Amounts Pricing::amounts(const Shop& shop, const std::vector<Line>& lines, Delivery delivery,
                                  const Coupon* coupon) {
    Amounts a;
    for (const auto& line : lines)
        a.priceTotal += round(line.unitPrice * static_cast<double>(line.quantity));
    a.priceTotal = round(a.priceTotal);
    // The reduction applies once, not per multiple of reduceOver, and never exceeds the goods:
    // with reduceOver 50 and reduceBy 10, goods of 120 lose 10.
    if (shop.reduceBy > 0 && a.priceTotal >= shop.reduceOver)
        a.reduction = std::min(shop.reduceBy, a.priceTotal);
    if (coupon)
        a.couponValue = std::min(coupon->faceValue, round(a.priceTotal - a.reduction));
    // Life-service shops and pick-up orders get no delivery fee, no settle state "1" and no tip.
    if (!shop.lifeService && delivery == Delivery::ShopDelivers) {
        a.deliveryFeeTotal = shop.deliveryPrice;
        // Free delivery goes by the goods, before any discount.
        if (shop.sendPrice <= 0 || a.priceTotal >= shop.sendPrice)
            a.deliveryFeeDiscount = a.deliveryFeeTotal;
        // With minOrder 20, sendPrice 30 and deliveryPrice 5, goods of 25 pay a fee of 5 and the
        // tip names 5.00 more for free delivery; goods of 15 get settle state "1" and a tip naming
        // 5.00 still missing.
        if (a.priceTotal < shop.minOrder) {
            a.settleState = "1";
            a.tipInfo =
                "满" + text(shop.minOrder) + "元起送，还差" + text(shop.minOrder - a.priceTotal) + "元";
        } else if (a.deliveryFee() > 0) {
            a.tipInfo = "再买" + text(shop.sendPrice - a.priceTotal) + "元免配送费";
        }
    }
    // Never below zero, even when the discounts exceed the goods and the fee together.
    a.feeTotal = round(std::max(0.0, a.priceTotal - a.reduction - a.couponValue + a.deliveryFee()));
    return a;
}

std::optional<std::string> Pricing::couponProblem(const Coupon& coupon, const Shop& shop,
                                                  const std::vector<Line>& lines, std::int64_t now) {
    // The checks run in this order and only the first failure is returned.
    if (coupon.used)
        return "该优惠券已使用";
    if (now < coupon.startsAt)
        return "该优惠券尚未生效";
    // endsAt itself already counts as expired.
    if (now >= coupon.endsAt)
        return "该优惠券已过期";
    // A single outlet and a list can both be set; the shop must then pass both.
    if (!coupon.outletId.empty() && coupon.outletId != shop.outletId)
        return "该优惠券不能在本店使用";
    if (!coupon.outletIds.empty() &&
        std::find(coupon.outletIds.begin(), coupon.outletIds.end(), shop.outletId) == coupon.outletIds.end())
        return "该优惠券不能在本店使用";
    const double scope = inScope(coupon, lines);
    if (scope <= 0)
        return "订单中没有该优惠券可用的商品";
    if (scope < coupon.useCondition)
        return "未达到该优惠券的使用金额，还差" + text(coupon.useCondition - scope) + "元";
    return std::nullopt;
}

std::optional<Pricing::Refusal> Pricing::quantityProblem(const std::string& name, bool onShelf,
                                                         std::int64_t stock, std::int64_t perMember,
                                                         std::int64_t boughtBefore, std::int64_t wanted) {
    if (!onShelf)
        return Refusal{"-1", name + "已下架"};
    // Stock is checked before the member's limit, so an order too large for both reports "-6".
    if (wanted > stock)
        return Refusal{"-6",
                       stock > 0 ? name + "库存不足，仅剩" + std::to_string(stock) + "件" : name + "已售罄"};
    if (perMember > 0 && boughtBefore + wanted > perMember) {
        // With a limit of 3, 2 bought before and 2 wanted, the refusal is "-7" with 1 left; with
        // nothing bought before the message leaves out the remaining count.
        const auto left = std::max<std::int64_t>(0, perMember - boughtBefore);
        return Refusal{"-7", name + "每人限购" + std::to_string(perMember) + "件" +
                                 (boughtBefore > 0 ? "，您还可购买" + std::to_string(left) + "件" : "")};
    }
    return std::nullopt;
}

}  // namespace vomo::tools
