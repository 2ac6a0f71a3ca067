/*
 * Tests mapping a banner from JSON: a numeric adverId becomes the string "5", the nested
 * outletAdverDo object becomes a pointed-to model with its fields, and when that key is missing
 * the pointer stays null.
 */
#include "app/Shop/BannerAdverModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;

TEST(BannerAdverModelTest, NestedAdvertisementIsMapped) {
    const auto banner = objectWithKeyValues<vomo::BannerAdverModel>(
        {{"adverId", 5}, {"outletAdverDo", {{"adverCont", "周末特惠"}, {"adverPic", "/img/b1.png"}}}});
    EXPECT_EQ(banner.adverId, "5");
    ASSERT_NE(banner.outletAdverDo, nullptr);
    EXPECT_EQ(banner.outletAdverDo->adverCont, "周末特惠");
    EXPECT_EQ(banner.outletAdverDo->adverPic, "/img/b1.png");

    const auto bare = objectWithKeyValues<vomo::BannerAdverModel>({{"adverId", ""}});
    EXPECT_EQ(bare.adverId, "");
    EXPECT_EQ(bare.outletAdverDo, nullptr);
}

}  // namespace
