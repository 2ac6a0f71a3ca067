#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vomo::tools {

class Database;

/// What a goods costs right now and why: the flash sale it is in (running, or the next one it will be in),
/// or its limited-purchase window, else its own price. One place for the price every reply shows, the cart
/// adds up and a commit charges.
class GoodsOffers {
  public:
    enum class Kind { None, Flash, Limit };

    struct Offer {
        Kind kind = Kind::None;
        double price = 0;            // what one piece costs now
        std::int64_t perMember = 0;  // most pieces one member may buy under the offer; 0 no limit
        std::string key;             // what order lines bought under it carry: "flash:S10-20260520", "limit"
        std::int64_t windowStart = 0, windowEnd = 0;  // the offer's time (purchases counted within it)
        /// Flash sale: "1" running, "2" upcoming today (the price is still the goods' own), "" none.
        std::string secKillState;
        std::int64_t timeRemainMs = 0;  // to the running sale's end, or to the upcoming one's start
        std::string timeRemainName;
        std::vector<std::string> infoList;  // one or two lines for the goods detail
    };

    static Offer of(Database& db, const std::string& commoSkuNo, double ownPrice, std::int64_t now);

    /// Pieces the member has bought under the offer: in committed orders that were not cancelled.
    static std::int64_t boughtUnder(Database& db, std::int64_t memberId, const std::string& productId,
                                    const Offer& offer);
};

}  // namespace vomo::tools
