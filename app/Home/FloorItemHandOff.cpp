/*
 * Decides where a tapped floor item leads by matching its `to` word against a fixed table. Each
 * row of the table names a target, an optional condition, and one segue for each source page. The
 * first matching row decides the result; a failed condition, an empty segue for the life-service
 * channel, or no match at all gives no route.
 */
#include "app/Home/FloorItemHandOff.h"

#include <array>
#include <string_view>

#include "app/Common/HasText.h"
#include "app/Models/FloorCellData.h"

namespace vomo {

namespace {

// ChannelOpen fails for an item whose state is "2", and HasWebAddress fails for an item without
// web address text.
enum class HandOffCondition { None, ChannelOpen, HasWebAddress };

struct HandOffRow {
    std::string_view word;
    FloorItemHandOff::Target target;
    HandOffCondition condition;
    std::string_view homeSegue;
    /// Empty: the life-service channel does not open it.
    std::string_view lifeServiceSegue;
};

// In the order the words are compared; the first match decides.
constexpr std::array<HandOffRow, 9> kHandOffRows = {{
    {"promotionPage", FloorItemHandOff::Target::Promotion, HandOffCondition::None, "pushToIndexActivtyVC",
     "pushToIndexActivtyVC"},
    {"channelPage", FloorItemHandOff::Target::Channel, HandOffCondition::ChannelOpen, "pushToLifeServiceVC",
     "pushToIndexChannelVC"},
    {"productDetail", FloorItemHandOff::Target::GoodsDetail, HandOffCondition::None,
     "pushtogoodsdetailfromsellerhome", "pushtogoodsdetailfromsellerhome"},
    {"web", FloorItemHandOff::Target::Web, HandOffCondition::HasWebAddress, "pushtoWeb", "pushtoWeb"},
    {"secKillPage", FloorItemHandOff::Target::FlashSale, HandOffCondition::None, "pushtoSeckillVC", ""},
    {"nearbySearch", FloorItemHandOff::Target::NearbySearch, HandOffCondition::None, "pushtosellergoodslist",
     ""},
    {"productCategoryCollect", FloorItemHandOff::Target::CategoryCollection, HandOffCondition::None, "", ""},
    {"nearbyCouponPage", FloorItemHandOff::Target::NearbyCoupons, HandOffCondition::None,
     "pushtonearbycouponsvc", ""},
    {"nearbyLimitBuy", FloorItemHandOff::Target::NearbyLimitBuy, HandOffCondition::None,
     "pushtoNearbyLimitBuy", ""},
}};

}  // namespace

// For example, "web" from the home page with a web address gives Web and "pushtoWeb", while
// "secKillPage" from the life-service channel gives nothing.
std::optional<FloorItemHandOff::Route> FloorItemHandOff::routeFor(const FloorCellData& item, Source source) {
    // A missing word becomes empty, which no row matches.
    const std::string to = item.to.value_or(std::string());
    for (const auto& row : kHandOffRows) {
        if (row.word != to) {
            continue;
        }
        // A row the life-service channel does not open ends the search with no route, since the
        // first match decides.
        if (source == Source::LifeService && row.lifeServiceSegue.empty()) {
            return std::nullopt;
        }
        if ((row.condition == HandOffCondition::ChannelOpen && item.state == "2") ||
            (row.condition == HandOffCondition::HasWebAddress && !hasText(item.webUrl))) {
            return std::nullopt;
        }
        // The category collection's segue is empty for both sources, so a home route to it has an
        // empty segue.
        return Route{row.target, std::string(source == Source::Home ? row.homeSegue : row.lifeServiceSegue)};
    }
    return std::nullopt;
}

}  // namespace vomo
