/*
 * Checks the mall requests around a commodity beside its detail: its comments filtered by state
 * and counted, the shop's other commodities recommended with a product, a product's stock, and a
 * member's favourites. mallGet unwraps the "0(" … ");" reply for every test, and the favourites
 * test switches members with login() to show each member's list is kept apart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;
class MallGoodsExtrasRequestsTest : public BackendTest {
  protected:
    /// A mall reply, unwrapped from its "0(...);".
    json mallGet(const std::string& pathAndQuery) {
        auto result = get(pathAndQuery);
        EXPECT_TRUE(result);
        // Too short for the wrapper, the reply becomes null and the lookups fail as mismatches.
        if (!result || result->body.size() < 4)
            return nullptr;
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
};

TEST_F(MallGoodsExtrasRequestsTest, CommentsAreFilteredByStateAndCounted) {
    struct Case {
        const char* state;
        std::vector<int> scores;
    };
    // State 0 lists every comment, scores 5, 3 and 1; states 1, 2 and 3 each pick one of them.
    for (const Case& c : {Case{"0", {5, 3, 1}}, Case{"1", {5}}, Case{"2", {3}}, Case{"3", {1}}}) {
        // A product number finds its commodity's comments too.
        for (const char* number : {"C1001", "P100102"}) {
            const json reply = mallGet("/mall/commodity/mobileGetComments.ihtml?jsonpCallback=0&commoNo=" +
                                       std::string(number) + "&state=" + c.state + "&pageNo=1");
            ASSERT_EQ(reply["result"], true) << reply;
            std::vector<int> scores;
            for (const json& row : reply["comments"]["rows"]) {
                EXPECT_EQ(row["commoName"], "椰子印花文化衫");
                scores.push_back(row["commentScore"].get<int>());
            }
            EXPECT_EQ(scores, c.scores) << c.state << " " << number;
            // totalRows counts the filtered rows, so it equals the number of scores listed.
            EXPECT_EQ(reply["comments"]["totalRows"], c.scores.size());
        }
    }
    // State 9 is refused rather than answered empty.
    EXPECT_EQ(
        mallGet("/mall/commodity/mobileGetComments.ihtml?jsonpCallback=0&commoNo=C1001&state=9&pageNo=1")
            ["result"],
        false);
    const json counts =
        mallGet("/mall/commodity/mobileGetCommentsCountNum.ihtml?jsonpCallback=0&commoNo=C1001");
    // C1001's three comments split one per kind; C1004, with none, answers zeros.
    EXPECT_EQ(counts["goodNum"], 1);
    EXPECT_EQ(counts["generalNum"], 1);
    EXPECT_EQ(counts["inferiorNum"], 1);
    EXPECT_EQ(counts["total"], 3);
    const json none =
        mallGet("/mall/commodity/mobileGetCommentsCountNum.ihtml?jsonpCallback=0&commoNo=C1004");
    EXPECT_EQ(none["total"], 0);
    EXPECT_EQ(none["goodNum"], 0);
}

TEST_F(MallGoodsExtrasRequestsTest, RecommendationsAreTheShopsOtherCommoditiesWithEveryProduct) {
    // P100101 belongs to C1001, and the reply lists the shop's two other commodities, C1002 then
    // C1003, each with all its products and their sell prices.
    const json reply =
        mallGet("/mall/commodity/mobileGetCommoRecommend.ihtml?jsonpCallback=0&productNo=P100101");
    ASSERT_EQ(reply["result"], true) << reply;
    ASSERT_EQ(reply["commoList"].size(), 2u);
    EXPECT_EQ(reply["commoList"][0]["commoNo"], "C1002");
    EXPECT_EQ(reply["commoList"][0]["costPrice"], 29);
    EXPECT_EQ(
        reply["commoList"][0]["products"],
        json::parse(R"([{"prodNo":"P100201","sellPrice":29.0},{"prodNo":"P100202","sellPrice":35.0}])"));
    EXPECT_EQ(reply["commoList"][1]["commoNo"], "C1003");
    // P100103's stock is 0.
    EXPECT_EQ(
        mallGet("/mall/commodity/mobileGetProductStock.ihtml?jsonpCallback=0&productNo=P100103")["stock"], 0);
    // An unknown product number is refused.
    EXPECT_EQ(mallGet("/mall/commodity/mobileGetCommoRecommend.ihtml?jsonpCallback=0&productNo=X")["result"],
              false);
}

TEST_F(MallGoodsExtrasRequestsTest, FavouritesAreTheMembersOwn) {
    const std::string add = "/mall/member/mobileAddCommodityCollect.ihtml?jsonpCallback=0";
    const std::string list = "/mall/member/mobileMyCollect.ihtml?jsonpCallback=0&pageNo=1";
    const std::string remove = "/mall/member/mobileDeleteMyCollect.ihtml?jsonpCallback=0&collectId=";
    const std::string detail =
        "//mall/commodity/mobileGetCommodityDetail.ihtml?jsonpCallback=0&prodNo=P100401";
    // The list needs a login.
    EXPECT_EQ(mallGet(list)["message"], "未登录，请先登录");

    login(kSampleMember);
    // Adding answers the member's favourites, here the one entry.
    const json added = mallGet(add + "&prodNo=P100401&commodityId=C1004");
    ASSERT_EQ(added["result"], true) << added;
    ASSERT_EQ(added["pageFinde"].size(), 1u);
    const json entry = added["pageFinde"][0];
    EXPECT_EQ(entry["productNo"], "P100401");
    EXPECT_EQ(entry["commoName"], "棉麻休闲衬衫");
    // The picture is answered as an address on this test server, built from the port it listens
    // on.
    EXPECT_EQ(entry["defaultPic"],
              "http://127.0.0.1:" + std::to_string(server_->port()) + "/ecos_img/goods/C1004-1.png");
    // Adding it again answers the same entry; a product of another commodity is refused.
    EXPECT_EQ(mallGet(add + "&prodNo=P100401&commodityId=C1004")["pageFinde"], json::array({entry}));
    EXPECT_EQ(mallGet(add + "&prodNo=P100401&commodityId=C1001")["result"], false);
    // The list holds the one entry, not a duplicate, and the detail's collectId matches its id.
    EXPECT_EQ(mallGet(list)["pageFinder"]["rows"], json::array({entry}));
    EXPECT_EQ(mallGet(detail)["collectId"], entry["id"]);
    EXPECT_EQ(mallGet(detail)["isFavorite"], true);

    login(kNewMember);
    EXPECT_EQ(mallGet(list)["pageFinder"]["rows"], json::array());
    EXPECT_EQ(mallGet(detail)["isFavorite"], false);
    // The new member cannot remove the entry by its id.
    EXPECT_EQ(mallGet(remove + entry["id"].get<std::string>())["message"], "收藏不存在");

    login(kSampleMember);
    EXPECT_EQ(mallGet(remove + entry["id"].get<std::string>())["result"], true);
    EXPECT_EQ(mallGet(list)["pageFinder"]["rows"], json::array());
    // After removal the detail answers an empty collectId.
    EXPECT_EQ(mallGet(detail)["collectId"], "");
}

}  // namespace
}  // namespace vomo::test
