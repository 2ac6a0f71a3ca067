#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vomo::tools {

/// The money rules of the sample shop, in one place and free of the database so that a table of cases
/// covers them: what goods add up to, the shop's full reduction, the delivery fee and its waiver, a coupon's
/// conditions and value, the least order amount, and whether a quantity can be bought.
class Pricing {
  public:
    /// The rules of one shop.
    struct Shop {
        std::string outletId;
        bool lifeService = false;
        double minOrder = 0;       // least goods amount for delivery
        double sendPrice = 0;      // goods amount from which delivery is free; 0 always free
        double deliveryPrice = 0;  // the fee below it
        double reduceOver = 0;     // full reduction: from this goods amount ...
        double reduceBy = 0;       // ... this much off
    };

    /// One order or cart line at the price it is bought at.
    struct Line {
        std::string productId;
        std::string catNo;  // its category and the category above it, for coupon scopes
        std::string parentCatNo;
        std::int64_t quantity = 0;
        double unitPrice = 0;
    };

    struct Coupon {
        std::string couponNo;
        double faceValue = 0;
        double useCondition = 0;             // least amount of the goods in its scope
        std::string outletId;                // empty: every shop, or the shops of `outletIds`
        std::vector<std::string> outletIds;  // the several shops a coupon names; empty: none named
        std::string catNo;                   // empty: every category
        std::int64_t startsAt = 0, endsAt = 0;
        bool used = false;
    };

    enum class Delivery { ShopDelivers, PickUp };

    struct Amounts {
        double priceTotal = 0;           // goods
        double reduction = 0;            // the shop's full reduction
        double couponValue = 0;          // the coupon's discount
        double deliveryFeeTotal = 0;     // delivery fee before its waiver
        double deliveryFeeDiscount = 0;  // the waived part
        double feeTotal = 0;             // what the shopper pays
        /// "1" when the order cannot be committed (below the least order amount), else "0".
        std::string settleState = "0";
        /// What the confirmation tells the shopper: the missing amount, or how far free delivery is.
        std::string tipInfo;

        double deliveryFee() const { return deliveryFeeTotal - deliveryFeeDiscount; }
        double discountTotal() const { return reduction + couponValue; }
    };

    /// Amounts of lines at a shop; `coupon` must have passed `couponProblem`.
    static Amounts amounts(const Shop& shop, const std::vector<Line>& lines, Delivery delivery,
                           const Coupon* coupon);

    /// Why the coupon cannot be used on these lines now; nullopt when it can.
    static std::optional<std::string> couponProblem(const Coupon& coupon, const Shop& shop,
                                                    const std::vector<Line>& lines, std::int64_t now);
    /// The amount of the lines in the coupon's scope.
    static double inScope(const Coupon& coupon, const std::vector<Line>& lines);

    /// A refusal of a quantity: "-6" and its message when the stock does not hold it, "-7" when the
    /// member would pass the offer's limit (`perMember` 0: none) with what was bought before.
    struct Refusal {
        std::string code;
        std::string msg;
    };
    static std::optional<Refusal> quantityProblem(const std::string& name, bool onShelf, std::int64_t stock,
                                                  std::int64_t perMember, std::int64_t boughtBefore,
                                                  std::int64_t wanted);

    /// Money is kept in whole fen on the way, so sums never drift: 0.1 + 0.2 is 0.30.
    static double round(double yuan);
    static std::string text(double yuan);
};

}  // namespace vomo::tools
