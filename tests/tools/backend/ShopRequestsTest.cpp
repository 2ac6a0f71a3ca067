/*
 * Exercises the shop-facing requests against the back end's data. These cover the city shop search
 * and its order, the shop home sent as a form post, a shop's floors, promotions and category tree,
 * the goods search within a shop, the goods detail in its various sale states, and the shop open
 * check. The expected counts, names, numbers and prices are fixed literals, so they hold only for
 * the data the back end serves in these tests.
 */
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using ShopRequestsTest = BackendTest;

TEST_F(ShopRequestsTest, ShopsOfACityComeNearestFirstWithTheirOpeningTimes) {
    auto shopsOf = [&](const char* city, const char* lat, const char* lng) {
        // Only the city name goes through appEscape; the coordinates are sent as plain text. A
        // pageSize of 1000 takes every shop of the city in one page.
        return getJsonp(page("dezi/panoinfo/searchOutlets", {{"cityName", appEscape(city)},
                                                             {"latitude", lat},
                                                             {"longitude", lng},
                                                             {"pageNo", "1"},
                                                             {"pageSize", "1000"}}))["obj"];
    };
    const auto shops = shopsOf("海口市", "20.025300", "110.330100");
    // Seen from this point in 海口市, the nearest of the nine shops is 1002. It has two opening
    // periods, the first starting at 08:30, and it carries no isLifeService key at all.
    ASSERT_EQ(shops.size(), 9u);
    EXPECT_EQ(shops[0]["outletId"], "1002");
    EXPECT_EQ(shops[0]["sendPrice"], 39);
    EXPECT_EQ(shops[0]["businessTimesArr"].size(), 2u);
    EXPECT_EQ(shops[0]["businessTimes"]["timeStart"], "08:30");
    EXPECT_FALSE(shops[0].contains("isLifeService"));
    // Distances may repeat but must never decrease down the list.
    for (std::size_t i = 1; i < shops.size(); ++i)
        EXPECT_LE(shops[i - 1]["distance"], shops[i]["distance"]);

    // A search in another city lists that city's single shop only.
    const auto sanya = shopsOf("三亚市", "18.2242", "109.5282");
    ASSERT_EQ(sanya.size(), 1u);
    EXPECT_EQ(sanya[0]["outletName"], "青禾便利店(大东海店)");
}

TEST_F(ShopRequestsTest, ShopHomeIsAFormPostWithHoursTagsBannersAndTabs) {
    auto home = [&](const char* outletId) {
        // The shop home takes its fields, callback included, in a form body posted to the deziMall
        // address, not in a data query.
        return postJsonp("/deziMall/outlet/index/shopHome.ihtml",
                         {{"outletId", outletId}, {"callback", "0"}});
    };
    auto fruit = home("1002");
    ASSERT_EQ(fruit["code"], "0");
    const auto& info = fruit["obj"]["outletInfo"];
    EXPECT_EQ(info["outletName"], "鲜果园(龙华店)");
    EXPECT_EQ(info["businessTimes"].size(), 2u) << "the shop home reads the periods as a list";
    EXPECT_FALSE(info["salesVolumeOfMonth"].get<std::string>().empty());
    // Tags come in this order, each with a type and its words: type 0 carries the free-delivery
    // threshold and type 3 the amount off.
    EXPECT_EQ(info["promotionTags"], (nlohmann::json{{{"type", 0}, {"words", "满39.00元免配送费"}},
                                                     {{"type", 3}, {"words", "满50.00元减5.00元"}}}));
    EXPECT_EQ(
        fruit["obj"]["showGroup"],
        (nlohmann::json{{{"groupName", "首页"}}, {{"groupName", "全部商品"}}, {{"groupName", "活动"}}}));
    EXPECT_EQ(fruit["obj"]["banners"].size(), 2u);

    auto market = home("1004")["obj"];
    std::vector<int> types;
    for (const auto& tag : market["outletInfo"]["promotionTags"])
        types.push_back(tag["type"]);
    // Tag types are compared as an ordered list: 1004 has 0, 2 and 3, while 1001 further down has
    // 0 and 2 only.
    EXPECT_EQ(types, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(market["outletInfo"]["businessTimes"].size(), 1u);
    EXPECT_EQ(market["banners"].size(), 3u);
    // What the shop's information page shows besides: the address, the channels and the licence picture.
    EXPECT_EQ(market["outletInfo"]["fullAddress"], "海南省海口市龙华区金贸西路12号");
    EXPECT_EQ(market["outletInfo"]["telephone"], "0898-66001004");
    EXPECT_EQ(market["outletInfo"]["xnSettingId"], "kf_1004_1");
    EXPECT_EQ(market["outletInfo"]["businessLicenseUrl"], "licence/1004.png");
    std::vector<int> storeTypes;
    const auto store = home("1001");
    for (const auto& tag : store["obj"]["outletInfo"]["promotionTags"])
        storeTypes.push_back(tag["type"]);
    EXPECT_EQ(storeTypes, (std::vector<int>{0, 2}));
    EXPECT_EQ(home("1006")["obj"]["outletInfo"]["xnSettingId"], "") << "the pharmacy takes calls only";

    // Shop 1009 answers with its own code, 20001, and a message, while the unknown 4242 gets the
    // general "-1"; the two outcomes stay distinct.
    auto unset = home("1009");
    EXPECT_EQ(unset["code"], "20001");
    EXPECT_FALSE(unset["msg"].get<std::string>().empty());
    EXPECT_EQ(home("4242")["code"], "-1");
}

TEST_F(ShopRequestsTest, ShopFloorsPromotionsAndCategoriesComeFromItsGoods) {
    // With a page size of 3, shop 1004 fills the page and reports hasNext 1. Its first floor lists
    // 10 goods because a floor also gathers the goods of its sub-categories.
    auto floors = getJsonp(page("/deziMall/outlet/index/shopHomeFloor",
                                {{"outletId", "1004"}, {"pageNo", "1"}, {"pageSize", "3"}}));
    ASSERT_EQ(floors["code"], "0");
    ASSERT_EQ(floors["obj"]["rows"].size(), 3u);
    EXPECT_EQ(floors["obj"]["rows"][0]["floorTitle"], "粮油调味");
    EXPECT_EQ(floors["obj"]["rows"][0]["productList"].size(), 10u) << "with the goods of its sub-categories";
    EXPECT_EQ(floors["obj"]["hasNext"], 1);
    // The convenience store has more floors than the shop home asks for at once.
    auto store = getJsonp(page("/deziMall/outlet/index/shopHomeFloor",
                               {{"outletId", "1001"}, {"pageNo", "2"}, {"pageSize", "10"}}))["obj"];
    // Page 2 at ten floors per page holds a single floor for 1001 and reports hasNext 0, so the
    // shop has eleven floors in all.
    ASSERT_EQ(store["rows"].size(), 1u);
    EXPECT_EQ(store["rows"][0]["floorTitle"], "雨具");
    EXPECT_EQ(store["hasNext"], 0);

    auto promotions =
        getJsonp(page("deziMall/outlet/index/shopActivityProductList",
                      {{"shopId", "1004"}, {"pageNo", "1"}, {"pageSize", "10"}}))["obj"]["rows"];
    // Promotions come in type order 1, 2, 3: the flash sale with its time window, the purchase
    // limit with five goods, and the amount off with at least seven.
    ASSERT_EQ(promotions.size(), 3u);
    EXPECT_EQ(promotions[0]["type"], 1);
    EXPECT_EQ(promotions[0]["words"], "限时秒杀 10:00-14:00");
    EXPECT_EQ(promotions[1]["type"], 2);
    EXPECT_EQ(promotions[1]["typeName"], "限购");
    EXPECT_EQ(promotions[1]["productList"].size(), 5u);
    EXPECT_EQ(promotions[2]["type"], 3);
    EXPECT_EQ(promotions[2]["words"], "满100.00元减10.00元");
    EXPECT_GE(promotions[2]["productList"].size(), 7u);

    auto tree = getJsonp(page("panocommodity/category/getallcategorytree", {{"outletId", "1002"}}))["obj"];
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0]["oprtCatName"], "时令水果");
    // Each child carries its own number and its parent's, so C10020101 and C10020102 both point to
    // C100201.
    EXPECT_EQ(
        tree[0]["childs"],
        (nlohmann::json{{{"oprtCatName", "热带水果"}, {"oprtCatNo", "C10020101"}, {"oprtCatPno", "C100201"}},
                        {{"oprtCatName", "柑橘类"}, {"oprtCatNo", "C10020102"}, {"oprtCatPno", "C100201"}}}));
    // A category without sub-categories has an empty childs array rather than no key.
    EXPECT_EQ(tree[1]["childs"], nlohmann::json::array());
}

TEST_F(ShopRequestsTest, ShopGoodsSearchFiltersSortsAndPagesInBothPlaces) {
    struct Case {
        const char* what;
        nlohmann::json data;
        std::vector<std::string> names;
    };
    // The extra fields are merged into the base search with update, which adds new keys and
    // overwrites ones already present. The base is shop 1001, page 1, ten per page.
    auto search = [](nlohmann::json extra) {
        nlohmann::json d = {{"outletId", "1001"}, {"pageNo", "1"}, {"recsPerPage", "10"}};
        d.update(extra);
        return d;
    };
    const std::vector<Case> cases = {
        {"a category with its sub-categories, by the price paid now",
         search({{"catNo", "C100101"}, {"queryWord", ""}, {"sortFieldName", "price"}, {"sortType", "asc"}}),
         {"冰红茶 500ml", "橙汁 1.5L", "椰子汁 1L", "矿泉水 550ml*12", "椰子水 330ml*6", "苏打水 410ml*6",
          "纯生啤酒 500ml*6", "椰子啤酒 330ml*6"}},
        {"a sub-category by sales",
         search(
             {{"catNo", "C10010102"}, {"queryWord", ""}, {"sortFieldName", "saleNum"}, {"sortType", "desc"}}),
         {"矿泉水 550ml*12", "苏打水 410ml*6"}},
        {"escaped keyword",
         search({{"queryWord", appEscape("椰子")}, {"sortFieldName", "default"}, {"sortType", "desc"}}),
         {"椰子汁 1L", "椰子水 330ml*6", "椰子啤酒 330ml*6", "椰子糖 200g", "椰子脆片 70g"}},
        {"keyword with a blank",
         search({{"queryWord", appEscape("汁 1L")}, {"sortFieldName", "default"}, {"sortType", "desc"}}),
         {"椰子汁 1L"}},
        {"goods off the shelf are not listed", search({{"queryWord", appEscape("蚊香")}}), {}},
    };
    for (const auto& c : cases) {
        auto reply = getJsonp(page("mall/panocommodity/searchShopProduct", c.data));
        ASSERT_EQ(reply["code"], "0") << c.what;
        std::vector<std::string> names;
        for (const auto& goods : reply["obj"]["rows"])
            names.push_back(goods["commoName"]);
        EXPECT_EQ(names, c.names) << c.what;
        // pageFinder repeats the very same rows that obj holds.
        EXPECT_EQ(reply["obj"]["pageFinder"]["rows"], reply["obj"]["rows"]) << c.what;
    }

    // All of shop 1004's goods, ten per page: page 1 is full with hasNext 1, and page 5 reports
    // hasNext 0.
    auto all = search({{"queryWord", ""}, {"sortFieldName", "default"}, {"sortType", "desc"}});
    all["outletId"] = "1004";
    auto paged = getJsonp(page("mall/panocommodity/searchShopProduct", all))["obj"];
    EXPECT_EQ(paged["rows"].size(), 10u);
    EXPECT_EQ(paged["pageFinder"]["hasNext"], 1);
    all["pageNo"] = "5";
    paged = getJsonp(page("mall/panocommodity/searchShopProduct", all))["obj"];
    EXPECT_EQ(paged["pageFinder"]["hasNext"], 0);
}

TEST_F(ShopRequestsTest, GoodsDetailCarriesEveryLookOfTheGoodsDetailPage) {
    auto detail = [&](const char* number) {
        auto reply = getJsonp(page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", number}}));
        EXPECT_EQ(reply["code"], "0") << number;
        return reply["obj"];
    };
    auto plain = detail("SKU100101");
    EXPECT_EQ(plain["commodity"]["commoName"], "椰子汁 1L");
    EXPECT_EQ(plain["commodity"]["images"].size(), 3u);
    EXPECT_NE(plain["commodity"]["description"].get<std::string>().find("<html>"), std::string::npos);
    EXPECT_FALSE(plain["commodity"].contains("tag"));
    EXPECT_EQ(plain["outletInfo"]["xnSettingId"], "kf_1001_1");
    // Cart totals appear only when a session exists, and none is opened here.
    EXPECT_FALSE(plain.contains("priceTotalApp")) << "no cart figures without a session";
    // A product number resolves to its SKU, so the detail request accepts either number.
    EXPECT_EQ(detail("P100101")["commodity"]["commoSkuNo"], "SKU100101") << "any of its numbers";

    auto flash = detail("SKU100201")["commodity"];
    EXPECT_EQ(flash["tag"]["type"], "1");
    // During its flash sale the goods shows the sale price, 9.9, with 19.9 as the market price.
    EXPECT_EQ(flash["price"], 9.9);
    EXPECT_EQ(flash["marketPrice"], 19.9);
    EXPECT_EQ(flash["secKillInfo"],
              (nlohmann::json{
                  {"secKillState", "1"}, {"timeRemain", "12600000"}, {"timeRemainName", "距本场结束"}}));
    EXPECT_EQ(flash["explanation"]["infoList"].size(), 2u);

    auto upcoming = detail("SKU100203")["commodity"];
    EXPECT_EQ(upcoming["secKillInfo"]["secKillState"], "2");
    // State "2" is an upcoming sale, and such goods keep their own price of 8.0.
    EXPECT_EQ(upcoming["price"], 8.0) << "its own price until its sale starts";

    auto limited = detail("SKU100102")["commodity"];
    EXPECT_EQ(limited["tag"], (nlohmann::json{{"type", "2"}, {"typeName", "限购"}}));
    EXPECT_EQ(limited["explanation"]["infoList"], nlohmann::json{"每人限购2件"});
    EXPECT_EQ(limited["price"], 15.0);

    auto soldOut = detail("SKU100104")["commodity"];
    // Stock "0" turns into buy state "3" with its sold-out name, while goods taken off the shelf
    // show state "1".
    EXPECT_EQ(soldOut["stock"], "0");
    EXPECT_EQ(soldOut["showBuyState"], "3");
    EXPECT_EQ(soldOut["showBuyStateName"], "已抢光");
    EXPECT_EQ(detail("SKU100119")["commodity"]["showBuyState"], "1") << "taken off the shelf";

    auto bare = detail("SKU100118")["commodity"];
    // Goods without pictures give an empty images array and a default picture path under goods/,
    // and their description is null rather than absent.
    EXPECT_EQ(bare["images"], nlohmann::json::array());
    EXPECT_EQ(bare["defaultPic"], "goods/100118.png");
    EXPECT_TRUE(bare["description"].is_null());

    auto service = detail("SKU100301");
    // A life-service shop's goods carry isLifeService on the shop along with the service length,
    // hours, area and content, while SKU100601's shop has an empty xnSettingId.
    EXPECT_EQ(service["outletInfo"]["isLifeService"], true);
    EXPECT_EQ(service["commodity"]["serviceLength"], "2小时");
    EXPECT_EQ(service["commodity"]["serviceTimeText"], "08:00-18:00");
    EXPECT_EQ(service["commodity"]["serviceArea"], "海口市龙华区、美兰区、秀英区");
    EXPECT_EQ(service["commodity"]["serviceContent"], "两名保洁员上门服务");
    EXPECT_EQ(detail("SKU100601")["outletInfo"]["xnSettingId"], "");

    EXPECT_EQ(getJsonp(page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", "nope"}}))["code"],
              "-1");
}

TEST_F(ShopRequestsTest, OpenCheckTellsOpenShopsFromMissingOnes) {
    // The open check answers "0" for an existing shop and "-1" for the unknown shop 77.
    EXPECT_EQ(postJsonp("/dezi/outlet/coupons/checkOutletClose.ihtml",
                        {{"outletId", "1001"}, {"callback", "0"}})["code"],
              "0");
    EXPECT_EQ(postJsonp("/dezi/outlet/coupons/checkOutletClose.ihtml",
                        {{"outletId", "77"}, {"callback", "0"}})["code"],
              "-1");
}

}  // namespace
}  // namespace vomo::test
