/*
 * Drives the back end's promotion, channel, limited-purchase, flash-sale and category-collection
 * pages through the BackendTest fixture and checks their JSONP replies against the seeded data.
 * Most requests build their parameters on near(), which fixes the client at one position, so which
 * shops appear and in what order depend on distance. Each test reads the reply's code, then the
 * fields under obj. Paging is checked by asking for successive pageNo values and reading hasNext.
 * The flash-sale test moves the fixture's clock with pass() and expects the list to follow, and
 * the limited-purchase test logs in before its cart adds.
 */
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using PromotionRequestsTest = BackendTest;

// Keys in extra replace the default coordinates or are added beside them, because json::update
// overwrites keys of the same name.
nlohmann::json near(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json d = {{"latitude", "20.030000"}, {"longitude", "110.340000"}};
    d.update(extra);
    return d;
}

TEST_F(PromotionRequestsTest, PromotionPageListsItsGoodsByShop) {
    // PR02 at 10 per page: total counts shops (5, all on this page) and productNum counts goods
    // (11).
    auto reply = getJsonp(page("dezi/app/index_page/toPreferentialPromotionPage",
                               near({{"promotionId", "PR02"}, {"pageNo", "1"}, {"pageSize", "10"}})));
    ASSERT_EQ(reply["code"], "0");
    EXPECT_EQ(reply["obj"]["promotionTitle"], "本周特惠");
    const auto& shops = reply["obj"]["shopList"];
    EXPECT_EQ(shops.size(), 5u);
    EXPECT_EQ(shops[0]["shopId"], "1001");
    EXPECT_EQ(shops[0]["productList"][0]["price"], "12.50");
    EXPECT_EQ(shops[0]["productList"][0]["productId"], "SKU100101");
    EXPECT_EQ(reply["obj"]["productNum"], 11);
    EXPECT_EQ(reply["obj"]["total"], 5);
    const auto& first = shops[0]["productList"];
    ASSERT_EQ(first.size(), 4u) << "the sold-out goods is listed with the rest";
    EXPECT_EQ(first[3]["productName"], "海苔脆片 60g");
    // The sold-out goods keeps its place as the fourth of the first shop's goods, with stock "0"
    // as a string.
    EXPECT_EQ(first[3]["stock"], "0");

    auto unknown = getJsonp(page("dezi/app/index_page/toPreferentialPromotionPage",
                                 near({{"promotionId", "PR99"}, {"pageNo", "1"}, {"pageSize", "10"}})));
    // An unknown promotion answers code "-1" instead of an empty list.
    EXPECT_EQ(unknown["code"], "-1");
}

TEST_F(PromotionRequestsTest, LifeServiceChannelListsItsShopsAsChannelRowsAndPages) {
    // at defaults to near(), and the channel and paging keys are merged into it, so a caller can
    // pass other coordinates and keep the same paging.
    auto shopsOf = [&](const char* channelId, const char* pageNo, const char* pageSize,
                       nlohmann::json at = near()) {
        at.update({{"channelId", channelId}, {"pageNo", pageNo}, {"pageSize", pageSize}});
        return getJsonp(page("dezi/app/index_page/toChannelOutletPage", at));
    };
    auto shops = shopsOf("CH01", "1", "10");
    ASSERT_EQ(shops["code"], "0");
    EXPECT_EQ(shops["obj"]["channelTitle"], "生活服务");
    EXPECT_EQ(shops["obj"]["total"], 3);
    EXPECT_EQ(shops["obj"]["hasNext"], 0);
    const auto& rows = shops["obj"]["data"];
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row["shopId"]);
        // distance comes back as a string in every row, not as a number.
        EXPECT_TRUE(row["distance"].is_string());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1008", "1003"})) << "nearest first";
    EXPECT_EQ(rows[0]["shopName"], "青禾便利店(国贸店)");
    EXPECT_EQ(rows[0]["isLifeService"], false) << "a goods shop in a life-service channel";
    EXPECT_EQ(rows[0]["imgUrl"], "shop/1001.png");
    EXPECT_EQ(rows[2]["shopName"], "青禾家政服务中心");
    EXPECT_EQ(rows[2]["isLifeService"], true);
    EXPECT_EQ(rows[2]["lifeChannelTitle"], "家政保洁");
    // The goods shop in the first row has no lifeChannelTitle check; only the life-service shop
    // carries one.
    EXPECT_EQ(rows[2]["productQuantity"], "8");

    // The monthly sales are those the shop home counts.
    auto home = postJsonp("/deziMall/outlet/index/shopHome.ihtml", {{"outletId", "1003"}, {"callback", "0"}});
    EXPECT_EQ(rows[2]["salesVolumeOfMonth"], home["obj"]["outletInfo"]["salesVolumeOfMonth"]);

    // With 3 shops and pageSize 2, page 1 holds 2 shops with hasNext 1, and page 2 holds only the
    // farthest shop, 1003, with hasNext 0.
    auto first = shopsOf("CH01", "1", "2");
    auto second = shopsOf("CH01", "2", "2");
    EXPECT_EQ(first["obj"]["hasNext"], 1);
    ASSERT_EQ(second["obj"]["data"].size(), 1u);
    EXPECT_EQ(second["obj"]["data"][0]["shopId"], "1003");
    EXPECT_EQ(second["obj"]["hasNext"], 0);

    // CH03 has its own shops (3 here), though the floor test below finds it has no floors.
    EXPECT_EQ(shopsOf("CH03", "1", "10")["obj"]["channelTitle"], "青禾外卖");
    EXPECT_EQ(shopsOf("CH03", "1", "10")["obj"]["data"].size(), 3u);
    // Coordinates passed whole replace near(), so this client is far off: the channel still
    // answers code "0" with empty data, unlike the unknown channel's "-1".
    auto sanya = shopsOf("CH01", "1", "10", {{"latitude", "18.224800"}, {"longitude", "109.529000"}});
    ASSERT_EQ(sanya["code"], "0");
    EXPECT_TRUE(sanya["obj"]["data"].empty()) << "no channel shop serves 大东海";
    EXPECT_EQ(shopsOf("nope", "1", "10")["code"], "-1");
}

TEST_F(PromotionRequestsTest, ChannelFloorsAreTheSeededOnesWithWholeWebAddresses) {
    // For CH01 the floors come as a banner floor of two cells and then a child-channel grid of
    // five cells.
    auto floors = getJsonp(page("dezi/app/index_page/getChannelFloorPage", near({{"channelId", "CH01"}})));
    ASSERT_EQ(floors["code"], "0");
    EXPECT_EQ(floors["obj"]["config"]["title"], "生活服务");
    const auto& data = floors["obj"]["data"];
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["floorStyle"], "banner");
    EXPECT_EQ(data[0]["floorCellData"].size(), 2u);
    EXPECT_EQ(data[1]["floorStyle"], "childChannel");
    const auto& grid = data[1]["floorCellData"];
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid[0]["title"], "青禾外卖");
    std::vector<std::string> targets;
    for (const auto& item : grid) {
        targets.push_back(item["to"]);
    }
    // Each cell's to names the kind of page it opens, in the seeded order of the grid.
    EXPECT_EQ(targets, (std::vector<std::string>{"channelPage", "promotionPage", "productDetail",
                                                 "channelPage", "web"}));
    EXPECT_EQ(grid[3]["state"], "2");
    const std::string web = grid[4]["webUrl"];
    EXPECT_EQ(web.rfind("http://", 0), 0u) << web;
    EXPECT_NE(web.find("/wap/helpcenter.html"), std::string::npos) << web;

    // A channel without floors of its own answers none; an unknown one fails.
    auto bare = getJsonp(page("dezi/app/index_page/getChannelFloorPage", near({{"channelId", "CH03"}})));
    ASSERT_EQ(bare["code"], "0");
    EXPECT_TRUE(bare["obj"]["data"].empty());
    EXPECT_EQ(
        getJsonp(page("dezi/app/index_page/getChannelFloorPage", near({{"channelId", "nope"}})))["code"],
        "-1");
}

TEST_F(PromotionRequestsTest, LimitedPurchaseGoodsAreListedAndTheLimitHolds) {
    auto nearby = getJsonp(page("dezi/app/index_page/toPurchaseLimitCommodityPage",
                                near({{"pageNo", "1"}, {"pageSize", "10"}})));
    ASSERT_EQ(nearby["code"], "0");
    EXPECT_EQ(nearby["obj"]["shopNum"], 3);
    EXPECT_EQ(nearby["obj"]["productNum"], 16) << "windows that ended or have not begun leave goods out";
    // The limit and the price are strings: the first nearby shop's first goods may be bought at
    // most 2 at a time, at 15.00.
    EXPECT_EQ(nearby["obj"]["rows"][0]["productList"][0]["limitBuyNum"], "2");
    EXPECT_EQ(nearby["obj"]["rows"][0]["productList"][0]["price"], "15.00");

    // This page takes no coordinates, only shopId, and pages by 9: shop 1001's 10 goods give 9
    // rows with hasNext 1, then 1 row with hasNext 0.
    auto shopPage = [&](const char* pageNo) {
        return getJsonp(page("dezi/app/index_page/toPurchaseLimitOutletPage",
                             {{"shopId", "1001"}, {"pageNo", pageNo}, {"pageSize", "9"}}))["obj"];
    };
    auto shop = shopPage("1");
    ASSERT_EQ(shop["rows"].size(), 9u);
    EXPECT_EQ(shop["hasNext"], 1);
    EXPECT_EQ(shop["rows"][0]["commoSkuNo"], "SKU100102");
    EXPECT_EQ(shop["rows"][0]["adword"], "每人限购2件");
    EXPECT_EQ(shop["rows"][1]["stock"], "0") << "the sold-out one lies in the first row";
    // A goods without a discount shows the same value as price and marketPrice.
    EXPECT_EQ(shop["rows"][2]["price"], shop["rows"][2]["marketPrice"]);
    auto later = shopPage("2");
    ASSERT_EQ(later["rows"].size(), 1u);
    EXPECT_EQ(later["hasNext"], 0);
    EXPECT_EQ(later["rows"][0]["productName"], "猫粮 1.5kg");

    // Cart adds need a member, and the limit counts what this member has put in the cart.
    login(kNewMember);
    auto add = [&](const std::string& num) {
        return getJsonp(page("dezi/cart2/addprotocart",
                             {{"proNo", "P100102"}, {"picUrl", ""}, {"num", num}, {"sellType", "2"}}));
    };
    // Two items reach the limit of 2 exactly and pass; one more goes over and gives code "-7",
    // with a message made of the goods' name and the same limit text the shop page shows as
    // adword.
    EXPECT_EQ(add("2")["code"], "0");
    auto over = add("1");
    EXPECT_EQ(over["code"], "-7");
    EXPECT_EQ(over["msg"], "矿泉水 550ml*12每人限购2件");
}

TEST_F(PromotionRequestsTest, FlashSaleListShowsTheRunningSaleItsNextTwoAndMovesWithTheClock) {
    // lat defaults to the near position, and an empty timeId asks for the sale running now.
    auto load = [&](const std::string& timeId, const char* lat = "20.030000") {
        return getJsonp(page("dezi/app/index_page/secKill", {{"latitude", lat},
                                                             {"longitude", "110.340000"},
                                                             {"pageNo", "1"},
                                                             {"pageSize", "10"},
                                                             {"timeId", timeId}}));
    };
    auto running = load("");
    ASSERT_EQ(running["code"], "0") << running;
    const auto& obj = running["obj"];
    // 12600000 ms is 3.5 hours; with the clock at 10:30 (4 hours before the 14:30 below) it
    // reaches 14:00, the next session's start.
    EXPECT_EQ(obj["timeRemain"], "12600000");
    // Three sessions are listed: the running one first, marked as selling, then the next two.
    ASSERT_EQ(obj["grabeTimes"].size(), 3u);
    EXPECT_EQ(obj["grabeTimes"][0], (nlohmann::json{{"imgUrl", "banner/flash-S10.png"},
                                                    {"timeHourMinute", "10:00"},
                                                    {"timeId", "S10-20260520"},
                                                    {"timeInfo", "抢购中"}}));
    EXPECT_EQ(obj["grabeTimes"][2]["timeHourMinute"], "20:00");
    EXPECT_EQ(obj["grabeTimes"][2]["timeInfo"], "即将开始");
    std::vector<std::string> states;
    // Each goods becomes its name and showBuyState in one string, so order and state are checked
    // in one comparison; page 1 holds 10 of the 11 goods.
    for (const auto& goods : obj["data"])
        states.push_back(goods["productName"].get<std::string>() + " " +
                         goods["showBuyState"].get<std::string>());
    EXPECT_EQ(states,
              (std::vector<std::string>{
                  "椰子水 330ml*6 2", "纯牛奶 250ml*12 2", "水饺 1kg 2", "牙膏 180g*2 2", "可乐 330ml*24 2",
                  "坚果礼盒 750g 2", "巧克力 252g 2", "黄灯笼辣椒酱 250g 2", "蛋挞 6个装 2", "芒果 500g 2"}));
    EXPECT_EQ(obj["hasNext"], 1);
    EXPECT_EQ(obj["data"][9]["price"], "9.90");
    EXPECT_EQ(obj["data"][9]["marketPrice"], "19.90")
        << "the goods' own original price, struck as everywhere";
    // Page 2 with the same position and an empty timeId holds the eleventh goods, whose
    // showBuyState differs from the first ten's.
    auto second = getJsonp(page("dezi/app/index_page/secKill", {{"latitude", "20.030000"},
                                                                {"longitude", "110.340000"},
                                                                {"pageNo", "2"},
                                                                {"pageSize", "10"},
                                                                {"timeId", ""}}))["obj"];
    ASSERT_EQ(second["data"].size(), 1u);
    EXPECT_EQ(second["data"][0]["productName"], "荔枝 500g");
    EXPECT_EQ(second["data"][0]["showBuyState"], "6");

    // A later session's goods carry another showBuyState than the running one's, and a session id
    // not among those listed answers "-1".
    auto later = load("S14-20260520")["obj"]["data"];
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0]["showBuyState"], "4");
    EXPECT_EQ(load("S10-20260101")["code"], "-1");
    auto evening = load("S20-20260520");
    EXPECT_EQ(evening["code"], "0");
    EXPECT_TRUE(evening["obj"]["data"].empty()) << "the evening sale sells only in 三亚";

    pass(4 * 3600);  // 14:30
    auto afternoon = load("")["obj"];
    // Once 10:00 is past the list begins at the 14:00 session, and the third entry is a 10:00
    // session again, under another id than the morning's.
    EXPECT_EQ(afternoon["grabeTimes"][0]["timeId"], "S14-20260520");
    EXPECT_EQ(afternoon["grabeTimes"][2]["timeId"], "S10-20260521");
    // 19800000 ms is 5.5 hours, from 14:30 to the 20:00 session.
    EXPECT_EQ(afternoon["timeRemain"], "19800000");

    // Latitude 0.5 puts the client far from every shop; the code is "1", not the "-1" of an
    // unknown session.
    EXPECT_EQ(load("", "0.5")["code"], "1") << "no shop near, no flash sale";
}

TEST_F(PromotionRequestsTest, CategoryCollectionGathersShopCategoriesUnderItsOwn) {
    // An empty current lets the back end choose the category; the collection and the position stay
    // fixed.
    auto collection = [&](const std::string& current) {
        return getJsonp(
            page("/dezi/app/index_page/toCommodityCateSetPage", {{"productCategoryCollectNo", "PC01"},
                                                                 {"currentCategoryNo", current},
                                                                 {"latitude", "20.030000"},
                                                                 {"longitude", "110.340000"}}));
    };
    // Only the shop ids, in reply order, so each case compares both which shops come and their
    // order.
    auto shopIds = [](const nlohmann::json& reply) {
        std::vector<std::string> ids;
        for (const auto& shop : reply["obj"]["shopProductList"])
            ids.push_back(shop["shopId"].get<std::string>());
        return ids;
    };
    auto first = collection("");
    ASSERT_EQ(first["code"], "0");
    EXPECT_EQ(first["obj"]["productCategoryCollectTitle"], "精选分类");
    const auto& list = first["obj"]["categoryList"];
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], (nlohmann::json{{"categoryNo", "PC0101"}, {"categoryName", "饮料"}}));
    // The fifth category has no categoryName key at all, so the whole object is compared.
    EXPECT_EQ(list[4], (nlohmann::json{{"categoryNo", "PC0105"}}));
    // No category asked: the first one, over two shops' drinks; the far shop's drinks stay out.
    EXPECT_EQ(first["obj"]["currentCategoryNo"], "PC0101");
    EXPECT_EQ(shopIds(first), (std::vector<std::string>{"1001", "1004"}));

    struct Case {
        std::string category;
        std::vector<std::string> shops;
        std::string firstGoods;
    };
    for (const Case& c : std::vector<Case>{{"PC0103", {"1001", "1004", "1005"}, "纯牛奶 250ml*6"},
                                           {"PC0105", {"1002"}, "芒果 500g"},
                                           {"PC9999", {}, ""}}) {
        auto reply = collection(c.category);
        EXPECT_EQ(shopIds(reply), c.shops) << c.category;
        // Only when shops are expected, since shopProductList[0] would not exist otherwise.
        if (!c.shops.empty()) {
            EXPECT_EQ(reply["obj"]["shopProductList"][0]["productList"][0]["productName"], c.firstGoods);
        }
    }
    // The snacks keep the sold-out 海苔脆片.
    bool soldOut = false;
    const auto snacks = collection("PC0102");
    // Only the first shop's snacks are searched; the || keeps soldOut true once the goods is
    // found.
    for (const auto& goods : snacks["obj"]["shopProductList"][0]["productList"])
        soldOut = soldOut || (goods["productName"] == "海苔脆片 60g" && goods["stock"] == "0");
    EXPECT_TRUE(soldOut);
}

}  // namespace
}  // namespace vomo::test
