/*
 * Checks routeFor, which turns an item's "to" word, state and webUrl into a segue, for two
 * sources: the home page and the life-service channel. The table shows the channel opens only
 * promotionPage, channelPage, productDetail and web, under the same conditions as the home page.
 * The home page also opens further words. When nothing opens, routeFor returns an empty optional.
 */
#include "app/Home/FloorItemHandOff.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Models/FloorCellData.h"

namespace {

using vomo::FloorCellData;
using vomo::FloorItemHandOff;
using Source = FloorItemHandOff::Source;
using Target = FloorItemHandOff::Target;

TEST(FloorItemHandOffTest, TheLifeServiceChannelOpensItsFourWordsWithTheHomePagesConditions) {
    struct Case {
        const char* to;
        std::optional<std::string> state;
        std::optional<std::string> webUrl;
        const char* home;         // segue from the home page; null: nothing opens
        const char* lifeService;  // segue from the life-service channel; null: nothing opens
    };
    // channelPage opens with state "1" or with no state, but not with "2". web needs a non-empty
    // webUrl. Words must match exactly, so "ChannelPage" and an empty word open nothing.
    // productCategoryCollect from home gives an empty segue name.
    const Case cases[] = {
        {"promotionPage", std::nullopt, std::nullopt, "pushToIndexActivtyVC", "pushToIndexActivtyVC"},
        {"promotionPage", "2", std::nullopt, "pushToIndexActivtyVC", "pushToIndexActivtyVC"},
        {"channelPage", "1", std::nullopt, "pushToLifeServiceVC", "pushToIndexChannelVC"},
        {"channelPage", std::nullopt, std::nullopt, "pushToLifeServiceVC", "pushToIndexChannelVC"},
        {"channelPage", "2", std::nullopt, nullptr, nullptr},
        {"productDetail", "2", std::nullopt, "pushtogoodsdetailfromsellerhome",
         "pushtogoodsdetailfromsellerhome"},
        {"web", std::nullopt, "http://127.0.0.1/wap/helpcenter.html", "pushtoWeb", "pushtoWeb"},
        {"web", std::nullopt, "", nullptr, nullptr},
        {"web", std::nullopt, std::nullopt, nullptr, nullptr},
        {"secKillPage", std::nullopt, std::nullopt, "pushtoSeckillVC", nullptr},
        {"nearbySearch", std::nullopt, std::nullopt, "pushtosellergoodslist", nullptr},
        {"productCategoryCollect", std::nullopt, std::nullopt, "", nullptr},
        {"nearbyCouponPage", std::nullopt, std::nullopt, "pushtonearbycouponsvc", nullptr},
        {"nearbyLimitBuy", std::nullopt, std::nullopt, "pushtoNearbyLimitBuy", nullptr},
        {"ChannelPage", std::nullopt, std::nullopt, nullptr, nullptr},
        {"", std::nullopt, std::nullopt, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The trace shows "-" when the case has no state.
        SCOPED_TRACE(std::string(c.to) + " state " + c.state.value_or("-"));
        FloorCellData item;
        item.to = c.to;
        item.state = c.state;
        item.webUrl = c.webUrl;
        // Every item is routed once from each source, against that source's expected segue.
        for (const auto& [source, expected] :
             {std::pair{Source::Home, c.home}, {Source::LifeService, c.lifeService}}) {
            const auto route = FloorItemHandOff::routeFor(item, source);
            ASSERT_EQ(route.has_value(), expected != nullptr);
            if (route) {
                EXPECT_EQ(route->segue, expected);
            }
        }
    }
    // An item with no "to" word at all gets no route.
    FloorCellData none;
    EXPECT_FALSE(FloorItemHandOff::routeFor(none, Source::LifeService)) << "an item without a word";
    none.to = "productCategoryCollect";
    EXPECT_EQ(FloorItemHandOff::routeFor(none, Source::Home)->target, Target::CategoryCollection)
        << "the home page pushes the collection itself";
}

}  // namespace
