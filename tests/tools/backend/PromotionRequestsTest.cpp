#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using PromotionRequestsTest = BackendTest;

nlohmann::json near(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json d = {{"latitude", "20.030000"}, {"longitude", "110.340000"}};
    d.update(extra);
    return d;
}

TEST_F(PromotionRequestsTest, PromotionPageListsDiscountedGoodsByShop) {
    auto reply = getJsonp(page("dezi/app/index_page/toPreferentialPromotionPage",
                               near({{"promotionId", "PR01"}, {"pageNo", "1"}, {"pageSize", "10"}})));
    ASSERT_EQ(reply["code"], "0");
    EXPECT_EQ(reply["obj"]["promotionTitle"], "本周特惠");
    const auto& shops = reply["obj"]["shopList"];
    ASSERT_EQ(shops.size(), 3u);
    EXPECT_EQ(shops[0]["shopId"], "1001");
    EXPECT_EQ(shops[0]["productList"][0]["price"], "12.50");
    EXPECT_EQ(reply["obj"]["productNum"], 7);

    auto unknown = getJsonp(page("dezi/app/index_page/toPreferentialPromotionPage",
                                 near({{"promotionId", "PR99"}, {"pageNo", "1"}, {"pageSize", "10"}})));
    EXPECT_EQ(unknown["code"], "-1");
}

TEST_F(PromotionRequestsTest, LifeServiceChannelShowsItsShopsAndFloors) {
    auto shops = getJsonp(page("dezi/app/index_page/toChannelOutletPage",
                               near({{"channelId", "CH01"}, {"pageNo", "1"}, {"pageSize", "10"}})));
    ASSERT_EQ(shops["code"], "0");
    ASSERT_EQ(shops["obj"]["data"].size(), 1u);
    EXPECT_EQ(shops["obj"]["data"][0]["outletId"], "1003");
    EXPECT_EQ(shops["obj"]["hasNext"], 0);

    auto floors = getJsonp(page("dezi/app/index_page/getChannelFloorPage", near({{"channelId", "CH01"}})));
    ASSERT_EQ(floors["code"], "0");
    EXPECT_EQ(floors["obj"]["config"]["title"], "生活服务");
    ASSERT_EQ(floors["obj"]["data"].size(), 2u);
    EXPECT_EQ(floors["obj"]["data"][1]["floorStyle"], "childChannel");
    EXPECT_EQ(floors["obj"]["data"][1]["floorCellData"][0]["params"]["productId"], "SKU100301");

    EXPECT_EQ(
        getJsonp(page("dezi/app/index_page/getChannelFloorPage", near({{"channelId", "nope"}})))["code"],
        "-1");
}

TEST_F(PromotionRequestsTest, LimitedPurchaseGoodsAreListedAndTheLimitHolds) {
    auto nearby = getJsonp(page("dezi/app/index_page/toPurchaseLimitCommodityPage",
                                near({{"pageNo", "1"}, {"pageSize", "10"}})));
    ASSERT_EQ(nearby["code"], "0");
    EXPECT_EQ(nearby["obj"]["shopNum"], 2);
    EXPECT_EQ(nearby["obj"]["productNum"], 2);
    EXPECT_EQ(nearby["obj"]["rows"][0]["productList"][0]["limitBuyNum"], "2");

    auto shop = getJsonp(page("dezi/app/index_page/toPurchaseLimitOutletPage",
                              {{"shopId", "1001"}, {"pageNo", "1"}, {"pageSize", "10"}}));
    ASSERT_EQ(shop["obj"]["rows"].size(), 1u);
    EXPECT_EQ(shop["obj"]["rows"][0]["productId"], "P100102");

    login();
    auto add = [&](const std::string& num) {
        return getJsonp(page("dezi/cart2/addprotocart",
                             {{"proNo", "P100102"}, {"picUrl", ""}, {"num", num}, {"sellType", "2"}}));
    };
    EXPECT_EQ(add("2")["code"], "0");
    auto over = add("1");
    EXPECT_EQ(over["code"], "-7");
    EXPECT_FALSE(over["msg"].get<std::string>().empty());
}

TEST_F(PromotionRequestsTest, FlashSaleSaysThereIsNone) {
    auto reply = getJsonp(
        page("dezi/app/index_page/secKill", near({{"pageNo", "1"}, {"pageSize", "10"}, {"timeId", ""}})));
    EXPECT_EQ(reply["code"], "1");
}

TEST_F(PromotionRequestsTest, CategoryCollectionShowsOneCategoryAtATime) {
    auto first =
        getJsonp(page("/dezi/app/index_page/toCommodityCateSetPage", {{"productCategoryCollectNo", "PC01"},
                                                                      {"currentCategoryNo", ""},
                                                                      {"latitude", "20.030000"},
                                                                      {"longitude", "110.340000"}}));
    ASSERT_EQ(first["code"], "0");
    EXPECT_EQ(first["obj"]["productCategoryCollectTitle"], "精选分类");
    ASSERT_EQ(first["obj"]["categoryList"].size(), 4u);
    ASSERT_EQ(first["obj"]["shopProductList"].size(), 1u);
    EXPECT_EQ(first["obj"]["shopProductList"][0]["productList"].size(), 2u);

    auto fruit =
        getJsonp(page("/dezi/app/index_page/toCommodityCateSetPage", {{"productCategoryCollectNo", "PC01"},
                                                                      {"currentCategoryNo", "C1002A"},
                                                                      {"latitude", "20.030000"},
                                                                      {"longitude", "110.340000"}}));
    ASSERT_EQ(fruit["obj"]["shopProductList"].size(), 1u);
    EXPECT_EQ(fruit["obj"]["shopProductList"][0]["shopId"], "1002");
    EXPECT_EQ(fruit["obj"]["shopProductList"][0]["productList"][0]["productName"], "芒果 500g");
}

}  // namespace
}  // namespace vomo::test
