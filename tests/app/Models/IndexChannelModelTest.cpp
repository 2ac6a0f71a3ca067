/*
 * Checks mapping of channel shop rows (IndexChannelChildModel) and of the shop page reply that
 * wraps them (IndexChannelModel). salesVolumeOfMonth becomes an integer and isLifeService a bool
 * whatever form they arrive in, and they default to 0 and false when missing. The other row fields
 * are kept as text. The page keeps its data list as raw JSON rows rather than mapped records.
 */
#include "app/Models/IndexChannelChildModel.h"
#include "app/Models/IndexChannelModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::IndexChannelChildModel;
using vomo::IndexChannelModel;

TEST(IndexChannelChildModelTest, MonthlySalesAndLifeServiceFlagFromEveryForm) {
    struct Case {
        const char* name;
        json shop;
        std::int64_t sales;
        bool lifeService;
    };
    // "12" and 12 both give 12, and true and 1 both give true. The text "0" gives false, and a
    // missing key gives the defaults.
    const Case cases[] = {
        {"sales as text", {{"salesVolumeOfMonth", "12"}, {"isLifeService", true}}, 12, true},
        {"sales as number", {{"salesVolumeOfMonth", 12}, {"isLifeService", 1}}, 12, true},
        {"both missing", json::object(), 0, false},
        {"flag as text", {{"isLifeService", "0"}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = objectWithKeyValues<IndexChannelChildModel>(c.shop);
        EXPECT_EQ(m.salesVolumeOfMonth, c.sales);
        EXPECT_EQ(m.isLifeService, c.lifeService);
    }
}

TEST(IndexChannelChildModelTest, ShopRowKeysAsTheReplyNamesThem) {
    // Numbers such as shopId 1003, distance 850 and latitude 20.03 are stored as their text.
    // outletName fills nothing, and longitude, missing here, stays unset.
    const json shop = {{"shopId", 1003},          {"shopName", "青禾家政服务中心"},
                       {"imgUrl", "/img/s.png"},  {"distance", 850},
                       {"productQuantity", "15"}, {"lifeChannelTitle", "家政"},
                       {"latitude", 20.03},       {"outletName", "not a key of the record"}};
    const auto m = objectWithKeyValues<IndexChannelChildModel>(shop);
    EXPECT_EQ(m.shopId, "1003");
    EXPECT_EQ(m.shopName, "青禾家政服务中心");
    EXPECT_EQ(m.imgUrl, "/img/s.png");
    EXPECT_EQ(m.distance, "850");
    EXPECT_EQ(m.productQuantity, "15");
    EXPECT_EQ(m.lifeChannelTitle, "家政");
    EXPECT_EQ(m.latitude, "20.03");
    EXPECT_FALSE(m.longitude.has_value());
}

TEST(IndexChannelModelTest, ShopPageReplyKeepsItsListAndHeader) {
    // total and hasNext arrive as numbers and are kept as text. data stays a raw array, an unknown
    // key is dropped, and title stays unset.
    const json reply = {{"channelTitle", "家政保洁"},
                        {"bannerImgUrl", "/img/b.png"},
                        {"total", 3},
                        {"hasNext", 0},
                        {"data", json::array({{{"shopId", "1003"}}})},
                        {"unknown", "x"}};
    const auto m = objectWithKeyValues<IndexChannelModel>(reply);
    EXPECT_EQ(m.channelTitle, "家政保洁");
    EXPECT_EQ(m.bannerImgUrl, "/img/b.png");
    EXPECT_EQ(m.total, "3");
    EXPECT_EQ(m.hasNext, "0");
    ASSERT_TRUE(m.data.is_array());
    EXPECT_EQ(m.data.size(), 1u);
    EXPECT_FALSE(m.title.has_value());

    // With no data key the field is JSON null, not an empty array, so a caller cannot assume it is
    // an array.
    const auto empty = objectWithKeyValues<IndexChannelModel>(json::object());
    EXPECT_TRUE(empty.data.is_null());
    EXPECT_FALSE(empty.total.has_value());
}

}  // namespace
