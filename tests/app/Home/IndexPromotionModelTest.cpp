/*
 * Tests that objectWithKeyValues turns numeric JSON counts into the string fields of
 * IndexPromotionModel. It also checks that shopList is kept as the same JSON and that a title
 * absent from the JSON stays an empty optional.
 */
#include "app/Home/IndexPromotionModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;

TEST(IndexPromotionModelTest, CountsBecomeTextAndAMissingTitleStaysMissing) {
    const json obj = {{"total", 3},
                      {"productNum", 12},
                      {"hasNext", 0},
                      {"shopList", json::array({{{"shopId", "1"}}})},
                      {"promotionId", 7}};
    // The numbers 3, 12, 0 and 7 are expected back as "3", "12", "0" and "7".
    const auto model = platform::foundation::objectWithKeyValues<vomo::IndexPromotionModel>(obj);
    EXPECT_EQ(model.total, "3");
    EXPECT_EQ(model.productNum, "12");
    EXPECT_EQ(model.hasNext, "0");
    EXPECT_EQ(model.promotionId, "7");
    EXPECT_EQ(model.shopList, obj["shopList"]);
    EXPECT_FALSE(model.promotionTitle.has_value());
}

}  // namespace
