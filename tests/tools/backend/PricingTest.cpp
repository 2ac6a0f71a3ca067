/*
 * Checks `Pricing`'s calculations against tables of cases. The first table covers an order's
 * amounts, given a shop's least order amount, free-delivery amount, fee and full reduction, the
 * delivery kind and an optional coupon. The second covers why a coupon cannot be used at a given
 * second, if it cannot. The third covers the refusal code and message for a wanted quantity. Small
 * builders fill the shop, line and coupon records with fixed ids, so each case states only its
 * numbers.
 */
#include "tools/backend/Pricing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vomo::tools {
namespace {

using Delivery = Pricing::Delivery;

// `minOrder` is the least amount a delivered order may commit, `sendPrice` the goods amount from
// which the fee is waived (0 waives it always), and `fee` the delivery fee. `reduceBy` comes off
// once goods reach `reduceOver`, and `lifeService` marks a visiting service that charges no fee.
// The outlet is always "S1", which the coupon shop cases rely on.
Pricing::Shop shop(double minOrder, double sendPrice, double fee, double reduceOver = 0, double reduceBy = 0,
                   bool lifeService = false) {
    Pricing::Shop s;
    s.outletId = "S1";
    s.minOrder = minOrder;
    s.sendPrice = sendPrice;
    s.deliveryPrice = fee;
    s.reduceOver = reduceOver;
    s.reduceBy = reduceBy;
    s.lifeService = lifeService;
    return s;
}

Pricing::Line line(double price, std::int64_t quantity, const std::string& catNo = "C1",
                   const std::string& parent = "C0") {
    // Fields in order: product number, category, parent category, quantity, price. The product
    // number comes from the price in cents, so 12.5 gives "P1250".
    return {"P" + std::to_string(static_cast<int>(price * 100)), catNo, parent, quantity, price};
}

Pricing::Coupon coupon(double value, double condition, const std::string& outletId = "",
                       const std::string& catNo = "") {
    Pricing::Coupon c;
    c.couponNo = "CP";
    c.faceValue = value;
    c.useCondition = condition;
    c.outletId = outletId;
    c.catNo = catNo;
    // Every coupon runs from second 100 to 200. The cases show 100 is already valid and 200 is
    // already expired.
    c.startsAt = 100;
    c.endsAt = 200;
    return c;
}

TEST(PricingTest, AmountsOfAnOrder) {
    struct Case {
        const char* what;
        Pricing::Shop shop;
        std::vector<Pricing::Line> lines;
        Delivery delivery;
        std::optional<Pricing::Coupon> coupon;
        double priceTotal, reduction, couponValue, deliveryFeeTotal, deliveryFeeDiscount, feeTotal;
        const char* settleState;
        const char* tipInfo;
    };
    const auto shopDelivers = Delivery::ShopDelivers;
    // Worked cases: 9.9 below 29 pays the fee of 5 (14.9) and is told 19.10 more frees it. 12.5 ×
    // 2 + 4 = 29 reaches 29, so the fee is charged and discounted. Goods of 19.8 are 0.20 short of
    // 20, giving settle state "1". 41 − 4 − 3 + 8 = 42, and the tip asks for 8.00 more because 41,
    // not 34, is measured against 49. A coupon of 10 on goods of 3 counts as 3.
    const std::vector<Case> cases = {
        {"below free delivery pays the fee",
         shop(0, 29, 5),
         {line(9.9, 1)},
         shopDelivers,
         {},
         9.9,
         0,
         0,
         5,
         0,
         14.9,
         "0",
         "再买19.10元免配送费"},
        {"from free delivery on it is waived",
         shop(0, 29, 5),
         {line(12.5, 2), line(4, 1)},
         shopDelivers,
         {},
         29,
         0,
         0,
         5,
         5,
         29,
         "0",
         ""},
        {"pick-up pays no fee",
         shop(0, 29, 5),
         {line(9.9, 1)},
         Delivery::PickUp,
         {},
         9.9,
         0,
         0,
         0,
         0,
         9.9,
         "0",
         ""},
        {"a visit pays no fee",
         shop(0, 29, 5, 0, 0, true),
         {line(88, 1)},
         shopDelivers,
         {},
         88,
         0,
         0,
         0,
         0,
         88,
         "0",
         ""},
        {"no free-delivery amount: always free",
         shop(0, 0, 5),
         {line(1, 1)},
         shopDelivers,
         {},
         1,
         0,
         0,
         5,
         5,
         1,
         "0",
         ""},
        {"below the least order amount cannot be committed",
         shop(20, 39, 6),
         {line(9.9, 2)},
         shopDelivers,
         {},
         19.8,
         0,
         0,
         6,
         0,
         25.8,
         "1",
         "满20.00元起送，还差0.20元"},
        {"the least amount does not bind a pick-up",
         shop(20, 39, 6),
         {line(9.9, 2)},
         Delivery::PickUp,
         {},
         19.8,
         0,
         0,
         0,
         0,
         19.8,
         "0",
         ""},
        {"the full reduction from its amount",
         shop(0, 49, 8, 100, 10),
         {line(50, 2)},
         shopDelivers,
         {},
         100,
         10,
         0,
         8,
         8,
         90,
         "0",
         ""},
        {"no full reduction below it",
         shop(0, 49, 8, 100, 10),
         {line(99.99, 1)},
         shopDelivers,
         {},
         99.99,
         0,
         0,
         8,
         8,
         99.99,
         "0",
         ""},
        {"free delivery goes by the goods before discounts",
         shop(0, 29, 5),
         {line(30, 1)},
         shopDelivers,
         coupon(5, 20),
         30,
         0,
         5,
         5,
         5,
         25,
         "0",
         ""},
        {"reduction, coupon and fee together",
         shop(0, 49, 8, 40, 4),
         {line(20.5, 2)},
         shopDelivers,
         coupon(3, 15),
         41,
         4,
         3,
         8,
         0,
         42,
         "0",
         "再买8.00元免配送费"},
        {"a coupon worth more than the goods takes them to nothing, not below",
         shop(0, 0, 0),
         {line(3, 1)},
         Delivery::PickUp,
         coupon(10, 0),
         3,
         0,
         3,
         0,
         0,
         0,
         "0",
         ""},
        {"cents add up without drift",
         shop(0, 0, 0),
         {line(0.1, 1), line(0.2, 1)},
         Delivery::PickUp,
         {},
         0.3,
         0,
         0,
         0,
         0,
         0.3,
         "0",
         ""},
        {"large amounts keep their cents",
         shop(0, 0, 0),
         {line(131072.01, 1)},
         Delivery::PickUp,
         {},
         131072.01,
         0,
         0,
         0,
         0,
         131072.01,
         "0",
         ""},
    };
    for (const auto& c : cases) {
        // The coupon is passed by pointer, null when a case has none.
        const auto a = Pricing::amounts(c.shop, c.lines, c.delivery, c.coupon ? &*c.coupon : nullptr);
        // Amounts are compared to within a few units in the last place; the settle state and tip
        // are compared exactly.
        EXPECT_DOUBLE_EQ(a.priceTotal, c.priceTotal) << c.what;
        EXPECT_DOUBLE_EQ(a.reduction, c.reduction) << c.what;
        EXPECT_DOUBLE_EQ(a.couponValue, c.couponValue) << c.what;
        EXPECT_DOUBLE_EQ(a.deliveryFeeTotal, c.deliveryFeeTotal) << c.what;
        EXPECT_DOUBLE_EQ(a.deliveryFeeDiscount, c.deliveryFeeDiscount) << c.what;
        EXPECT_DOUBLE_EQ(a.feeTotal, c.feeTotal) << c.what;
        EXPECT_EQ(a.settleState, c.settleState) << c.what;
        EXPECT_EQ(a.tipInfo, c.tipInfo) << c.what;
    }
}

TEST(PricingTest, WhenACouponCanBeUsed) {
    struct Case {
        const char* what;
        Pricing::Coupon coupon;
        std::vector<Pricing::Line> lines;
        std::int64_t now;
        std::optional<std::string> problem;
    };
    auto used = coupon(3, 15);
    used.used = true;
    auto namingItsShop = coupon(3, 15);
    namingItsShop.outletIds = {"S0", "S1"};
    auto namingOthers = coupon(3, 15);
    namingOthers.outletIds = {"S0", "S2"};
    // Worked shortfalls: 100 − 29.7 leaves 70.30 to go. A coupon for category C1 counts only the
    // 20 of its C1 line, leaving 10.00 of 30. A coupon for C0 counts a line whose parent is C0.
    const std::vector<Case> cases = {
        {"any shop, its amount reached", coupon(5, 20), {line(20, 1)}, 150, std::nullopt},
        {"its own shop", coupon(3, 15, "S1"), {line(15, 1)}, 150, std::nullopt},
        {"another shop's", coupon(3, 15, "S2"), {line(15, 1)}, 150, "该优惠券不能在本店使用"},
        {"several shops, this one among them", namingItsShop, {line(15, 1)}, 150, std::nullopt},
        {"several shops, not this one", namingOthers, {line(15, 1)}, 150, "该优惠券不能在本店使用"},
        {"its amount not reached",
         coupon(15, 100),
         {line(29.7, 1)},
         150,
         "未达到该优惠券的使用金额，还差70.30元"},
        {"not valid yet", coupon(5, 0), {line(1, 1)}, 99, "该优惠券尚未生效"},
        {"valid from its first second", coupon(5, 0), {line(1, 1)}, 100, std::nullopt},
        {"expired at its end", coupon(5, 0), {line(1, 1)}, 200, "该优惠券已过期"},
        {"used", used, {line(20, 1)}, 150, "该优惠券已使用"},
        {"its category: goods of a sub-category count",
         coupon(4, 30, "", "C0"),
         {line(30, 1, "C1", "C0")},
         150,
         std::nullopt},
        {"its category: only those goods count",
         coupon(4, 30, "", "C1"),
         {line(20, 1, "C1"), line(20, 1, "C9", "C8")},
         150,
         "未达到该优惠券的使用金额，还差10.00元"},
        {"its category: none of it in the order",
         coupon(4, 0, "", "C5"),
         {line(20, 1)},
         150,
         "订单中没有该优惠券可用的商品"},
    };
    // Every case runs against shop "S1" with no limits; `std::nullopt` means the coupon can be
    // used.
    for (const auto& c : cases)
        EXPECT_EQ(Pricing::couponProblem(c.coupon, shop(0, 0, 0), c.lines, c.now), c.problem) << c.what;
}

TEST(PricingTest, WhenAQuantityCanBeBought) {
    struct Case {
        const char* what;
        bool onShelf;
        std::int64_t stock, perMember, bought, wanted;
        const char* code;
        const char* msg;
    };
    // "-6" is for stock, "-7" for the per-member limit and "-1" for off the shelf. With 1 bought
    // and a limit of 2, asking for 2 is refused, and the message says 1 more may be bought.
    const std::vector<Case> cases = {
        {"in stock, no limit", true, 5, 0, 0, 5, nullptr, nullptr},
        {"more than the stock", true, 5, 0, 0, 6, "-6", "X库存不足，仅剩5件"},
        {"sold out", true, 0, 0, 0, 1, "-6", "X已售罄"},
        {"up to the limit", true, 9, 2, 0, 2, nullptr, nullptr},
        {"over the limit", true, 9, 2, 0, 3, "-7", "X每人限购2件"},
        {"over the limit with what was bought", true, 9, 2, 1, 2, "-7", "X每人限购2件，您还可购买1件"},
        {"off the shelf", false, 9, 0, 0, 1, "-1", "X已下架"},
    };
    for (const auto& c : cases) {
        const auto refusal =
            Pricing::quantityProblem("X", c.onShelf, c.stock, c.perMember, c.bought, c.wanted);
        // A case without a code expects no refusal at all.
        if (!c.code) {
            EXPECT_FALSE(refusal) << c.what;
            continue;
        }
        // An assertion in a test body ends the whole test, so the remaining cases are not run
        // after a missing refusal.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->code, c.code) << c.what;
        EXPECT_EQ(refusal->msg, c.msg) << c.what;
    }
}

}  // namespace
}  // namespace vomo::tools
