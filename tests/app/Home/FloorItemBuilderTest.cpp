/*
 * Checks how FloorItemBuilder turns raw JSON floor items into FloorCellData according to floor
 * style. A relative picture path gets the image base from VOMO_IMAGE_BASE_URL, and promotion ids
 * are taken from params for several styles. Flash-sale fields come from the nested secKill object,
 * but only on the s004 and secKill styles. buildItems links goods to their floor only when given
 * one. The fixture sets the variable before each test and removes it afterwards.
 */
#include "app/Home/FloorItemBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Home/IndexFloorModel.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using vomo::FloorItemBuilder;
using Text = std::optional<std::string>;

constexpr const char* kCdn = "http://cdn.test/o2o_img/";

class FloorItemBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("VOMO_IMAGE_BASE_URL", kCdn, 1); }
    void TearDown() override { unsetenv("VOMO_IMAGE_BASE_URL"); }
};

// Expectations left out default to nullopt, meaning the field must be absent.
struct ItemCase {
    const char* name;
    const char* style;
    json raw;
    Text imgUrl = std::nullopt;
    Text promotionId = std::nullopt;
    Text secKillState = std::nullopt;
    Text timeRemain = std::nullopt;
    Text timeRemainName = std::nullopt;
};

TEST_F(FloorItemBuilderTest, BuildsItemsByTheirFloorStyle) {
    const json flash = {{"secKillState", "1"}, {"timeRemain", "3725000"}, {"timeRemainName", "距结束"}};
    // Only paths without http or https get the base, and an empty path stays empty. A numeric
    // params promotionId of 88 becomes the string "88". Without params, a reply's own promotionId
    // is cleared. nearbyCoupon keeps its own promotionId of 3, ignores params and secKill, and
    // only gets the path rule.
    const ItemCase cases[] = {
        {"relative path gets the CDN base",
         "banner",
         {{"imgUrl", "home/a.jpg"}},
         "http://cdn.test/o2o_img/home/a.jpg"},
        {"http address unchanged", "banner", {{"imgUrl", "http://x.test/a.jpg"}}, "http://x.test/a.jpg"},
        {"https address unchanged", "channel", {{"imgUrl", "https://x.test/a.jpg"}}, "https://x.test/a.jpg"},
        {"missing picture stays missing", "promotion", {{"title", "t"}}, std::nullopt},
        {"empty picture stays empty", "promotion", {{"imgUrl", ""}}, ""},
        {"promotion id from params",
         "promotion",
         {{"imgUrl", "p.jpg"}, {"params", {{"promotionId", "77"}}}},
         "http://cdn.test/o2o_img/p.jpg",
         "77"},
        {"a reply promotionId is overwritten by params",
         "banner",
         {{"promotionId", "1"}, {"params", {{"promotionId", 88}}}},
         std::nullopt,
         "88"},
        {"a reply promotionId is cleared without params",
         "channel",
         {{"promotionId", "1"}},
         std::nullopt,
         std::nullopt},
        {"recommendations take the promotion id too",
         "recommend",
         {{"params", {{"promotionId", "5"}}}},
         std::nullopt,
         "5"},
        {"child channels take the promotion id too",
         "childChannel",
         {{"params", {{"promotionId", "6"}}}},
         std::nullopt,
         "6"},
        {"flash-sale fields from the raw s004 item",
         "s004",
         {{"secKill", flash}, {"params", {{"promotionId", "9"}}}},
         std::nullopt,
         std::nullopt,
         "1",
         "3725000",
         "距结束"},
        {"flash-sale fields from the raw secKill item",
         "secKill",
         {{"secKill", {{"timeRemain", 1500}}}},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "1500"},
        {"no flash-sale record, null fields", "s004", {{"title", "t"}}},
        {"flash-sale fields only for flash-sale floors", "promotion", {{"secKill", flash}}},
        {"nearby coupons get the path rule only",
         "nearbyCoupon",
         {{"imgUrl", "c.png"}, {"promotionId", "3"}, {"params", {{"promotionId", "4"}}}, {"secKill", flash}},
         "http://cdn.test/o2o_img/c.png",
         "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // buildItem must return an item for every case, even one with no picture or id.
        const auto item = FloorItemBuilder::buildItem(c.raw, c.style);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->imgUrl, c.imgUrl);
        EXPECT_EQ(item->promotionId, c.promotionId);
        EXPECT_EQ(item->secKillState, c.secKillState);
        EXPECT_EQ(item->timeRemain, c.timeRemain);
        EXPECT_EQ(item->timeRemainName, c.timeRemainName);
        // buildItem by itself never links an item to a floor.
        EXPECT_EQ(item->indexFloorModel, nullptr);
    }
}

TEST_F(FloorItemBuilderTest, FlashSaleFieldsComeFromTheRawItemOverTheMapping) {
    // A mapped "timeRemain" at the item's top level is not the flash sale's.
    const json raw = {{"timeRemain", "1"}, {"secKill", {{"timeRemain", "2000"}}}};
    // For s004 the nested secKill value 2000 wins over the top-level "1", and the raw secKill
    // object is kept as is.
    const auto item = FloorItemBuilder::buildItem(raw, "s004");
    EXPECT_EQ(item->timeRemain, "2000");
    EXPECT_EQ(item->secKill, raw["secKill"]);
}

TEST_F(FloorItemBuilderTest, PromotionGoodsPointToTheirFloor) {
    const json floorReply = {
        {"floorStyle", "promotion"},
        {"floorTitle", "今日特惠"},
        {"to", "promotionPage"},
        {"params", {{"promotionId", "12"}}},
        {"floorCellData", json::array({{{"title", "a"}}, "not an item", {{"title", "b"}}})},
        {"bannerData", json::array({{{"imgUrl", "b.jpg"}}})}};
    // The floor reply is mapped by key-value mapping, and params is kept as JSON.
    auto floor = platform::foundation::sharedObjectWithKeyValues<vomo::IndexFloorModel>(floorReply);
    EXPECT_EQ(floor->floorTitle, "今日特惠");
    EXPECT_EQ(floor->params, floorReply["params"]);

    // Of the three entries, the string "not an item" is skipped, leaving two goods; passing the
    // floor links each of them to it.
    const auto goods = FloorItemBuilder::buildItems(floor->floorCellData, "promotion", floor);
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0]->title, "a");
    EXPECT_EQ(goods[1]->title, "b");
    for (const auto& item : goods) {
        EXPECT_EQ(item->indexFloorModel, floor);
    }
    // Without a floor argument the banner item stays unlinked, and null JSON yields no items.
    const auto pictures = FloorItemBuilder::buildItems(floor->bannerData, "promotion");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->indexFloorModel, nullptr);
    EXPECT_TRUE(FloorItemBuilder::buildItems(json(), "banner").empty());
}

}  // namespace
