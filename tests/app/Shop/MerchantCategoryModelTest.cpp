/*
 * Checks that objectWithKeyValues fills MerchantCategoryModel from a JSON object. The number 10
 * for oprtCatNo arrives as the string "10", and childs is kept as the raw JSON given, unknown keys
 * included. A model built by hand, like the all-categories entry, leaves oprtCatPno without a
 * value and childs null.
 */
#include "app/Shop/MerchantCategoryModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::MerchantCategoryModel;

TEST(MerchantCategoryModelTest, FillsAllFourFieldsAndKeepsTheChildrenAsGiven) {
    const json childs = json::array({{{"oprtCatName", "热带水果"}, {"oprtCatNo", "101"}, {"extra", true}},
                                     {{"oprtCatName", "进口水果"}, {"oprtCatNo", "102"}}});
    const auto category = objectWithKeyValues<MerchantCategoryModel>(
        {{"oprtCatName", "水果"}, {"oprtCatNo", 10}, {"oprtCatPno", "0"}, {"childs", childs}});
    EXPECT_EQ(category.oprtCatName, "水果");
    EXPECT_EQ(category.oprtCatNo, "10");
    EXPECT_EQ(category.oprtCatPno, "0");
    EXPECT_EQ(category.childs, childs);
}

TEST(MerchantCategoryModelTest, MadeInCodeForAllCategories) {
    MerchantCategoryModel all;
    all.oprtCatName = "全部分类";
    all.oprtCatNo = "";
    EXPECT_EQ(all.oprtCatNo, "");
    EXPECT_FALSE(all.oprtCatPno.has_value());
    EXPECT_TRUE(all.childs.is_null());
}

}  // namespace
