/*
 * Drives the back end's home-page requests through BackendTest's page and getJsonp helpers and
 * checks the JSON they return. It covers the floors of getPageDataV2 at a served and an unserved
 * point, and the flash-sale countdown as pass moves the manual clock. It also covers the paged
 * recommendations of getIndexPagePromotionData and the sorted, paged search of
 * getBannerSearchData. Each check reads a fresh reply.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using HomeRequestsTest = BackendTest;

// A point in the served city, near the first shop, and one far from every shop.
const nlohmann::json kServed = {{"latitude", "20.030000"}, {"longitude", "110.340000"}};
const nlohmann::json kUnserved = {{"latitude", "0.000000"}, {"longitude", "0.000000"}};

// Returns the which-th floor, counting from 0, whose floorStyle is style. which is decremented
// only on matching floors, so floorOf(floors, "promotion", 1) skips the first promotion floor and
// returns the second.
nlohmann::json floorOf(const nlohmann::json& floors, const std::string& style, int which = 0) {
    for (const auto& floor : floors) {
        if (floor["floorStyle"] == style && which-- == 0)
            return floor;
    }
    // No such floor gives a JSON null, so a missing floor shows up as failed expectations in the
    // callers rather than as a throw.
    return nullptr;
}

TEST_F(HomeRequestsTest, FloorsOfAServedPointComeInObjDataWithEveryStyleTheHomePageDraws) {
    // kServed is sent as the request data; code "0" means success, and the ASSERT stops the test
    // there because everything below reads obj.
    auto reply = getJsonp(page("dezi/app/index_page/getPageDataV2", kServed));
    ASSERT_EQ(reply["code"], "0");
    const auto& floors = reply["obj"]["data"];
    std::vector<std::string> styles;
    for (const auto& floor : floors)
        styles.push_back(floor["floorStyle"]);
    // The order is checked as well as the set; promotion comes twice, which is why floorOf takes
    // an index.
    EXPECT_EQ(styles, (std::vector<std::string>{"banner", "channel", "promotion", "secKill", "s004",
                                                "promotion", "nearbyCoupon"}));

    const auto banner = floorOf(floors, "banner")["floorCellData"];
    ASSERT_EQ(banner.size(), 3u);
    EXPECT_EQ(banner[2]["to"], "web");
    // The link is built on the server's own base URL, so it holds whatever port the test server
    // got.
    EXPECT_EQ(banner[2]["webUrl"], server_->baseUrl() + "wap/helpcenter.html") << "a page the app can open";

    const auto channel = floorOf(floors, "channel")["floorCellData"];
    EXPECT_GE(channel.size(), 9u);
    std::vector<std::string> words, closed;
    for (const auto& item : channel) {
        words.push_back(item["to"]);
        // value() gives "" for an item with no state, so only items explicitly in state "2" are
        // collected.
        if (item.value("state", "") == "2")
            closed.push_back(item["title"]);
    }
    EXPECT_EQ(closed, std::vector<std::string>{"鲜花绿植"});
    // Each of these targets must appear on some channel item; order and extra targets are free.
    for (const char* word : {"promotionPage", "channelPage", "secKillPage", "nearbySearch",
                             "productCategoryCollect", "nearbyCouponPage", "nearbyLimitBuy"})
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;

    const auto promotion = floorOf(floors, "promotion");
    EXPECT_EQ(promotion["to"], "promotionPage");
    // The floor's own promotionId differs from the one its first banner links to.
    EXPECT_NE(promotion["params"]["promotionId"], promotion["bannerData"][0]["params"]["promotionId"]);
    const auto& goods = promotion["floorCellData"][0];
    EXPECT_EQ(goods["params"]["productId"], "SKU100101");
    EXPECT_EQ(goods["title"], "椰子汁 1L") << "goods items are filled from the goods";
    EXPECT_EQ(goods["price"], "12.50");
    EXPECT_EQ(goods["imgUrl"], "goods/100101.png") << "pictures are relative paths";
    const auto& mango = promotion["floorCellData"][1];
    EXPECT_EQ(mango["price"], "9.90") << "in the running flash sale";
    EXPECT_EQ(mango["tag"]["type"], "1");
}

TEST_F(HomeRequestsTest, TheFlashSaleBlockCountsDownToTheRunningSalesEndOnTheBackEndsClock) {
    // Fetches the whole page again on each call, so the countdown reflects the clock at that
    // moment.
    auto s004 = [&] {
        auto floors = getJsonp(page("dezi/app/index_page/getPageDataV2", kServed))["obj"]["data"];
        return floorOf(floors, "s004")["floorCellData"];
    };
    auto items = s004();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]["to"], "secKillPage");
    EXPECT_EQ(items[1]["to"], "productDetail");
    // 10:30 on the manual clock: the 10:00 sale ends at 14:00.
    EXPECT_EQ(items[0]["secKill"],
              (nlohmann::json{
                  {"secKillState", "1"}, {"timeRemain", "12600000"}, {"timeRemainName", "距本场结束"}}));
    // From 10:30 the clock moves to 11:32:05; the sale still ends at 14:00, leaving 12600 − 3725 =
    // 8875 s, sent as 8875000 ms.
    pass(3725);
    EXPECT_EQ(s004()[0]["secKill"]["timeRemain"], std::to_string((3 * 3600 + 1800 - 3725) * 1000));

    // Now at 14:32:05 the running sale ends at 20:00: 72000 − 52325 = 19675 s, so 19675000 ms.
    pass(3 * 3600);  // 14:32: the afternoon sale with other goods
    items = s004();
    EXPECT_EQ(items[0]["secKill"]["timeRemain"],
              std::to_string((20 * 3600 - (14 * 3600 + 32 * 60 + 5)) * 1000));
    // The second item now comes from the afternoon sale's goods.
    EXPECT_EQ(items[1]["params"]["productId"], "SKU100203");
}

TEST_F(HomeRequestsTest, APointNoShopServesGetsTheNotServedCode) {
    auto reply = getJsonp(page("dezi/app/index_page/getPageDataV2", kUnserved));
    // An unserved point gets code "10001" and no obj key at all.
    EXPECT_EQ(reply["code"], "10001");
    EXPECT_FALSE(reply.contains("obj"));
}

TEST_F(HomeRequestsTest, RecommendationsAreTwoPagesOfBestSellersThatCanBeBought) {
    // A copy of kServed with the paging fields added as strings.
    auto data = kServed;
    data["pageNo"] = "1";
    data["pageSize"] = "10";
    auto first = getJsonp(page("dezi/app/index_page/getIndexPagePromotionData", data));
    ASSERT_EQ(first["code"], "0");
    EXPECT_EQ(first["obj"]["data"].size(), 10u);
    // hasNext is a number here, not a string like code.
    EXPECT_EQ(first["obj"]["hasNext"], 1);
    EXPECT_EQ(first["obj"]["data"][0]["title"], "冰红茶 500ml");
    EXPECT_EQ(first["obj"]["data"][0]["price"], "3.50");
    EXPECT_EQ(first["obj"]["data"][0]["to"], "productDetail");

    data["pageNo"] = "2";
    auto second = getJsonp(page("dezi/app/index_page/getIndexPagePromotionData", data));
    // Ten on the first page and five on the second; hasNext 0 marks the last page.
    EXPECT_EQ(second["obj"]["data"].size(), 5u);
    EXPECT_EQ(second["obj"]["hasNext"], 0);
    for (const auto& item : first["obj"]["data"])
        EXPECT_NE(item["title"], "瓜子 500g") << "sold out";
}

TEST_F(HomeRequestsTest, NearbySearchReadsTheTwiceEscapedKeywordSortsAndPages) {
    // The keyword goes in through appEscape, and the coconut results show the server decoded it
    // back to the search word.
    auto search = [&](const std::string& pageNo, const std::string& field, const std::string& order) {
        auto data = kServed;
        data.update({{"pageNo", pageNo},
                     {"pageSize", "10"},
                     {"keyword", appEscape("椰子")},
                     {"sortFieldName", field},
                     {"sortType", order}});
        // Only obj is returned, so the reply code is not checked in this test.
        return getJsonp(page("dezi/app/index_page/getBannerSearchData", data))["obj"];
    };
    auto cheapest = search("1", "price", "asc");
    const auto& products = cheapest["productList"];
    ASSERT_EQ(products.size(), 10u);
    EXPECT_EQ(cheapest["hasNext"], 1);
    EXPECT_GT(cheapest["total"].get<int>(), 20);
    EXPECT_EQ(products[0]["productName"], "鲜椰子 1个");
    EXPECT_EQ(products[0]["price"], "8.00");
    // Each neighbouring pair must be non-decreasing once the price strings are parsed with stod.
    for (std::size_t i = 1; i < products.size(); ++i)
        EXPECT_LE(std::stod(products[i - 1]["price"].get<std::string>()),
                  std::stod(products[i]["price"].get<std::string>()));
    EXPECT_EQ(products[0]["productId"], "SKU100203") << "the number the goods detail is opened with";

    auto dearest = search("1", "price", "desc")["productList"];
    EXPECT_EQ(dearest[0]["productName"], "椰子油精油按摩 90分钟");
    auto nearest = search("1", "dist", "asc")["productList"];
    auto farthest = search("1", "dist", "desc")["productList"];
    EXPECT_LT(nearest[0]["distance"], farthest[0]["distance"]);
    // With ten per page, the third page has no page after it.
    EXPECT_EQ(search("3", "default", "desc")["hasNext"], 0);
}

}  // namespace
}  // namespace vomo::test
