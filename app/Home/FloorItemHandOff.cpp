#include "app/Home/FloorItemHandOff.h"

#include <array>
#include <string_view>

#include "app/Common/HasText.h"
#include "app/Models/FloorCellData.h"

namespace vomo {

namespace {

enum class HandOffCondition { None, ChannelOpen, HasWebAddress };

struct HandOffRow {
    std::string_view word;
    FloorItemHandOff::Target target;
    HandOffCondition condition;
    std::string_view homeSegue;
    /// Empty: the life-service channel does not open it.
    std::string_view lifeServiceSegue;
};

using T = FloorItemHandOff::Target;
using C = HandOffCondition;

// In the order the words are compared; the first match decides.
constexpr std::array<HandOffRow, 9> kHandOffRows = {{
    {"promotionPage", T::Promotion, C::None, "pushToIndexActivtyVC", "pushToIndexActivtyVC"},
    {"channelPage", T::Channel, C::ChannelOpen, "pushToLifeServiceVC", "pushToIndexChannelVC"},
    {"productDetail", T::GoodsDetail, C::None, "pushtogoodsdetailfromsellerhome",
     "pushtogoodsdetailfromsellerhome"},
    {"web", T::Web, C::HasWebAddress, "pushtoWeb", "pushtoWeb"},
    {"secKillPage", T::FlashSale, C::None, "pushtoSeckillVC", ""},
    {"nearbySearch", T::NearbySearch, C::None, "pushtosellergoodslist", ""},
    {"productCategoryCollect", T::CategoryCollection, C::None, "", ""},
    {"nearbyCouponPage", T::NearbyCoupons, C::None, "pushtonearbycouponsvc", ""},
    {"nearbyLimitBuy", T::NearbyLimitBuy, C::None, "pushtoNearbyLimitBuy", ""},
}};

}  // namespace

std::optional<FloorItemHandOff::Route> FloorItemHandOff::routeFor(const FloorCellData& item, Source source) {
    const std::string to = item.to.value_or(std::string());
    for (const auto& row : kHandOffRows) {
        if (row.word != to) {
            continue;
        }
        if (source == Source::LifeService && row.lifeServiceSegue.empty()) {
            return std::nullopt;
        }
        if ((row.condition == C::ChannelOpen && item.state == "2") ||
            (row.condition == C::HasWebAddress && !hasText(item.webUrl))) {
            return std::nullopt;
        }
        return Route{row.target, std::string(source == Source::Home ? row.homeSegue : row.lifeServiceSegue)};
    }
    return std::nullopt;
}

}  // namespace vomo
