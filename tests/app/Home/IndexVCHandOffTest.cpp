/*
 * Checks where IndexVC hands off a tapped home-page item: which screen it pushes and which inputs
 * that screen gets. Cases cover each target word in `to`, web items, a floor's promotion header
 * and the search icon; one more test checks IndexVC::isChinese. Each case starts from a home page
 * shown with no floors. opened() finishes the push, reads the top screen and pops back, so
 * hand-offs can run one after another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Home/IndexActivityVC.h"
#include "app/Home/IndexFloorModel.h"
#include "app/Home/IndexVC.h"
#include "app/Home/LifeServiceChnanelVC.h"
#include "app/Models/FloorCellData.h"
#include "app/Promotion/IndexSeckillVC.h"
#include "app/Promotion/NearbyShopActivityVC.h"
#include "app/Promotion/O2ONearbyCouponsVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OShopCollectionMasterVC.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/Home/IndexVCFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using vomo::FloorCellData;
using Text = std::optional<std::string>;

// Builds an item from the fields the hand-off reads: target word, parameters, state, title and web
// address.
std::shared_ptr<FloorCellData> item(Text to, json params = nullptr, Text state = std::nullopt,
                                    Text title = std::nullopt, Text webUrl = std::nullopt) {
    auto data = std::make_shared<FloorCellData>();
    data->to = std::move(to);
    data->params = std::move(params);
    data->state = std::move(state);
    data->title = std::move(title);
    data->webUrl = std::move(webUrl);
    return data;
}

class IndexVCHandOffTest : public vomo::test::IndexVCFixture {
  protected:
    void SetUp() override {
        IndexVCFixture::SetUp();
        server.reply(kFloorPath, floors(json::array()));
        home = showHome();
        ASSERT_NE(home, nullptr);
    }
    void TearDown() override {
        home.reset();
        IndexVCFixture::TearDown();
    }
    /// The screen the hand-off put over the home page (null when it stayed), which is then taken away.
    template <class Screen>
    std::shared_ptr<Screen> opened() {
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        // Fewer than two screens means the hand-off pushed nothing.
        if (navigation->viewControllers().size() < 2) {
            return nullptr;
        }
        auto top = navigation->topViewController();
        // Popping without animation and finishing transitions leaves the home page alone for the
        // next hand-off.
        navigation->popToRootViewControllerAnimated(false);
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        auto screen = std::dynamic_pointer_cast<Screen>(top);
        EXPECT_NE(screen, nullptr) << top->className();
        return screen;
    }
    bool stayed() {
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        return navigation->viewControllers().size() == 1;
    }

    std::shared_ptr<vomo::IndexVC> home;
};

TEST_F(IndexVCHandOffTest, EachTargetWordOpensItsScreenWithItsInputs) {
    platform::foundation::LogCapture log;
    // The product number comes from params' productId, with pushFromWhere 4 and one log line
    // naming it.
    home->indexAllCellGoView(item("productDetail", {{"productId", "SKU100101"}}));
    auto detail = opened<vomo::GoodsDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "SKU100101");
    EXPECT_EQ(detail->pushFromWhere, 4);
    EXPECT_EQ(log.count("goodsDetail.commoSkuNo :SKU100101"), 1);

    // Without parameters the number is empty and the log line shows "(null)".
    home->indexAllCellGoView(item("productDetail"));
    detail = opened<vomo::GoodsDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "");
    EXPECT_EQ(detail->pushFromWhere, 4);
    EXPECT_EQ(log.count("goodsDetail.commoSkuNo :(null)"), 1);

    // A channel opens only with state "1"; state "2" leaves the home page as it is.
    home->indexAllCellGoView(item("channelPage", {{"channelId", "CH02"}}, "2"));
    EXPECT_TRUE(stayed()) << "a channel not open yet";
    home->indexAllCellGoView(item("channelPage", {{"channelId", "CH01"}}, "1"));
    auto channel = opened<vomo::LifeServiceChnanelVC>();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->channelId, "CH01");

    // An empty title falls back to "限时秒杀" in titileStr; a non-empty one becomes the screen's
    // title.
    home->indexAllCellGoView(item("secKillPage", json::object(), std::nullopt, ""));
    auto sale = opened<vomo::IndexSeckillVC>();
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->titileStr, "限时秒杀");
    home->indexAllCellGoView(item("secKillPage", json::object(), std::nullopt, "午间秒杀"));
    sale = opened<vomo::IndexSeckillVC>();
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->title(), "午间秒杀");

    home->indexAllCellGoView(item("nearbyLimitBuy"));
    auto limited = opened<vomo::NearbyShopActivityVC>();
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->titileStr, "") << "no title, none set";

    home->indexAllCellGoView(item("nearbySearch", {{"keyword", "牛奶"}}));
    auto list = opened<vomo::SellerGoodsListVC>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->queryKeyWord, "牛奶");
    // nearbySearch passes its keyword as queryKeyWord and sets handelRequestGoodsType 3.
    EXPECT_EQ(list->handelRequestGoodsType, 3);

    home->indexAllCellGoView(
        item("productCategoryCollect", {{"productCategoryCollectNo", "PC01"}}, std::nullopt, "精选分类"));
    auto collection = opened<vomo::QKO2OShopCollectionMasterVC>();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->productCategoryCollectNo, "PC01");
    EXPECT_EQ(collection->title(), "精选分类");

    home->indexAllCellGoView(item("nearbyCouponPage"));
    EXPECT_NE(opened<vomo::O2ONearbyCouponsVC>(), nullptr);

    // promotionPage with no promotionId opens the activity page without one and marks pushToVc
    // "Banner".
    home->indexAllCellGoView(item("promotionPage", json::object()));
    auto activity = opened<vomo::IndexActivityVC>();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->promotionId, std::nullopt);
    EXPECT_EQ(home->pushToVc, "Banner");

    // Target words must match exactly: "PromotionPage" and an empty word open nothing.
    for (const char* word : {"PromotionPage", ""}) {
        home->indexAllCellGoView(item(word, {{"promotionId", "1"}}));
        EXPECT_TRUE(stayed()) << word;
    }
    auto none = item(std::nullopt);
    home->indexAllCellGoView(none);
    EXPECT_TRUE(stayed());
    EXPECT_EQ(home->tempFloorCellData, none) << "the last item is kept even when it opens nothing";
}

TEST_F(IndexVCHandOffTest, AWebItemOpensItsAddressEncodedWhenItHoldsChinese) {
    struct Case {
        const char* webUrl;
        const char* htmlString;  // null: nothing opens
    };
    // An empty address opens nothing. Other addresses are kept as given unless isChinese counts a
    // unit: "一" is U+4E00, the range's excluded lower end, so it stays, while "活动" is
    // percent-encoded.
    const Case cases[] = {
        {"", nullptr},
        {"http://127.0.0.1:1/wap/helpcenter.html", "http://127.0.0.1:1/wap/helpcenter.html"},
        {"http://127.0.0.1:1/一.html", "http://127.0.0.1:1/一.html"},
        {"http://127.0.0.1:1/活动.html", "http://127.0.0.1:1/%E6%B4%BB%E5%8A%A8.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.webUrl);
        home->indexAllCellGoView(item("web", json::object(), std::nullopt, "页面", std::string(c.webUrl)));
        if (c.htmlString == nullptr) {
            EXPECT_TRUE(stayed());
            continue;
        }
        auto web = opened<vomo::GoodsTuwenDetailVC>();
        ASSERT_NE(web, nullptr);
        // Web pages open with pushFromWhere 0.
        EXPECT_EQ(web->pushFromWhere, 0);
        EXPECT_EQ(web->htmlString, c.htmlString);
    }
}

TEST_F(IndexVCHandOffTest, APromotionHeaderFollowsItsFloorsOwnTarget) {
    auto floor = std::make_shared<vomo::IndexFloorModel>();
    floor->to = "promotionPage";
    floor->params = {{"promotionId", "PR02"}};
    auto goods = item("productDetail", {{"productId", "SKU1"}, {"promotionId", "PR09"}});
    goods->indexFloorModel = floor;
    auto banner = item("promotionPage", {{"promotionId", "PR01"}});

    // The banner hand-off takes promotionId from the item itself.
    home->indexBannerCellBtnClick(banner);
    EXPECT_EQ(opened<vomo::IndexActivityVC>()->promotionId, "PR01");
    // The normal-cell hand-off follows the item's floor. It copies the floor's params into
    // rootParams, opens the floor's PR02 rather than the item's PR09 and sets pushToVc
    // "NormalCell".
    home->indexNormalCellBtnClick(goods);
    EXPECT_EQ(home->pushToVc, "NormalCell");
    EXPECT_EQ(goods->rootParams, floor->params);
    EXPECT_EQ(opened<vomo::IndexActivityVC>()->promotionId, "PR02") << "the floor's own id";
    // A later banner tap sets pushToVc back to "Banner" and uses its own PR01.
    home->indexBannerCellBtnClick(banner);
    EXPECT_EQ(home->pushToVc, "Banner");
    EXPECT_EQ(opened<vomo::IndexActivityVC>()->promotionId, "PR01");

    // A floor aimed at productDetail takes the number from the item's own params.
    floor->to = "productDetail";
    home->indexNormalCellBtnClick(goods);
    EXPECT_EQ(opened<vomo::GoodsDetail>()->commoSkuNo, "SKU1") << "from the item's own parameters";
    // Other floor words, even ones indexAllCellGoView opens, open nothing from a normal cell.
    for (const char* word : {"secKillPage", "nearbySearch", "nearbyCouponPage", "xyz"}) {
        floor->to = word;
        home->indexNormalCellBtnClick(goods);
        EXPECT_TRUE(stayed()) << word;
    }

    // A promotion floor without goods: the promotion page without an id.
    home->indexNormalCellBtnClick(nullptr);
    auto activity = opened<vomo::IndexActivityVC>();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->promotionId, std::nullopt);
    ASSERT_NE(home->tempFloorCellData, nullptr);
}

TEST_F(IndexVCHandOffTest, TheSearchIconSearchesNearbyWithAnEmptyKeyword) {
    home->indexAllCellGoView(item("nearbySearch", {{"keyword", "椰子"}}));
    EXPECT_EQ(opened<vomo::SellerGoodsListVC>()->queryKeyWord, "椰子");
    // The search icon, found by its accessibility name, opens the list with an empty keyword, not
    // the last one searched.
    ASSERT_TRUE(ui::ScreenDriver::tap(ui::ScreenDriver::findViewByAccessibilityName("搜索")));
    auto list = opened<vomo::SellerGoodsListVC>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->queryKeyWord, "");
    EXPECT_EQ(list->handelRequestGoodsType, 3);
}

TEST(IndexVCIsChineseTest, CountsOnlyTheUnitsStrictlyInsideTheRange) {
    // Only units strictly between U+4E00 and U+9FFF count, and one is enough ("abc活"). U+20000,
    // beyond U+FFFF, does not count.
    const std::pair<const char*, bool> cases[] = {
        {"", false},       {"\u4E00", false}, {"\u4E01", true},      {"\u9FFE", true},
        {"\u9FFF", false}, {"abc活", true},   {"\U00020000", false},
    };
    for (const auto& [text, chinese] : cases) {
        EXPECT_EQ(vomo::IndexVC::isChinese(text), chinese) << text;
    }
}

}  // namespace
