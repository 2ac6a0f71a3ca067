/*
 * Checks that ShopListModel stores numeric shop fields as their texts, keeps the product list as
 * raw JSON, ignores unknown keys and leaves absent fields unset.
 */
#include "app/Models/ShopListModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;

TEST(ShopListModelTest, NumbersBecomeTheirTextAndGoodsStayRaw) {
    const json shop = {{"shopId", 31},
                       {"shopName", "青禾超市"},
                       {"distance", 420.5},
                       {"latitude", 20.04},
                       {"longitude", "110.3"},
                       {"extra", "ignored"},
                       {"productList", json::array({{{"productId", "P1"}, {"price", "2.5"}}})}};
    // 31 becomes "31" and 420.5 becomes "420.5", while the longitude text "110.3" is kept as
    // given.
    const auto model = platform::foundation::objectWithKeyValues<vomo::ShopListModel>(shop);
    EXPECT_EQ(model.shopId, "31");
    EXPECT_EQ(model.distance, "420.5");
    EXPECT_EQ(model.latitude, "20.04");
    EXPECT_EQ(model.longitude, "110.3");
    EXPECT_EQ(model.productList, shop["productList"]);

    // Without "productList" the list is null JSON, and a missing shopId stays absent.
    const auto bare = platform::foundation::objectWithKeyValues<vomo::ShopListModel>(json{{"shopName", "x"}});
    EXPECT_TRUE(bare.productList.is_null());
    EXPECT_FALSE(bare.shopId.has_value());
}

}  // namespace
