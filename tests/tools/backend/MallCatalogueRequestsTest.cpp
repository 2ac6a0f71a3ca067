/*
 * Checks the mall's catalogue requests: the home page floors, the paged recommendations, the
 * category tree with the goods under one category, and searches by word and by sort field. mallGet
 * strips the "0(" … ");" wrapper and parses the rest, and names() reduces a search reply to its
 * goods' names in order, so whole result lists compare in one step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallCatalogueRequestsTest : public BackendTest {
  protected:
    /// The reply to `target`, with its "0(...);" taken off; the bare text when it is not JSON.
    json mallGet(const std::string& target) {
        auto result = get(target);
        EXPECT_TRUE(result);
        // A reply too short to hold the wrapper becomes a plain string, which no expected reply in
        // these tests equals.
        if (!result || result->body.size() < 4)
            return "(no reply)";
        // Keeps what lies between the two leading and two trailing bytes; text that is not JSON
        // comes back discarded rather than thrown.
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
    /// The names of a search reply's goods, in order.
    static std::vector<std::string> names(const json& reply) {
        std::vector<std::string> list;
        // Reads productSearchResult.docs in the reply's own order, so each comparison also checks
        // the back end's sorting.
        for (const json& doc : reply["productSearchResult"]["docs"])
            list.push_back(doc["productName"].get<std::string>());
        return list;
    }
};

TEST_F(MallCatalogueRequestsTest, TheHomePageHoldsEveryFloorTypeAndRecommendationPagesEndInNull) {
    const json home = mallGet("//index/home.ihtml?jsonpCallback=0");
    ASSERT_EQ(home["code"], "200") << home;
    std::vector<std::string> types;
    for (const json& floor : home["obj"]["floors"])
        types.push_back(floor["floorType"].get<std::string>());
    // Every floor type appears, hybrid twice, in the order the home page lists them.
    EXPECT_EQ(types,
              (std::vector<std::string>{"banner", "channel", "hybrid", "hybrid", "banner", "recommend"}));

    // Three recommendations in pages of two: page 1 holds 2, page 2 the remaining 1, and page 3,
    // past the end, is a bare null rather than an empty page.
    const json first = mallGet("//index/recommend.ihtml?jsonpCallback=0&pageNo=1&pageSize=2");
    ASSERT_EQ(first["code"], "200") << first;
    EXPECT_EQ(first["obj"]["headType"], "1");
    EXPECT_EQ(first["obj"]["floorCellData"].size(), 2u);
    const json second = mallGet("//index/recommend.ihtml?jsonpCallback=0&pageNo=2&pageSize=2");
    EXPECT_EQ(second["obj"]["floorCellData"].size(), 1u);
    EXPECT_EQ(mallGet("//index/recommend.ihtml?jsonpCallback=0&pageNo=3&pageSize=2"), json(nullptr));
}

TEST_F(MallCatalogueRequestsTest, CategoriesHoldTheirSubCategoriesAndTheirGoods) {
    const json categories = mallGet("/mall/main/mobileGetTopCat.ihtml?jsonpCallback=0");
    ASSERT_EQ(categories["result"], true) << categories;
    // Two top categories; the second child of the first is compared whole, including its parent
    // link CAT01.
    ASSERT_EQ(categories["categoryList"].size(), 2u);
    EXPECT_EQ(categories["categoryList"][0]["catName"], "服饰鞋包");
    EXPECT_EQ(categories["categoryList"][0]["categoryList"][1],
              json({{"oprtCatName", "鞋靴"}, {"oprtCatNo", "CAT0102"}, {"oprtCatPno", "CAT01"}}));

    const json goods = mallGet(
        "/mall/commodity/"
        "mobileSearchCommoByAttr.ihtml?jsonpCallback=0&oprtCatNo=CAT0101&sortType=desc&page=1");
    // sortType=desc lists CAT0101's two goods in this order, and page 2 is empty because both fit
    // on page 1.
    EXPECT_EQ(names(goods), (std::vector<std::string>{"椰子印花文化衫", "棉麻休闲衬衫"}));
    EXPECT_EQ(goods["productSearchResult"]["docs"][0]["defProdNo"], "P100101");
    EXPECT_EQ(names(mallGet(
                  "/mall/commodity/"
                  "mobileSearchCommoByAttr.ihtml?jsonpCallback=0&oprtCatNo=CAT0101&sortType=desc&page=2")),
              std::vector<std::string>{});
}

TEST_F(MallCatalogueRequestsTest, SearchesDecodeTheWordTwiceAndSortByAKnownField) {
    // The word is escaped twice: every percent sign is itself sent as %25, so only a second decode
    // gives the word's bytes.
    const std::string coconut = "%25E6%25A4%25B0%25E5%25AD%2590";
    EXPECT_EQ(names(mallGet("/mall/commodity/mobileSearchCommodity.ihtml?jsonpCallback=0&queryWord=" +
                            coconut + "&page=1")),
              (std::vector<std::string>{"椰子印花文化衫", "椰子壳收纳碗", "椰子沙滩拖鞋"}));
    // A word that matches nothing answers an empty list.
    EXPECT_EQ(
        names(mallGet("/mall/commodity/mobileSearchCommodity.ihtml?jsonpCallback=0&queryWord=%25E6%25A6%25B4"
                      "&page=1")),
        std::vector<std::string>{});
    struct Case {
        const char* field;
        std::vector<std::string> names;
    };
    // Each known sort field gives its own order of the same three goods.
    for (const Case& c : std::vector<Case>{
             {"price", {"椰子壳收纳碗", "椰子沙滩拖鞋", "椰子印花文化衫"}},
             {"salesVolume", {"椰子印花文化衫", "椰子壳收纳碗", "椰子沙滩拖鞋"}},
         }) {
        EXPECT_EQ(names(mallGet("/mall/commodity/mobileSearchCommoByOrder.ihtml?jsonpCallback=0&queryWord=" +
                                coconut + "&prodSortField=" + c.field + "&page=1")),
                  c.names)
            << c.field;
    }
    // An unknown sort field is refused with result false rather than ignored.
    const json unknown =
        mallGet("/mall/commodity/mobileSearchCommoByOrder.ihtml?jsonpCallback=0&queryWord=" + coconut +
                "&prodSortField=colour&page=1");
    EXPECT_EQ(unknown["result"], false) << unknown;
}

}  // namespace
}  // namespace vomo::test
