#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/backend/GoodsOffers.h"
#include "tools/backend/Pricing.h"

namespace vomo::tools {

class Database;

/// The database side of buying: the member's cart at one shop priced now, the draft order of the
/// confirmation, the coupons it can take, and the commit that turns the draft into an order in one
/// transaction. The money rules themselves are `Pricing`'s.
class Checkout {
  public:
    struct CartLine {
        nlohmann::json goods;  // the goods record, as the cart reply carries it
        Pricing::Line line;    // at what it costs now
        GoodsOffers::Offer offer;
        std::string name;
        std::int64_t stock = 0;
        bool checked = false;
        /// "0" can be bought, "1" taken off the shelf, "5" over its purchase limit, "6" sold out.
        std::string buyState = "0";
        bool buyable() const { return buyState == "0"; }
    };

    static std::optional<Pricing::Shop> shopRules(Database& db, const std::string& outletId);
    /// The member's cart lines at the shop, in the order they were added.
    static std::vector<CartLine> cart(Database& db, std::int64_t memberId, const std::string& outletId);
    /// The checked lines that can be bought.
    static std::vector<Pricing::Line> toBuy(const std::vector<CartLine>& cart);

    /// A coupon the member holds; nullopt when the member holds no such coupon.
    static std::optional<Pricing::Coupon> memberCoupon(Database& db, std::int64_t memberId,
                                                       const std::string& couponNo);
    /// The member's coupons that these lines can take now, as coupon-list rows.
    static nlohmann::json usableCoupons(Database& db, std::int64_t memberId, const Pricing::Shop& shop,
                                        const std::vector<Pricing::Line>& lines, std::int64_t now);

    /// Makes the member's draft order of the shop's checked cart goods (replacing an earlier draft) and
    /// gives its number; empty, with `problem` set, when there is nothing to buy.
    static std::string confirm(Database& db, std::int64_t memberId, const std::string& outletId,
                               std::string& problem);
    /// The lines of an order as stored.
    static std::vector<Pricing::Line> orderLines(Database& db, const std::string& orderNo);
    /// The amounts of a draft as it stands (its lines, delivery type and coupon).
    static Pricing::Amounts draftAmounts(Database& db, const nlohmann::json& order);

    /// What the shopper committed with.
    struct Commit {
        std::string outletId, couponNo, addressNo, contactName, cellphone, address, buyerMessage,
            serviceTimeText;
        int paymentType = 4;   // 2 cash on delivery, 4 online
        int deliveryType = 0;  // 0 the shop delivers, 1 pick-up
    };
    /// Commits the member's draft in one transaction: stock, limits, prices, coupon and address are checked
    /// again and stock is taken, the coupon marked used and the goods leave the cart, or nothing changes.
    /// Committing a confirmation that was committed already answers the same order. Gives the order number,
    /// or the refusal.
    static std::variant<std::string, Pricing::Refusal> commit(Database& db, std::int64_t memberId,
                                                              const Commit& request);
};

}  // namespace vomo::tools
