/*
 * Checks the shop pages of the mall. These are a shop's home with its banners and floors, and the
 * product search within a shop by word, category, sort and page. They also include the category
 * tree, the regions and the shops of a province. mallGet unwraps every reply. An unknown shop,
 * sort key or province is answered with a reply that has no "code" field, which the tests check
 * for.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallShopRequestsTest : public BackendTest {
  protected:
    /// A mall reply, unwrapped from its "0(...);".
    json mallGet(const std::string& pathAndQuery) {
        // The same unwrapping as the other mall tests: the "0(" head and ");" tail are dropped,
        // with exceptions off.
        auto result = get(pathAndQuery);
        EXPECT_TRUE(result);
        if (!result || result->body.size() < 4)
            return nullptr;
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
    /// The commodity numbers a shop search answers.
    std::vector<std::string> search(const std::string& query) {
        // The leading double slash is part of the request the app sends. A reply without code
        // "200" is reported, but the list found so far is still returned, so the case comparison
        // shows what came back.
        const json reply =
            mallGet("//mall/CommodityList/api/searchShopProduct.ihtml?jsonpCallback=0" + query);
        EXPECT_EQ(reply["code"], "200") << reply;
        std::vector<std::string> found;
        for (const json& item : reply["obj"]["data"])
            found.push_back(item["commoNo"]);
        return found;
    }
};

TEST_F(MallShopRequestsTest, AShopHomeHasItsPicturesBannersAndFloors) {
    // shopLogo stays relative to the picture folder, while backgroup comes back as a full address
    // on this server.
    const std::string host = "http://127.0.0.1:" + std::to_string(server_->port());
    const json reply = mallGet("//mall/shop/api/shopHome.ihtml?jsonpCallback=0&shopId=MS01");
    ASSERT_EQ(reply["code"], "200") << reply;
    const json& info = reply["obj"]["shopInfo"];
    EXPECT_EQ(info["shopName"], "椰风海韵旗舰店");
    EXPECT_EQ(info["shopLogo"], "shops/MS01-logo.png");
    EXPECT_EQ(info["backgroup"], host + "/ecos_img/shops/MS01-background.png");
    const json& banners = reply["obj"]["banner"];
    ASSERT_EQ(banners.size(), 3u);
    // The second banner carries no imgUrl key at all, not an empty one.
    EXPECT_FALSE(banners[1].contains("imgUrl"));
    EXPECT_EQ(banners[0]["jump"]["params"]["prodNo"], "P100101");
    ASSERT_EQ(reply["obj"]["floors"].size(), 2u);
    EXPECT_EQ(reply["obj"]["floors"][0]["data"][1]["prodNo"], "P100201");
    // MS99 is no shop, so its reply lacks code.
    EXPECT_FALSE(mallGet("//mall/shop/api/shopHome.ihtml?jsonpCallback=0&shopId=MS99").contains("code"));
}

TEST_F(MallShopRequestsTest, AShopSearchTakesWordCategoryAndOrder) {
    struct Case {
        const char* query;
        std::vector<std::string> found;
    };
    // The search word is escaped twice before it goes into the query.
    const std::string coconut = appEscape(appEscape("椰子"));
    // In the paging row, page 2 of size 2 skips the first two of MS01's three results in default
    // order, which leaves C1003.
    const std::vector<Case> cases = {
        {"&shopId=MS01&keyWord=&catNo=&sortKey=default&pageNo=1&pageSize=10", {"C1001", "C1002", "C1003"}},
        {"&shopId=MS01&keyWord=&catNo=&sortKey=price&pageNo=1&pageSize=10", {"C1002", "C1003", "C1001"}},
        {"&shopId=MS01&keyWord=&catNo=SC01&sortKey=salesVolume&pageNo=1&pageSize=10", {"C1001", "C1003"}},
        {"&shopId=MS01&keyWord=&catNo=SC010201&sortKey=default&pageNo=1&pageSize=10", {"C1003"}},
        {"&shopId=MS01&keyWord=&catNo=&sortKey=default&pageNo=2&pageSize=2", {"C1003"}},
        {"&shopId=MS02&keyWord=&catNo=&sortKey=default&pageNo=1&pageSize=10", {"C1004", "C1005"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(c.query), c.found) << c.query;
    // A word together with a category narrows MS01 to C1002. The same word in MS02 finds nothing,
    // which still counts as a reply with code "200", because search checks it.
    EXPECT_EQ(search("&shopId=MS01&keyWord=" + coconut + "&catNo=SC02&sortKey=default&pageNo=1&pageSize=10"),
              std::vector<std::string>{"C1002"});
    EXPECT_EQ(search("&shopId=MS02&keyWord=" + coconut + "&catNo=&sortKey=default&pageNo=1&pageSize=10"),
              std::vector<std::string>{});
    // An unrecognised sortKey gets a reply without code.
    EXPECT_FALSE(
        mallGet("//mall/CommodityList/api/searchShopProduct.ihtml?jsonpCallback=0&shopId=MS01&keyWord=&"
                "catNo=&sortKey=random&pageNo=1&pageSize=10")
            .contains("code"));
}

TEST_F(MallShopRequestsTest, CategoriesRegionsAndAProvincesShops) {
    const json categories =
        mallGet("//mall/shop/api/shopProductCategories.ihtml?jsonpCallback=0&shopId=MS01");
    // Reaches three levels down: the first top category, its second subcategory, and the first
    // category under that.
    EXPECT_EQ(categories["obj"]["productCategories"][0]["subCategories"][1]["subCategories"][0]["catName"],
              "拖鞋");

    const json regions = mallGet("//mall/CommodityList/api/geoRegion.ihtml?jsonpCallback=0");
    ASSERT_EQ(regions["obj"]["geoRegions"].size(), 2u);
    EXPECT_EQ(regions["obj"]["geoRegions"][0]["provinces"][0],
              json({{"provinceCode", "460000"}, {"provinceName", "海南省"}}));

    // The province name is escaped once here, unlike the doubly escaped search words, and the
    // reply echoes both the code and the name.
    const json shops =
        mallGet("//mall/ShopList/api/shopList.ihtml?jsonpCallback=0&provinceCode=460000&provinceName=" +
                appEscape("海南省") + "&pageNo=1&pageSize=10");
    EXPECT_EQ(shops["code"], "200");
    EXPECT_EQ(shops["provinceCode"], "460000");
    EXPECT_EQ(shops["provinceName"], "海南省");
    ASSERT_EQ(shops["obj"]["data"].size(), 2u);
    const json& first = shops["obj"]["data"][0];
    EXPECT_EQ(first["shopName"], "椰风海韵旗舰店");
    // productNum counts 8 products, while productList carries only 3 of them.
    EXPECT_EQ(first["productNum"], 8);
    ASSERT_EQ(first["productList"].size(), 3u);
    EXPECT_EQ(first["productList"][0]["prodNo"], "P100101");
    const json empty =
        mallGet("//mall/ShopList/api/shopList.ihtml?jsonpCallback=0&provinceCode=310000&provinceName=" +
                appEscape("上海市") + "&pageNo=1&pageSize=10");
    // A known province with no shops gives an empty data array, whereas the unknown code 999 gives
    // a reply without code.
    EXPECT_EQ(empty["obj"]["data"], json::array());
    EXPECT_FALSE(mallGet("//mall/ShopList/api/shopList.ihtml?jsonpCallback=0&provinceCode=999&provinceName=x&"
                         "pageNo=1&pageSize=10")
                     .contains("code"));
}

}  // namespace
}  // namespace vomo::test
