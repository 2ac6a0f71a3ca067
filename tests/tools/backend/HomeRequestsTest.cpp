#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using HomeRequestsTest = BackendTest;

// A point in the served city, near the first shop, and one far from every shop.
const nlohmann::json kServed = {{"latitude", "20.030000"}, {"longitude", "110.340000"}};
const nlohmann::json kUnserved = {{"latitude", "0.000000"}, {"longitude", "0.000000"}};

TEST_F(HomeRequestsTest, FloorsOfAServedPointComeInObjData) {
    auto reply = getJsonp(page("dezi/app/index_page/getPageDataV2", kServed));
    ASSERT_EQ(reply["code"], "0");
    const auto& floors = reply["obj"]["data"];
    ASSERT_TRUE(floors.is_array());
    std::vector<std::string> styles;
    for (const auto& floor : floors)
        styles.push_back(floor["floorStyle"]);
    EXPECT_EQ(styles, (std::vector<std::string>{"banner", "channel", "promotion", "nearbyCoupon"}));
    const auto& item = floors[2]["floorCellData"][0];
    EXPECT_EQ(item["to"], "productDetail");
    EXPECT_EQ(item["params"]["productId"], "SKU100101");
    EXPECT_EQ(item["imgUrl"].get<std::string>().find("http"), std::string::npos)
        << "pictures are relative paths";
}

TEST_F(HomeRequestsTest, APointNoShopServesGetsTheNotServedCode) {
    auto reply = getJsonp(page("dezi/app/index_page/getPageDataV2", kUnserved));
    EXPECT_EQ(reply["code"], "10001");
    EXPECT_FALSE(reply.contains("obj"));
}

TEST_F(HomeRequestsTest, RecommendationsArePagedGoodsTilesOfServingShops) {
    auto data = kServed;
    data["pageNo"] = "1";
    data["pageSize"] = "4";
    auto first = getJsonp(page("dezi/app/index_page/getIndexPagePromotionData", data));
    ASSERT_EQ(first["code"], "0");
    EXPECT_EQ(first["obj"]["data"].size(), 4u);
    EXPECT_EQ(first["obj"]["hasNext"], 1);
    EXPECT_EQ(first["obj"]["data"][0]["price"], "12.50");
    EXPECT_EQ(first["obj"]["data"][0]["to"], "productDetail");

    data["pageNo"] = "2";
    auto second = getJsonp(page("dezi/app/index_page/getIndexPagePromotionData", data));
    EXPECT_EQ(second["obj"]["hasNext"], 0);
    EXPECT_EQ(first["obj"]["total"], 4u + second["obj"]["data"].size());
}

TEST_F(HomeRequestsTest, NearbySearchReadsTheTwiceEscapedKeywordAndSorts) {
    auto data = kServed;
    data.update({{"pageNo", "1"},
                 {"pageSize", "10"},
                 {"keyword", appEscape("椰子")},
                 {"sortFieldName", "price"},
                 {"sortType", "asc"}});
    auto reply = getJsonp(page("dezi/app/index_page/getBannerSearchData", data));
    ASSERT_EQ(reply["code"], "0");
    const auto& products = reply["obj"]["productList"];
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0]["productName"], "椰子糖 200g");
    EXPECT_EQ(products[1]["productName"], "椰子汁 1L");
    EXPECT_EQ(products[0]["price"], "9.90");
    EXPECT_EQ(reply["obj"]["hasNext"], 0);
}

}  // namespace
}  // namespace vomo::test
