/*
 * Drives the back end's shopping cart over its JSONP pages and checks the JSON it answers. The
 * fixture's two helpers wrap the add and list routes. Other routes (check, change quantity,
 * delete, shop home, goods detail, limited goods) are called inline with the fixture's page,
 * getJsonp and postJsonp. Each test logs in first, either as a member with an empty cart
 * (kNewMember) or as one with a seeded cart (kSampleMember). Totals come back as two-decimal
 * strings, and quantities and states as JSON integers.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class CartRequestsTest : public BackendTest {
  protected:
    // num is passed as a string so that malformed counts such as "two" can be sent. picUrl and
    // sellType are fixed for every add.
    nlohmann::json addToCart(const std::string& number, const std::string& num) {
        return getJsonp(page("dezi/cart2/addprotocart",
                             {{"proNo", number}, {"picUrl", "(null)"}, {"num", num}, {"sellType", "1"}}));
    }

    // The reply's obj is an array of shop groups, each with outletInfo, cartItems and a
    // priceTotalApp of its own. The coordinates are fixed.
    nlohmann::json cart() {
        return getJsonp(page("dezi/cart2/myAllcart", {{"lat", "20.030000"}, {"lng", "110.340000"}}));
    }
};

TEST_F(CartRequestsTest, AddingGoodsKeepsThemInTheCartGroupedByShop) {
    login(kNewMember);
    // Two pieces at 12.50 each give the "25.00" total.
    auto added = addToCart("P100101", "2");
    ASSERT_EQ(added["code"], "0");
    EXPECT_EQ(added["obj"]["priceTotalApp"], "25.00");
    EXPECT_EQ(added["obj"]["prodQuantityApp"], "2");
    // The shop goods list sends the commodity number; it names the same goods.
    EXPECT_EQ(addToCart("CN100101", "1")["obj"]["prodQuantityApp"], "3");
    // P100201 belongs to a second shop, so the cart below holds two groups, with shop 1001 first.
    addToCart("P100201", "1");

    auto reply = cart();
    ASSERT_EQ(reply["code"], "0");
    ASSERT_EQ(reply["obj"].size(), 2u);
    const auto& first = reply["obj"][0];
    EXPECT_EQ(first["outletInfo"]["outletId"], "1001");
    ASSERT_EQ(first["cartItems"].size(), 1u);
    EXPECT_EQ(first["cartItems"][0]["quantity"], 3);
    EXPECT_EQ(first["cartItems"][0]["buyState"], 1);
    // Three pieces at 12.50 each come to 37.50, for both the line and the shop.
    EXPECT_EQ(first["cartItems"][0]["priceTotalApp"], "37.50");
    EXPECT_EQ(first["priceTotalApp"], "37.50");
    EXPECT_EQ(first["hasDelivery"], 1);

    restart();
    EXPECT_EQ(cart()["obj"].size(), 2u) << "the cart survives a restart";
}

TEST_F(CartRequestsTest, TheSampleCartShowsEveryStateOfAGoodsWithTheBackEndsTotals) {
    login(kSampleMember);
    auto reply = cart();
    ASSERT_EQ(reply["code"], "0");
    ASSERT_EQ(reply["obj"].size(), 3u);
    EXPECT_EQ(reply["obj"][2]["outletInfo"]["outletName"], "青禾家政服务中心");
    const auto& shop = reply["obj"][0];
    EXPECT_EQ(shop["outletInfo"]["outletName"], "青禾便利店(国贸店)");
    EXPECT_EQ(shop["priceTotalApp"], "74.70")
        << "the checked goods that can be bought, at their offer prices";
    // Each row reads "name showBuyState buyState", so one vector comparison checks the order and
    // both states of every line.
    std::vector<std::string> rows;
    for (const auto& goods : shop["cartItems"]) {
        for (const char* key : {"prodNo", "outletId", "prodName", "picUrl", "currentPrice", "quantity"})
            EXPECT_TRUE(goods.contains(key)) << key;
        rows.push_back(goods["prodName"].get<std::string>() + " " + goods["showBuyState"].get<std::string>() +
                       " " + std::to_string(goods["buyState"].get<int>()));
    }
    // The first three lines can be bought (buyState 1) and the last three cannot, each with its
    // own showBuyState.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"椰子汁 1L 0 1", "椰子水 330ml*6 0 1", "椰子糖 200g 0 1",
                                        "矿泉水 550ml*12 5 0", "海苔脆片 60g 6 0", "蚊香液 45ml*2 1 0"}));
    const auto& flash = shop["cartItems"][1];
    EXPECT_EQ(flash["tag"], (nlohmann::json{{"type", "1"}, {"typeName", "秒杀"}}));
    EXPECT_EQ(flash["promotionTip"], "秒杀商品，请尽快结算");
    // currentPrice is a JSON number, while totals are two-decimal strings.
    EXPECT_EQ(flash["currentPrice"], 19.9);
    EXPECT_EQ(shop["cartItems"][0]["priceTotalApp"], "25.00");
    EXPECT_EQ(reply["obj"][1]["priceTotalApp"], "19.80");
}

TEST_F(CartRequestsTest, RefusedAdditionsChangeNothing) {
    login(kNewMember);
    struct Case {
        const char* what;
        std::string number, num, code;
    };
    // Refusals for stock answer "-6" and malformed or unknown input answers "-1".
    const std::vector<Case> cases = {
        {"sold out", "P100104", "1", "-6"},
        {"more than the stock", "P100202", "13", "-6"},
        {"no such goods", "P999", "1", "-1"},
        {"zero pieces", "P100101", "0", "-1"},
        {"pieces not a number", "P100101", "two", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addToCart(c.number, c.num)["code"], c.code) << c.what;
    // An empty array shows that none of the refused additions left a line behind.
    EXPECT_EQ(cart()["obj"], nlohmann::json::array());

    // With cookie_ emptied, the same valid add is answered with "onlogin" instead of a result
    // code.
    cookie_.clear();
    EXPECT_EQ(addToCart("P100101", "1")["code"], "onlogin");
}

TEST_F(CartRequestsTest, ChecksQuantitiesAndDeletionsChangeTheShopTotal) {
    login(kNewMember);
    addToCart("P100101", "1");
    addToCart("P100103", "2");

    // prodNos lists the goods to leave checked, ending in a comma. P100101 drops out, so the total
    // is P100103's 2 × 9.90 = 19.80.
    auto checked = getJsonp(page("dezi/cart2/checkcartprod", {{"prodNos", "P100103,"}, {"outlet", "1001"}}));
    ASSERT_EQ(checked["code"], "0");
    EXPECT_EQ(checked["obj"]["priceTotalApp"], "19.80");
    EXPECT_EQ(checked["obj"]["cartItems"][0]["buyState"], 0);

    // checkprods marks both goods checked while P100101 goes to 4 pieces: 4 × 12.50 + 19.80 =
    // 69.80.
    auto revised = getJsonp(page("dezi/cart2/updatecartprodByNew", {{"checkprods", "P100101,P100103,"},
                                                                    {"proNo", "P100101"},
                                                                    {"num", "4"},
                                                                    {"outlet", "1001"},
                                                                    {"sellType", "1"}}));
    ASSERT_EQ(revised["code"], "0");
    EXPECT_EQ(revised["obj"]["priceTotalApp"], "69.80");
    // 41 pieces is over the stock, so the change is refused with "-6".
    EXPECT_EQ(getJsonp(page("dezi/cart2/updatecartprodByNew", {{"checkprods", ""},
                                                               {"proNo", "P100101"},
                                                               {"num", "41"},
                                                               {"outlet", "1001"},
                                                               {"sellType", "1"}}))["code"],
              "-6");

    // Deleting P100101 leaves only P100103 checked, so the total falls back to 19.80.
    auto deleted = getJsonp(page("dezi/cart2/delcartpro",
                                 {{"prods", "P100101,P100103,"}, {"prod", "P100101"}, {"outlet", "1001"}}));
    ASSERT_EQ(deleted["code"], "0");
    EXPECT_EQ(deleted["obj"]["priceTotalApp"], "19.80");

    // The older dezi/cart/delpro route removes the last line, and the cart is empty again.
    EXPECT_EQ(getJsonp(page("dezi/cart/delpro", {{"prod", "P100103,"}}))["code"], "0");
    EXPECT_EQ(cart()["obj"], nlohmann::json::array());
}

TEST_F(CartRequestsTest, ChangesAnswerTheShopsRowsAndRefuseQuantitiesOverStockOrLimit) {
    login(kSampleMember);
    // Every change here targets shop 1001. checkprods lists the other goods to keep checked.
    auto revise = [&](const std::string& checkprods, const std::string& number, const std::string& num) {
        return getJsonp(page("dezi/cart2/updatecartprodByNew", {{"checkprods", checkprods},
                                                                {"proNo", number},
                                                                {"num", num},
                                                                {"outlet", "1001"},
                                                                {"sellType", "1"}}));
    };
    // Yields the row whose prodNo matches, or a null JSON value when none does, so a deleted row
    // compares equal to nlohmann::json().
    auto rowOf = [](const nlohmann::json& reply, const std::string& number) {
        for (const auto& goods : reply["obj"]["cartItems"]) {
            if (goods["prodNo"] == number)
                return goods;
        }
        return nlohmann::json();
    };

    // The cart sends the shop's other checked goods: the changed goods keeps its own mark.
    auto more = revise("P100105,P100103,", "P100101", "3");
    ASSERT_EQ(more["code"], "0");
    EXPECT_EQ(rowOf(more, "P100101")["quantity"], 3);
    EXPECT_EQ(rowOf(more, "P100101")["buyState"], 1);
    // The seeded 74.70 plus one more P100101 at 12.50 gives 87.20.
    EXPECT_EQ(more["obj"]["priceTotalApp"], "87.20");
    for (const auto& goods : more["obj"]["cartItems"]) {
        for (const char* key : {"prodNo", "outletId", "prodName", "picUrl", "currentPrice", "quantity",
                                "buyState", "showBuyState"})
            EXPECT_TRUE(goods.contains(key)) << key;
    }
    EXPECT_EQ(rowOf(more, "P100105")["tag"]["typeName"], "秒杀");
    EXPECT_EQ(rowOf(revise("P100105,P100103,", "P100102", "2"), "P100102")["buyState"], 0)
        << "an unchecked goods stays unchecked";

    struct Case {
        const char* what;
        std::string number, num, code, msg;
    };
    const std::vector<Case> refusals = {
        {"more than the stock", "P100101", "41", "-6", "椰子汁 1L库存不足，仅剩40件"},
        {"more than one member may buy", "P100102", "3", "-7", "矿泉水 550ml*12每人限购2件"},
    };
    // An empty checkprods is sent here. Each refusal carries its own code and a message naming the
    // goods with its stock or its per-member limit.
    for (const auto& c : refusals) {
        auto reply = revise("", c.number, c.num);
        EXPECT_EQ(reply["code"], c.code) << c.what;
        EXPECT_EQ(reply["msg"], c.msg) << c.what;
    }
    // cartItems[0] is P100101, which keeps the 3 pieces set above.
    EXPECT_EQ(cart()["obj"][0]["cartItems"][0]["quantity"], 3) << "a refusal changes nothing";

    // One goods checked alone goes without a comma.
    auto alone = getJsonp(page("dezi/cart2/checkcartprod", {{"prodNos", "P100103"}, {"outlet", "1001"}}));
    ASSERT_EQ(alone["code"], "0");
    EXPECT_EQ(rowOf(alone, "P100103")["buyState"], 1);
    EXPECT_EQ(rowOf(alone, "P100101")["buyState"], 0);
    // Only P100103 is checked now, one piece at 9.90.
    EXPECT_EQ(alone["obj"]["priceTotalApp"], "9.90");

    auto deleted =
        getJsonp(page("dezi/cart2/delcartpro", {{"prods", ""}, {"prod", "P100103"}, {"outlet", "1001"}}));
    ASSERT_EQ(deleted["code"], "0");
    EXPECT_EQ(rowOf(deleted, "P100103"), nlohmann::json());
    // Six seeded rows less the deleted one leaves five. An empty prods leaves none of them
    // checked, so the total is "0.00".
    EXPECT_EQ(deleted["obj"]["cartItems"].size(), 5u);
    EXPECT_EQ(deleted["obj"]["priceTotalApp"], "0.00");
}

TEST_F(CartRequestsTest, EveryCartBarShowsTheShopsCheckedGoodsThatCanBeBoughtAsTheCartTabDoes) {
    login(kSampleMember);
    // The cart tab's figures for the convenience store: its checked lines that can be bought (the seeded cart
    // also holds an unchecked line, one over its limit, one sold out and one off the shelf, and goods of
    // other shops).
    auto cartTab = [&] {
        // Sums the pieces of the lines with buyState 1 in the first shop, beside that shop's own
        // total, to get the figures every other screen must match.
        const auto shop = cart()["obj"][0];
        std::int64_t pieces = 0;
        for (const auto& goods : shop["cartItems"]) {
            if (goods["buyState"] == 1)
                pieces += goods["quantity"].get<std::int64_t>();
        }
        return std::vector<std::string>{shop["priceTotalApp"].get<std::string>(), std::to_string(pieces)};
    };
    // The "none" default makes a screen that lacks a figure fail the comparison rather than throw.
    auto figures = [](const nlohmann::json& reply) {
        return std::vector<std::string>{reply["obj"].value("priceTotalApp", "none"),
                                        reply["obj"].value("prodQuantityApp", "none")};
    };
    auto bars = [&] {
        return std::vector<std::pair<const char*, std::vector<std::string>>>{
            {"shop home", figures(postJsonp("/deziMall/outlet/index/shopHome.ihtml",
                                            {{"outletId", "1001"}, {"callback", "0"}}))},
            {"goods detail", figures(getJsonp(page("panocommodity/detail/queryCommodityDetail",
                                                   {{"commoSkuNo", "P100103"}})))},
            {"limited goods", figures(getJsonp(page("dezi/app/index_page/toPurchaseLimitOutletPage",
                                                    {{"shopId", "1001"}, {"pageNo", 1}, {"pageSize", 10}})))},
        };
    };
    struct Step {
        const char* what;
        std::function<nlohmann::json()> act;
    };
    const std::vector<Step> steps = {
        {"as seeded", [] { return nlohmann::json(); }},
        {"one more added", [&] { return addToCart("P100103", "1"); }},
        {"a line unchecked",
         [&] {
             return getJsonp(
                 page("dezi/cart2/checkcartprod", {{"prodNos", "P100101,P100103,"}, {"outlet", "1001"}}));
         }},
        {"a line deleted",
         [&] {
             return getJsonp(page("dezi/cart/delpro", {{"prod", "P100101"}}));
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto reply = step.act();
        const auto expected = cartTab();
        // Only replies that carry the cart figures are held to the cart tab. The screens are
        // compared after every step.
        if (reply.contains("obj") && reply["obj"].contains("prodQuantityApp")) {
            EXPECT_EQ(figures(reply), expected) << "the reply to the change";
        }
        for (const auto& [screen, shown] : bars())
            EXPECT_EQ(shown, expected) << screen;
    }
    // After the steps only P100103 is left, with 2 pieces at 9.90 = 19.80.
    EXPECT_EQ(cartTab(), (std::vector<std::string>{"19.80", "2"}));
}

}  // namespace
}  // namespace vomo::test
