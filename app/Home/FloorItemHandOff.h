#pragma once

#include <optional>
#include <string>

namespace vomo {

class FloorCellData;

/// Where a tapped floor item leads, by its target word `to`: the one table of the home page and the
/// life-service channel. The life-service channel knows only the first four words, and its channel items
/// open the channel's shop list instead of another channel page. A word whose condition fails (a channel
/// not open yet, a web item without an address) leads nowhere.
class FloorItemHandOff {
  public:
    FloorItemHandOff() = delete;

    /// The page the tap comes from.
    enum class Source { Home, LifeService };
    /// What the item opens; the opener fills the destination from the item.
    enum class Target {
        Promotion,
        Channel,
        GoodsDetail,
        Web,
        FlashSale,
        NearbySearch,
        CategoryCollection,
        NearbyCoupons,
        NearbyLimitBuy,
    };
    struct Route {
        Target target;
        /// The segue that opens it; empty for the category collection, which the home page pushes itself.
        std::string segue;
    };

    static std::optional<Route> routeFor(const FloorCellData& item, Source source);
};

}  // namespace vomo
