#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using ShopRequestsTest = BackendTest;

TEST_F(ShopRequestsTest, ShopsOfACityComeNearestFirstWithTheirOpeningTimes) {
    auto reply = getJsonp(page("dezi/panoinfo/searchOutlets", {{"cityName", appEscape("海口市")},
                                                               {"latitude", "20.025300"},
                                                               {"longitude", "110.330100"},
                                                               {"pageNo", "1"},
                                                               {"pageSize", "1000"}}));
    ASSERT_EQ(reply["code"], "0");
    const auto& shops = reply["obj"];
    ASSERT_EQ(shops.size(), 3u);
    EXPECT_EQ(shops[0]["outletId"], "1002");
    EXPECT_EQ(shops[0]["sendPrice"], 39);
    EXPECT_EQ(shops[0]["businessTimesArr"].size(), 2u);
    EXPECT_EQ(shops[0]["businessTimes"]["timeStart"], "08:30");
    EXPECT_FALSE(shops[0].contains("isLifeService"));
    EXPECT_EQ(shops[2]["isLifeService"], true);

    auto elsewhere = getJsonp(page("dezi/panoinfo/searchOutlets", {{"cityName", appEscape("三亚市")},
                                                                   {"latitude", "18.25"},
                                                                   {"longitude", "109.5"},
                                                                   {"pageNo", "1"},
                                                                   {"pageSize", "1000"}}));
    EXPECT_EQ(elsewhere["obj"], nlohmann::json::array());
}

TEST_F(ShopRequestsTest, ShopHomeIsAFormPostWithShopBannersAndTabs) {
    auto reply =
        postJsonp("/deziMall/outlet/index/shopHome.ihtml", {{"outletId", "1002"}, {"callback", "0"}});
    ASSERT_EQ(reply["code"], "0");
    const auto& info = reply["obj"]["outletInfo"];
    EXPECT_EQ(info["outletName"], "鲜果园(龙华店)");
    EXPECT_EQ(info["businessTimes"].size(), 2u) << "the shop home reads the periods as a list";
    EXPECT_EQ(info["promotionTags"][0]["words"], "鲜果园满50减10");
    EXPECT_EQ(reply["obj"]["showGroup"].size(), 3u);
    EXPECT_FALSE(reply["obj"]["banners"][0]["imgUrl"].get<std::string>().empty());

    EXPECT_EQ(postJsonp("/deziMall/outlet/index/shopHome.ihtml", {{"outletId", "4242"}})["code"], "-1");
}

TEST_F(ShopRequestsTest, ShopFloorsPromotionsAndCategoriesComeFromItsGoods) {
    auto floors = getJsonp(page("/deziMall/outlet/index/shopHomeFloor",
                                {{"outletId", "1001"}, {"pageNo", "1"}, {"pageSize", "10"}}));
    ASSERT_EQ(floors["code"], "0");
    ASSERT_EQ(floors["obj"]["rows"].size(), 2u);
    EXPECT_EQ(floors["obj"]["rows"][0]["floorTitle"], "饮料酒水");
    EXPECT_EQ(floors["obj"]["rows"][0]["productList"].size(), 2u);
    EXPECT_EQ(floors["obj"]["hasNext"], 0);

    auto promotions = getJsonp(page("deziMall/outlet/index/shopActivityProductList",
                                    {{"shopId", "1001"}, {"pageNo", "1"}, {"pageSize", "10"}}));
    ASSERT_EQ(promotions["obj"]["rows"].size(), 1u);
    EXPECT_EQ(promotions["obj"]["rows"][0]["productList"].size(), 2u);

    auto tree = getJsonp(page("panocommodity/category/getallcategorytree", {{"outletId", "1001"}}));
    ASSERT_EQ(tree["obj"].size(), 2u);
    EXPECT_EQ(tree["obj"][1]["oprtCatName"], "休闲零食");
    EXPECT_EQ(tree["obj"][1]["oprtCatNo"], "C1001B");
}

TEST_F(ShopRequestsTest, ShopGoodsSearchFiltersSortsAndPagesInBothPlaces) {
    struct Case {
        const char* what;
        nlohmann::json data;
        std::vector<std::string> names;
    };
    auto search = [](nlohmann::json extra) {
        nlohmann::json d = {{"outletId", "1001"}, {"pageNo", "1"}, {"recsPerPage", "10"}};
        d.update(extra);
        return d;
    };
    const std::vector<Case> cases = {
        {"all goods by price",
         search({{"queryWord", ""}, {"sortFieldName", "price"}, {"sortType", "asc"}}),
         {"海苔脆片", "椰子糖 200g", "椰子汁 1L", "矿泉水 550ml*12"}},
        {"one category by sales",
         search({{"catNo", "C1001A"}, {"queryWord", ""}, {"sortFieldName", "saleNum"}, {"sortType", "desc"}}),
         {"矿泉水 550ml*12", "椰子汁 1L"}},
        {"escaped keyword",
         search({{"queryWord", appEscape("椰子")}, {"sortFieldName", "default"}, {"sortType", "desc"}}),
         {"椰子汁 1L", "椰子糖 200g"}},
        {"keyword with a blank",
         search({{"queryWord", appEscape("汁 1L")}, {"sortFieldName", "default"}, {"sortType", "desc"}}),
         {"椰子汁 1L"}},
    };
    for (const auto& c : cases) {
        auto reply = getJsonp(page("mall/panocommodity/searchShopProduct", c.data));
        ASSERT_EQ(reply["code"], "0") << c.what;
        std::vector<std::string> names;
        for (const auto& goods : reply["obj"]["rows"])
            names.push_back(goods["commoName"]);
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(reply["obj"]["pageFinder"]["rows"], reply["obj"]["rows"]) << c.what;
    }

    auto paged = getJsonp(page(
        "mall/panocommodity/searchShopProduct",
        search(
            {{"recsPerPage", "3"}, {"queryWord", ""}, {"sortFieldName", "default"}, {"sortType", "desc"}})));
    EXPECT_EQ(paged["obj"]["rows"].size(), 3u);
    EXPECT_EQ(paged["obj"]["pageFinder"]["hasNext"], 1);
}

TEST_F(ShopRequestsTest, GoodsDetailCarriesTheGoodsItsPicturesAndItsShop) {
    auto reply = getJsonp(page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", "SKU100104"}}));
    ASSERT_EQ(reply["code"], "0");
    const auto& goods = reply["obj"]["commodity"];
    EXPECT_EQ(goods["commoName"], "海苔脆片");
    EXPECT_EQ(goods["stock"], "0");
    EXPECT_EQ(goods["showBuyState"], "0");
    EXPECT_EQ(goods["images"].size(), 2u);
    EXPECT_EQ(reply["obj"]["outletInfo"]["outletId"], "1001");
    EXPECT_FALSE(reply["obj"]["outletInfo"].contains("isLifeService"));
    EXPECT_FALSE(reply["obj"].contains("priceTotalApp")) << "no cart figures without a session";

    auto service = getJsonp(page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", "SKU100301"}}));
    EXPECT_TRUE(service["obj"]["outletInfo"].contains("isLifeService"));

    EXPECT_EQ(getJsonp(page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", "nope"}}))["code"],
              "-1");
}

TEST_F(ShopRequestsTest, OpenCheckTellsOpenShopsFromMissingOnes) {
    EXPECT_EQ(postJsonp("/dezi/outlet/coupons/checkOutletClose.ihtml",
                        {{"outletId", "1001"}, {"callback", "0"}})["code"],
              "0");
    EXPECT_EQ(postJsonp("/dezi/outlet/coupons/checkOutletClose.ihtml",
                        {{"outletId", "77"}, {"callback", "0"}})["code"],
              "-1");
}

}  // namespace
}  // namespace vomo::test
