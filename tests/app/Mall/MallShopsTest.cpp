/*
 * Tests the mall's shop, category, region and shop-list records built from JSON, and the
 * RequestManager calls that fetch them. MallShopRecordsTest sets VOMO_MALL_IMAGE_BASE_URL around
 * each test, so relative picture paths can be checked against that base. Each record is built by
 * initWithAttributes from a whole reply. MallShopRequestsTest uses the server fixture to check
 * which replies reach a completion, how search and shop-list queries are escaped, and what is
 * logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CAddresDetailModel.h"
#include "app/Mall/QKB2CAddresProvinceModel.h"
#include "app/Mall/QKB2CAddresRegionModel.h"
#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "app/Mall/QKB2CSearchGoodsModel.h"
#include "app/Mall/QKB2CShopCollectDetailModel.h"
#include "app/Mall/QKB2CShopCollectModel.h"
#include "app/Mall/QKB2CShopCollectSubModel.h"
#include "app/Mall/QKB2CShopHomeClassifyDetailModel.h"
#include "app/Mall/QKB2CShopHomeClassifyModel.h"
#include "app/Mall/QKB2CShopHomeClassifySubModel.h"
#include "app/Mall/QKB2CShopHomeDataModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;

// The image base is set before each test and removed after it, so no test sees another's value;
// setenv's third argument overwrites any earlier value.
class MallShopRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img/", 1); }
    void TearDown() override { unsetenv("VOMO_MALL_IMAGE_BASE_URL"); }
};

TEST_F(MallShopRecordsTest, AShopHomesPicturesGetTheBaseOnlyWhenRelative) {
    struct Case {
        const char* name;
        json backgroup;
        const char* background;  // null: stays absent
    };
    const std::vector<Case> cases = {
        {"whole", "http://shop.test/bg.png", "http://shop.test/bg.png"},
        {"secure", "https://shop.test/bg.png", "https://shop.test/bg.png"},
        {"relative", "shops/bg.png", "http://img.test/ecos_img/shops/bg.png"},
        {"absent", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // shopLogo is relative here, so it always gets the base; businessLicenseUrl never does.
        json shopInfo = {
            {"shopId", "MS01"}, {"shopLogo", "shops/logo.png"}, {"businessLicenseUrl", "lic.png"}};
        if (!c.backgroup.is_null())
            shopInfo["backgroup"] = c.backgroup;
        // The shop info is read from obj.shopInfo. shopInfoDic keeps that object exactly as given,
        // and the missing banner and floors give empty lists.
        const auto home = QKB2CShopHomeDataModel::initWithAttributes({{"obj", {{"shopInfo", shopInfo}}}});
        if (c.background)
            EXPECT_EQ(home.background.text(), c.background) << c.name;
        else
            EXPECT_FALSE(home.background.isPresent()) << c.name;
        EXPECT_EQ(home.shopLogo.text(), "http://img.test/ecos_img/shops/logo.png") << c.name;
        // The licence is an address of its own, kept as given.
        EXPECT_EQ(home.businessLicenseUrl.text(), "lic.png") << c.name;
        EXPECT_EQ(home.shopInfoDic.value(), shopInfo) << c.name;
        EXPECT_TRUE(home.banners.empty() && home.bannersURLarray.empty() && home.floors.empty()) << c.name;
    }
}

TEST_F(MallShopRecordsTest, ABannerWithoutAPictureIsABannerWithoutAnAddress) {
    // Four banners give four records but only three addresses, because the banner without imgUrl
    // keeps an absent field and is skipped in bannersURLarray.
    const auto home = QKB2CShopHomeDataModel::initWithAttributes(json::parse(R"({"obj": {
        "shopInfo": {"shopId": "MS01", "xnSettingId": "vm_1"},
        "banner": [{"imgUrl": "shops/b1.png", "title": "一"}, {"title": "公告"},
                   {"imgUrl": "https://cdn.test/b3.png", "title": "三"}, {"imgUrl": "http://cdn.test/b4.png"}],
        "floors": [{"floorName": "店长推荐", "data": [{"productName": "椰子壳收纳碗", "imgUrl": "goods/a.png"}]},
                   {"floorName": "空"}]}})"));
    EXPECT_EQ(home.shopId.text(), "MS01");
    EXPECT_EQ(home.xnSettingId.text(), "vm_1");
    ASSERT_EQ(home.banners.size(), 4u);
    EXPECT_FALSE(home.banners[1]->imgUrl.isPresent());
    EXPECT_EQ(home.banners[1]->title.text(), "公告");
    // Each address once, with the base once in front of a relative one.
    EXPECT_EQ(home.bannersURLarray,
              (std::vector<std::string>{"http://img.test/ecos_img/shops/b1.png", "https://cdn.test/b3.png",
                                        "http://cdn.test/b4.png"}));
    // The banner's own imgUrl holds the same prefixed address as the list entry.
    EXPECT_EQ(home.banners[0]->imgUrl.text(), home.bannersURLarray[0]);
    ASSERT_EQ(home.floors.size(), 2u);
    EXPECT_EQ(home.floors[0].floorName.text(), "店长推荐");
    ASSERT_EQ(home.floors[0].goodsArray.size(), 1u);
    // Goods inside a floor get the image base on a relative imgUrl too.
    EXPECT_EQ(home.floors[0].goodsArray[0]->imgUrl.text(), "http://img.test/ecos_img/goods/a.png");
    // A floor without data gets an empty goods list.
    EXPECT_TRUE(home.floors[1].goodsArray.empty());
}

TEST_F(MallShopRecordsTest, ACategoryTreeKeepsEveryLevelWithItsClass) {
    // Categories come from obj.productCategories. The first level is built as
    // QKB2CShopHomeClassifySubModel and every deeper level as QKB2CShopHomeClassifyDetailModel.
    // The root itself has no name or number.
    const auto root = QKB2CShopHomeClassifyModel::initWithAttributes(json::parse(R"({"code": "200", "obj": {
        "productCategories": [
            {"catName": "服饰", "catNo": "SC01", "subCategories": [
                {"catName": "上装", "catNo": "SC0101", "subCategories": [{"catName": "T恤", "catNo": "SC010101"}]},
                {"catName": "鞋履", "catNo": "SC0102"}]},
            {"catName": "家居", "catNo": "SC02"}]}})"));
    EXPECT_FALSE(root.catName.isPresent());
    EXPECT_FALSE(root.catNo.isPresent());
    ASSERT_EQ(root.subCategories.size(), 2u);
    const auto& clothes = root.subCategories[0];
    // dynamic_pointer_cast checks the runtime class behind the shared base pointer; a wrong class
    // gives null.
    EXPECT_NE(std::dynamic_pointer_cast<QKB2CShopHomeClassifySubModel>(clothes), nullptr);
    EXPECT_EQ(clothes->catName.text(), "服饰");
    ASSERT_EQ(clothes->subCategories.size(), 2u);
    const auto& tops = clothes->subCategories[0];
    EXPECT_NE(std::dynamic_pointer_cast<QKB2CShopHomeClassifyDetailModel>(tops), nullptr);
    EXPECT_EQ(tops->catNo.text(), "SC0101");
    ASSERT_EQ(tops->subCategories.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<QKB2CShopHomeClassifyDetailModel>(tops->subCategories[0]), nullptr);
    EXPECT_EQ(tops->subCategories[0]->catName.text(), "T恤");
    EXPECT_TRUE(tops->subCategories[0]->subCategories.empty());
    EXPECT_TRUE(clothes->subCategories[1]->subCategories.empty());
    EXPECT_TRUE(root.subCategories[1]->subCategories.empty());

    // A reply without obj yields no categories.
    EXPECT_TRUE(QKB2CShopHomeClassifyModel::initWithAttributes({{"code", "200"}}).subCategories.empty());
}

TEST_F(MallShopRecordsTest, EveryProvinceCarriesItsRegionsName) {
    // Each province carries the geoRegionName of the region holding it. geoRegionCode is filled on
    // neither level, and a region without provinces gets an empty list.
    const auto regions = QKB2CAddresRegionModel::initWithAttributes(json::parse(R"({"code": "200", "obj": {
        "geoRegions": [
            {"geoRegionCode": "R01", "geoRegionName": "华南", "provinces": [
                {"provinceCode": "460000", "provinceName": "海南省"}, {"provinceCode": "440000", "provinceName": "广东省"}]},
            {"geoRegionCode": "R02", "geoRegionName": "华东", "provinces": [{"provinceCode": "310000", "provinceName": "上海市"}]},
            {"geoRegionName": "空"}]}})"));
    ASSERT_EQ(regions.geoRegions.size(), 3u);
    EXPECT_TRUE(regions.geoRegions[2]->provinces.empty());
    std::vector<std::string> seen;
    for (const auto& region : regions.geoRegions) {
        EXPECT_FALSE(region->geoRegionCode.isPresent());
        for (const auto& province : region->provinces) {
            EXPECT_FALSE(province->geoRegionCode.isPresent());
            // value_or("?") makes an absent field visible as ? in the compared strings.
            seen.push_back(province->geoRegionName.text().value_or("?") + " " +
                           province->provinceName.text().value_or("?") + " " +
                           province->provinceCode.text().value_or("?"));
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"华南 海南省 460000", "华南 广东省 440000", "华东 上海市 310000"}));
    // A reply without obj yields no regions.
    EXPECT_TRUE(QKB2CAddresRegionModel::initWithAttributes({{"code", "200"}}).geoRegions.empty());
}

TEST_F(MallShopRecordsTest, AShopListTakesItsProvinceFromTheTopOfTheReplyOnly) {
    // provinceCode and provinceName come only from the reply's top level, so obj.provinceCode 999
    // is ignored.
    const auto list = QKB2CShopCollectModel::initWithAttributes(json::parse(R"({"code": "200",
        "provinceCode": "460000", "provinceName": "海南省",
        "obj": {"provinceCode": "999", "data": [
            {"shopId": "MS01", "shopName": "椰风海韵旗舰店", "shopLogo": "shops/MS01-logo.png",
             "locationStr": "海南省 三亚市", "productNum": 8, "productList": [
                {"productName": "椰子印花文化衫", "imgUrl": "goods/C1001-1.png", "price": 59, "prodNo": "P100101",
                 "commoNo": "C1001"},
                {"productName": "椰子壳收纳碗", "imgUrl": "http://cdn.test/C1002.png"}]},
            {"shopId": "MS02", "shopLogo": "https://cdn.test/MS02.png"}]}})"));
    EXPECT_EQ(list.provinceCode.text(), "460000");
    EXPECT_EQ(list.provinceName.text(), "海南省");
    ASSERT_EQ(list.data.size(), 2u);
    const auto& shop = list.data[0];
    EXPECT_EQ(shop->shopName.text(), "椰风海韵旗舰店");
    EXPECT_EQ(shop->shopLogo.text(), "http://img.test/ecos_img/shops/MS01-logo.png");
    EXPECT_EQ(shop->locationStr.text(), "海南省 三亚市");
    // productNum and price keep their raw JSON numbers as MallField values rather than text.
    EXPECT_EQ(shop->productNum, MallField(json(8)));
    ASSERT_EQ(shop->productList.size(), 2u);
    EXPECT_EQ(shop->productList[0]->imgUrl.text(), "http://img.test/ecos_img/goods/C1001-1.png");
    EXPECT_EQ(shop->productList[0]->price, MallField(json(59)));
    EXPECT_EQ(shop->productList[0]->prodNo.text(), "P100101");
    EXPECT_EQ(shop->productList[0]->commoNo.text(), "C1001");
    // An absolute picture address is kept unchanged, while the relative one above gets the base.
    EXPECT_EQ(shop->productList[1]->imgUrl.text(), "http://cdn.test/C1002.png");
    EXPECT_EQ(list.data[1]->shopLogo.text(), "https://cdn.test/MS02.png");
    EXPECT_TRUE(list.data[1]->productList.empty());

    // The same keys placed only inside obj leave both fields absent.
    const auto inside = QKB2CShopCollectModel::initWithAttributes(
        {{"code", "200"}, {"obj", {{"provinceCode", "460000"}, {"provinceName", "海南省"}}}});
    EXPECT_FALSE(inside.provinceCode.isPresent());
    EXPECT_FALSE(inside.provinceName.isPresent());
    EXPECT_TRUE(inside.data.empty());
}

// The paths begin with a double slash, which is the form of the target the server receives.
class MallShopRequestsTest : public MallFixture {
  protected:
    static constexpr const char* kSearchPath = "//mall/CommodityList/api/searchShopProduct.ihtml";
    using Items = MallRecords<std::shared_ptr<QKB2CSearchGoodsModel>>;

    // Renders an error as its code, or nil when there is none, so each completion can be recorded
    // as one comparable string.
    static std::string error(const MallError& error) { return error ? std::to_string(error->code) : "nil"; }
};

// All four requests follow one rule: the completion runs once and gets the reply only when code is
// exactly the string "200". Another code, or one with a trailing space, gives a null reply and no
// error. A 503 response gives a null reply with error -1011.
TEST_F(MallShopRequestsTest, ReplyRequestsPassOnlyWithCode200) {
    struct Request {
        const char* name;
        std::string path;
        // Each request is wrapped so the loop can send it with fixed arguments and a shared
        // completion.
        std::function<void(RequestManager&, MallReplyErrorCompletion)> send;
    };
    const std::vector<Request> requests = {
        {"shop home", "//mall/shop/api/shopHome.ihtml",
         [](RequestManager& m, MallReplyErrorCompletion c) {
             m.requestShopHomeWithShopId(std::string("MS01"), c);
         }},
        {"categories", "//mall/shop/api/shopProductCategories.ihtml",
         [](RequestManager& m, MallReplyErrorCompletion c) {
             m.requestShopHomeClassifyWithShopId(std::string("MS01"), c);
         }},
        {"regions", "//mall/CommodityList/api/geoRegion.ihtml",
         [](RequestManager& m, MallReplyErrorCompletion c) { m.requestB2CGEOAreaCompletion(c); }},
        {"shop list", "//mall/ShopList/api/shopList.ihtml",
         [](RequestManager& m, MallReplyErrorCompletion c) {
             m.requestB2CShopListWithProvinceCode(std::string("460000"), std::string("海南省"), 1, 10, c);
         }},
    };
    struct Case {
        const char* outcome;
        TestServer::Reply reply;
        const char* call;
    };
    const std::vector<Case> cases = {
        {"code 200", mall(R"({"code":"200","obj":{}})"), "reply nil"},
        {"other code", mall(R"({"code":"500","result":true})"), "nil nil"},
        {"code with a space", mall(R"({"code":"200 "})"), "nil nil"},
        {"transport", TestServer::Reply::text("down", 503), "nil -1011"},
    };
    for (const Request& r : requests) {
        for (const Case& c : cases) {
            std::vector<std::string> calls;
            // Installs this case's reply on the request's path before sending.
            server.replyOnce(r.path, c.reply);
            r.send(*manager, [&calls](const json& reply, const MallError& e) {
                calls.push_back(std::string(reply.is_null() ? "nil" : "reply") + " " + error(e));
            });
            ASSERT_TRUE(settleRequests());
            EXPECT_EQ(calls, std::vector<std::string>{c.call}) << r.name << " " << c.outcome;
        }
    }
}

// An absent keyword or category is sent as empty text. The keyword is percent-escaped and then
// escaped again, so each % of the first pass becomes %25. For example, & becomes %26 and then
// %2526, and a space becomes %20 and then %2520. catNo is sent as given.
TEST_F(MallShopRequestsTest, AShopSearchSendsEmptyTextForWhatIsAbsentAndTheWordEscapedTwice) {
    server.reply(kSearchPath, mall(R"({"code":"200"})"));
    struct Case {
        Text keyword;
        Text catNo;
        const char* query;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "keyWord=&catNo=&"},
        {std::string(""), std::string("SC01"), "keyWord=&catNo=SC01&"},
        {std::string("牛奶 2"), std::nullopt, "keyWord=%25E7%2589%259B%25E5%25A5%25B6%25202&catNo=&"},
        {std::string("A&B"), std::string("SC02"), "keyWord=A%2526B&catNo=SC02&"},
    };
    for (const Case& c : cases) {
        manager->requestShopHomeSearchCommoByOrderCompletionWithShopId(
            std::string("MS01"), c.keyword, c.catNo, std::string("price"), 2, 20, nullptr);
        ASSERT_TRUE(settleRequests());
        // The query parameters always come in this order: shopId, keyWord, catNo, sortKey, pageNo,
        // pageSize.
        EXPECT_EQ(server.lastRequest().target, std::string(kSearchPath) + "?jsonpCallback=0&shopId=MS01&" +
                                                   c.query + "sortKey=price&pageNo=2&pageSize=20");
    }
}

// Unlike the reply requests, a search passes its list whatever code says. Items come from
// obj.data, so code 500 with two items still gives two, and a reply without obj.data gives an
// empty list. Unparseable text gives nil with 3840, and a 503 gives nil with -1011.
TEST_F(MallShopRequestsTest, AShopSearchsOutcomes) {
    struct Case {
        const char* outcome;
        TestServer::Reply reply;
        const char* call;
    };
    const std::vector<Case> cases = {
        {"passed",
         mall(R"({"code":"200","obj":{"data":[{"productName":"椰子壳收纳碗","imgUrl":"goods/a.png"}]}})"),
         "1 nil"},
        {"any code passes", mall(R"({"code":"500","obj":{"data":[{},{}]}})"), "2 nil"},
        {"code without obj.data", mall(R"({"code":"200"})"), "0 nil"},
        {"no code", mall(R"({"result":true,"obj":{"data":[{}]}})"), "0 nil"},
        {"not JSON", TestServer::Reply::text("0(<x>);"), "nil 3840"},
        {"transport", TestServer::Reply::text("down", 503), "nil -1011"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        Items last;
        server.replyOnce(kSearchPath, c.reply);
        platform::foundation::LogCapture log;
        manager->requestShopHomeSearchCommoByOrderCompletionWithShopId(
            std::string("MS01"), std::string("椰子"), std::nullopt, std::string("price"), 1, 10,
            [&](const Items& list, const MallError& e) {
                // Records the list size, or nil for no list, together with the error.
                calls.push_back((list ? std::to_string(list->size()) : "nil") + " " + error(e));
                last = list;
            });
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.outcome;
        if (std::string(c.outcome) == "passed") {
            // A search item's imgURL gets the image base like the other records' pictures.
            EXPECT_EQ((*last)[0]->imgURL.text(), "http://img.test/ecos_img/goods/a.png");
            EXPECT_TRUE(
                log.contains("requestShopHomeSearchCommoByOrderCompletionWithShopId->searchResults :("));
        }
    }
}

// The province name is percent-escaped only once, unlike the search keyword. The shop list logs
// its URL, but the category request logs only its reply.
TEST_F(MallShopRequestsTest, AProvinceNameIsEscapedOnceAndTheCategoriesWriteNoUrlLine) {
    server.reply("//mall/ShopList/api/shopList.ihtml", mall(R"({"code":"200"})"));
    server.reply("//mall/shop/api/shopProductCategories.ihtml", mall(R"({"code":"200"})"));
    platform::foundation::LogCapture log;
    manager->requestB2CShopListWithProvinceCode(std::string("460000"), std::string("海南省"), 1, 10, nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target,
              "//mall/ShopList/api/"
              "shopList.ihtml?jsonpCallback=0&provinceCode=460000&provinceName=%E6%B5%B7%E5%8D%97%E7%9C%81&"
              "pageNo=1&"
              "pageSize=10");
    EXPECT_TRUE(log.contains("requestB2CShopListWithProvinceCode->urlStr :"));
    manager->requestShopHomeClassifyWithShopId(std::string("MS01"), nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_FALSE(log.contains("requestShopHomeClassifyWithShopId->urlStr"));
    EXPECT_TRUE(log.contains("requestShopHomeClassifyWithShopId->resultDic :"));
}

}  // namespace
}  // namespace vomo::test
