/*
 * Checks how objectWithKeyValues fills MerchantListItemModel, which carries both floor rows
 * (title, product list, shop id, column data) and promotion rows (type, words, type name, name);
 * the fields a row does not carry stay unset or null.
 */
#include "app/Shop/MerchantListItemModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::MerchantListItemModel;

TEST(MerchantListItemModelTest, FloorAndPromotionRowsFillTheirFields) {
    const json goods = json::array({{{"productId", "p1"}, {"price", 3.5}}, {{"productId", "p2"}}});
    const auto floor = objectWithKeyValues<MerchantListItemModel>(
        {{"floorTitle", "时令水果"}, {"productList", goods}, {"shopId", 7}, {"colData", json::array({1})}});
    EXPECT_EQ(floor.floorTitle, "时令水果");
    EXPECT_EQ(floor.productList, goods);
    // The number 7 for shopId is read as the string "7".
    EXPECT_EQ(floor.shopId, "7");
    EXPECT_EQ(floor.colData, json::array({1}));
    EXPECT_FALSE(floor.type.has_value());

    const auto promotion = objectWithKeyValues<MerchantListItemModel>(
        {{"type", "2"}, {"words", "每人限购2件"}, {"typeName", "限购"}, {"name", "n"}});
    // The string "2" is read into the integer type, the reverse of shopId's conversion.
    EXPECT_EQ(promotion.type, 2);
    EXPECT_EQ(promotion.words, "每人限购2件");
    EXPECT_EQ(promotion.typeName, "限购");
    EXPECT_EQ(promotion.name, "n");
    EXPECT_TRUE(promotion.productList.is_null());
}

// floorTitle is optional, so a missing key gives no value while an empty string gives the value
// "".
TEST(MerchantListItemModelTest, AbsentAndEmptyTitlesStayApart) {
    const auto untitled = objectWithKeyValues<MerchantListItemModel>({{"productList", json::array()}});
    EXPECT_FALSE(untitled.floorTitle.has_value());
    EXPECT_EQ(untitled.productList, json::array());

    const auto empty = objectWithKeyValues<MerchantListItemModel>({{"floorTitle", ""}});
    ASSERT_TRUE(empty.floorTitle.has_value());
    EXPECT_EQ(*empty.floorTitle, "");
}

}  // namespace
