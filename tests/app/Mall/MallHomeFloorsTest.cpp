/*
 * Checks how the mall home page models turn a home reply into floors and rows, and how the request
 * manager passes or drops home and recommendation replies. Floor type and template strings map to
 * small integers through two lookup tables, and a floor built from a dictionary must agree with
 * the static lookups. A page keeps the recommend floor and floors that have rows, and puts a head
 * row built from the floor's own fields ahead of its sub-floors when headType is "1". Relative
 * picture paths gain the image base from the environment while whole http(s) addresses stay as
 * given. The request tests replay canned server replies through MallFixture and record each
 * completion as a string.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CHomeDataModel.h"
#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "app/Mall/QKB2CHomeFloorModel.h"
#include "app/Mall/QKB2CHomeFloorSubFloorModel.h"
#include "app/Mall/QKB2CHomeRecommendModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallHomeFloorsTest : public ::testing::Test {
  protected:
    // Sets the image base before each test and removes it after, so prefixed picture paths are
    // compared against a known base and the variable does not reach other tests.
    void SetUp() override { setenv("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img/", 1); }
    void TearDown() override { unsetenv("VOMO_MALL_IMAGE_BASE_URL"); }
};

// The type lookup is an exact match: a different case, a trailing blank, an empty string, null or
// a number all give 0. Each of the ten templates has its own number, which does not follow the
// suffix order, and an unknown template, null or a non-string gives 0.
TEST_F(MallHomeFloorsTest, FloorTypesAndTemplatesFollowTheirTables) {
    struct Case {
        json type;
        int typeEnum;
        json style;
        int styleEnum;
    };
    // Type and style vary independently per row, so the last three rows keep a known type while
    // probing styles that map to 0.
    const std::vector<Case> cases = {
        {"banner", 1, "tpl_i_banner_s1", 1},
        {"channel", 2, "tpl_i_banner_s5", 2},
        {"hybrid", 3, "tpl_it_channel_s2", 3},
        {"recommend", 4, "tpl_i_gz_s3", 4},
        {"Banner", 0, "tpl_it_gzhs_s4", 5},
        {nullptr, 0, "tpl_i_gz_s6", 6},
        {4, 0, "tpl_i_gz_s9", 7},
        {"", 0, "tpl_i_gz_s7", 8},
        {"banner ", 0, "tpl_i_gz_s8", 9},
        {"hybrid", 3, "tpl_i_gz_s10", 10},
        {"hybrid", 3, "tpl_i_gz_s11", 0},
        {"hybrid", 3, nullptr, 0},
        {"hybrid", 3, 2, 0},
    };
    for (const Case& c : cases) {
        // MallField wraps the raw json value; streaming the case value names the failing row in
        // the output.
        EXPECT_EQ(QKB2CHomeFloorModel::floorTypeEnumFor(MallField(c.type)), c.typeEnum) << c.type;
        EXPECT_EQ(QKB2CHomeFloorModel::floorStyleEnumFor(MallField(c.style)), c.styleEnum) << c.style;
        // The floor takes both from its dictionary.
        const auto floor = QKB2CHomeFloorModel::initWithAttributes(
            {{"floorType", c.type},
             {"content", {{"floorStyle", c.style}, {"floorCellData", json::array({{}})}}}});
        // The type is read from the floor's top level and the style from inside "content",
        // matching the static lookups for the same values.
        EXPECT_EQ(floor->floorTypeEnum, c.typeEnum) << c.type;
        EXPECT_EQ(floor->floorStyleEnum, c.styleEnum) << c.style;
    }
}

/// A home reply holding one floor of each case the page must tell apart.
json homeReply() {
    const json cell = {{"imgUrl", "home/a.png"}, {"title", "A"}};
    // Five floors: recommend with empty content, a banner with no cells, a headed hybrid with two
    // sub-floors, a hybrid with headType "0" whose only sub-floor has no cells, and a channel with
    // an empty sub-floor list but its own style and two cells.
    return {
        {"code", "200"},
        {"obj",
         {{"showRecommend", "1"},
          {"floors",
           json::array({
               {{"floorType", "recommend"}, {"floorName", "猜你喜欢"}, {"content", json::object()}},
               {{"floorType", "banner"},
                {"floorName", "空"},
                {"content", {{"floorCellData", json::array()}}}},
               {{"floorType", "hybrid"},
                {"floorName", "带头"},
                {"headType", "1"},
                {"floorNameColor", "#123456"},
                {"moreName", "更多"},
                {"moreJump", {{"to", "category"}, {"params", {{"url", "u"}, {"prodNo", "P1"}}}}},
                {"content",
                 {{"subFloorNum", 2},
                  {"floorStyle", "tpl_i_gz_s3"},
                  {"subFloors",
                   json::array({{{"floorStyle", "tpl_i_banner_s5"},
                                 {"floorCellData", json::array({{{"imgUrl", "m/1.png"}},
                                                                {{"imgUrl", "http://cdn.test/2.png"}},
                                                                {{"title", "no picture"}},
                                                                {{"imgUrl", "m/3.png"}}})}},
                                {{"floorStyle", "tpl_i_gz_s7"}, {"floorCellData", json::array({cell})}}})}}}},
               {{"floorType", "hybrid"},
                {"floorName", "无头"},
                {"headType", "0"},
                {"content",
                 {{"subFloors",
                   json::array({{{"floorStyle", "tpl_i_gz_s8"}, {"floorCellData", json::array()}}})}}}},
               {{"floorType", "channel"},
                {"floorName", "空子楼层"},
                {"content",
                 {{"subFloors", json::array()},
                  {"floorStyle", "tpl_it_channel_s2"},
                  {"floorCellData", json::array({cell, cell})}}}},
           })}}}};
}

TEST_F(MallHomeFloorsTest, AHomePageKeepsFloorsWithRowsAndTheRecommendFloor) {
    // showRecommend arrives as the string "1" and is read as true.
    const QKB2CHomeDataModel page = QKB2CHomeDataModel::initWithAttributes(homeReply());
    EXPECT_TRUE(page.showRecommend);
    std::vector<std::string> names;
    for (const auto& floor : page.floors)
        names.push_back(floor->floorName.text().value_or("?"));
    // The banner with no cells is dropped, while the recommend floor is kept although it has no
    // rows.
    EXPECT_EQ(names, (std::vector<std::string>{"猜你喜欢", "带头", "无头", "空子楼层"}));
    EXPECT_TRUE(page.floors[0]->floorArray.empty());

    // Sub-floors after a head row made of the floor's own fields; the floor itself keeps no style.
    const auto& headed = *page.floors[1];
    // Once sub-floors exist the floor's own template is not kept: its style enum is 0 and the
    // style field is absent.
    EXPECT_EQ(headed.floorStyleEnum, 0);
    EXPECT_FALSE(headed.floorStyle.isPresent());
    // goodsNo comes from the prodNo inside moreJump's params.
    EXPECT_EQ(headed.goodsNo.text(), "P1");
    // Three rows: the head row, then the two sub-floors in reply order.
    ASSERT_EQ(headed.floorArray.size(), 3u);
    const auto head = std::dynamic_pointer_cast<QKB2CHomeFloorSubFloorModel>(headed.floorArray[0]);
    ASSERT_NE(head, nullptr);
    // The head row carries the kHeadRowStyle value and copies the name, name colour, "more" label,
    // jump target and url, but holds no cells.
    EXPECT_EQ(head->floorStyleEnum, QKB2CHomeFloorModel::kHeadRowStyle);
    EXPECT_EQ(head->floorName.text(), "带头");
    EXPECT_EQ(head->floorNameColor.text(), "#123456");
    EXPECT_EQ(head->moreName.text(), "更多");
    EXPECT_EQ(head->to.text(), "category");
    EXPECT_EQ(head->url.text(), "u");
    EXPECT_TRUE(head->floorArray.empty());

    // The middle banner: its pictures after the base unless whole; the cell without one adds none.
    const auto banner = std::dynamic_pointer_cast<QKB2CHomeFloorSubFloorModel>(headed.floorArray[1]);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->floorStyleEnum, 2);
    // All four cells stay rows, including the one without imgUrl, but only three pictures are
    // collected: relative paths gain the base and the whole http address is left as it is.
    EXPECT_EQ(banner->floorArray.size(), 4u);
    ASSERT_TRUE(banner->middleBannerImgUrlArray.has_value());
    EXPECT_EQ(*banner->middleBannerImgUrlArray,
              (std::vector<std::string>{"http://img.test/ecos_img/m/1.png", "http://cdn.test/2.png",
                                        "http://img.test/ecos_img/m/3.png"}));
    const auto grid = std::dynamic_pointer_cast<QKB2CHomeFloorSubFloorModel>(headed.floorArray[2]);
    ASSERT_NE(grid, nullptr);
    // A sub-floor with a non-banner template gets no middle-banner picture list.
    EXPECT_EQ(grid->floorStyleEnum, 8);
    EXPECT_FALSE(grid->middleBannerImgUrlArray.has_value());

    // headType "0": the sub-floors alone, even one without cells.
    ASSERT_EQ(page.floors[2]->floorArray.size(), 1u);
    // This sub-floor is kept although its cell list is empty, unlike a top-level floor without
    // cells.
    EXPECT_EQ(page.floors[2]->floorArray[0]->floorStyleEnum, 9);

    // An empty sub-floor list: style and cells from the content.
    EXPECT_EQ(page.floors[3]->floorStyleEnum, 3);
    EXPECT_EQ(page.floors[3]->floorArray.size(), 2u);
    // With no sub-floors the floor's style comes from the content and each content cell becomes a
    // QKB2CHomeFloorDetailModel row.
    EXPECT_NE(std::dynamic_pointer_cast<QKB2CHomeFloorDetailModel>(page.floors[3]->floorArray[0]), nullptr);
}

TEST_F(MallHomeFloorsTest, ACellsJumpSetsEveryTargetFieldReplacingItsOwnNumbers) {
    const json own = {{"imgUrl", "https://secure.test/x.png"},
                      {"productName", "椰子壳收纳碗"},
                      {"prodNo", "P100201"},
                      {"commoNo", "C1002"},
                      {"price", "29"},
                      {"state", 1}};
    // Without a jump, prodNo fills both goodsNo and productNo, commoNo fills commodityNo and
    // productName fills goodsName.
    const auto plain = QKB2CHomeFloorDetailModel::initWithAttributes(own);
    EXPECT_EQ(plain->imgUrl.text(), "https://secure.test/x.png");
    EXPECT_EQ(plain->goodsNo.text(), "P100201");
    EXPECT_EQ(plain->productNo.text(), "P100201");
    EXPECT_EQ(plain->commodityNo.text(), "C1002");
    EXPECT_EQ(plain->goodsName.text(), "椰子壳收纳碗");
    EXPECT_EQ(plain->price.text(), "29");
    EXPECT_FALSE(plain->to.isPresent());

    // Adding a jump sets the target fields from its params and clears goodsNo, prodNo and
    // commodityNo, which the params do not carry; productNo still keeps the cell's own number.
    json jumping = own;
    jumping["jump"] = {{"to", "search"}, {"params", {{"keyWord", "椰子"}, {"shopId", "MS01"}}}};
    const auto cell = QKB2CHomeFloorDetailModel::initWithAttributes(jumping);
    EXPECT_EQ(cell->to.text(), "search");
    EXPECT_EQ(cell->keyWord.text(), "椰子");
    EXPECT_EQ(cell->shopId.text(), "MS01");
    EXPECT_FALSE(cell->goodsNo.isPresent());
    EXPECT_FALSE(cell->prodNo.isPresent());
    EXPECT_FALSE(cell->commodityNo.isPresent());
    EXPECT_EQ(cell->productNo.text(), "P100201");

    // A cell without imgUrl has no picture field; a relative one gains the image base.
    EXPECT_FALSE(QKB2CHomeFloorDetailModel::initWithAttributes({{"title", "t"}})->imgUrl.isPresent());
    EXPECT_EQ(QKB2CHomeFloorDetailModel::initWithAttributes({{"imgUrl", "a.png"}})->imgUrl.text(),
              "http://img.test/ecos_img/a.png");
}

TEST_F(MallHomeFloorsTest, ARecommendPageHasItsHeadRowOnlyWhenHeadTypeIsOne) {
    // headType "1" as a string or the number 1 adds a head row before the two cells; "0" or null
    // gives the cells alone.
    for (const auto& [headType, rows] :
         std::vector<std::pair<json, std::size_t>>{{"1", 3u}, {1, 3u}, {"0", 2u}, {nullptr, 2u}}) {
        // The recommendation reply wraps its floor in "obj", and cells are read from
        // obj.floorCellData.
        const auto floor = QKB2CHomeRecommendModel::initWithAttributes(
            {{"obj",
              {{"headType", headType},
               {"floorName", "猜你喜欢"},
               {"floorCellData", json::array({{{"prodNo", "P1"}}, {{"prodNo", "P2"}}})}}}});
        ASSERT_EQ(floor->floorArray.size(), rows) << headType;
        if (rows == 3u) {
            EXPECT_EQ(floor->floorArray[0]->floorStyleEnum, QKB2CHomeFloorModel::kHeadRowStyle);
            EXPECT_EQ(floor->floorArray[0]->floorName.text(), "猜你喜欢");
        }
        // The last row is the second cell in every case, so the head row only ever shifts the
        // cells down.
        EXPECT_EQ(floor->floorArray.back()->goodsNo.text(), "P2");
    }
}

class MallHomeRequestsTest : public MallFixture {
  protected:
    std::vector<std::string> calls;
    // The returned completion appends "<reply dump or nil> <error code or nil>" to calls, so each
    // test compares completions as plain strings.
    MallReplyErrorCompletion recorder() {
        return [this](const json& reply, const MallError& error) {
            calls.push_back((reply.is_null() ? std::string("nil") : reply.dump()) + " " +
                            (error ? std::to_string(error->code) : std::string("nil")));
        };
    }
};

// Only the exact string "200" passes the reply on with no error; any other code, a trailing blank
// or a missing code gives a nil reply and also a nil error.
TEST_F(MallHomeRequestsTest, AHomePageOrRecommendationPassesOnlyWithCode200) {
    struct Case {
        const char* name;
        std::string text;
        std::string call;
    };
    const std::vector<Case> cases = {
        {"passed", R"({"code":"200","obj":{}})", R"({"code":"200","obj":{}} nil)"},
        {"other code", R"({"code":"500","obj":{}})", "nil nil"},
        {"code with a blank", R"({"code":"200 ","obj":{}})", "nil nil"},
        {"no code", R"({"obj":{}})", "nil nil"},
    };
    for (const Case& c : cases) {
        // Clearing before each request lets each expectation see exactly the one completion it
        // triggered.
        calls.clear();
        server.replyOnce("//index/home.ihtml", mall(c.text));
        manager->requestQKB2CHomePageDataCompletion(recorder());
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.name;
        server.replyOnce("//index/recommend.ihtml", mall(c.text));
        calls.clear();
        manager->requestGuessYouLikeByPageNo(2, 10, recorder());
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.name;
    }
    // The last request is the recommendation from the final case, with page number and page size
    // sent as query parameters after jsonpCallback=0.
    EXPECT_EQ(server.lastRequest().target, "//index/recommend.ihtml?jsonpCallback=0&pageNo=2&pageSize=10");
}

// A "null" body past the last page ends in a nil reply and nil error; the URL and raw response are
// logged, but neither the json parse-failure message nor a resultDic line appears.
TEST_F(MallHomeRequestsTest, ARecommendationPagePastTheEndIsNothingAndNoParseFailure) {
    platform::foundation::LogCapture log;
    server.replyOnce("//index/recommend.ihtml", mall("null"));
    manager->requestGuessYouLikeByPageNo(9, 10, recorder());
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(calls, std::vector<std::string>{"nil nil"});
    EXPECT_TRUE(log.contains("requestGuessYouLikeByPageNo->urlStr :"));
    EXPECT_TRUE(log.contains("requestGuessYouLikeCompletion->responseStr :0(null);"));
    EXPECT_FALSE(log.contains("json解析失败"));
    EXPECT_FALSE(log.contains("resultDic"));
}

}  // namespace
}  // namespace vomo::test
