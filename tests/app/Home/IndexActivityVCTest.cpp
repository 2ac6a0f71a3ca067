/*
 * Tests the promotion list page. The page fetches shops with their goods from the list endpoint
 * one page at a time and shows a summary row, then one section per shop with a header row and
 * goods two to a row. A toolbar adds goods to the cart through a second endpoint. The helpers
 * build JSON replies, queue the first reply before pushing the page, and read back what the table
 * shows. The fake server records each request body, so the tests check both what the page sent and
 * how it reacted. Each reply must be queued with replyOnce before the action that sends it, then
 * waited for and settled before asserting.
 */
#include "app/Home/IndexActivityVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/IndexActivityCell.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Home/IndexNormalCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"
#include "tests/support/RowInView.h"

namespace {

namespace ui = platform::ui;
using ui::IndexPath;
using vomo::IndexActivityVC;
using Reply = vomo::test::TestServer::Reply;

// Endpoint of the paged shop-and-goods list; every request's pageNo is read from its body.
constexpr const char* kListPath = "/dezi/app/index_page/toPreferentialPromotionPage.ihtml";
// Endpoint the add-to-cart buttons post to.
constexpr const char* kAddToCartPath = "/dezi/cart2/addprotocart.ihtml";

// Stock defaults to "9" so the goods can be added. An empty imgUrl yields a relative
// "goods/<id>.png" path, and every goods gets the price "12.5".
nlohmann::json activityGoods(const std::string& id, const std::string& stock = "9",
                             const std::string& imgUrl = "") {
    return {{"productId", id},
            {"productName", "商品" + id},
            {"imgUrl", imgUrl.empty() ? "goods/" + id + ".png" : imgUrl},
            {"price", "12.5"},
            {"stock", stock}};
}

// Every shop gets distance "350", shown with an "m" suffix in the header.
nlohmann::json shop(const std::string& id, const std::string& name, nlohmann::json productList) {
    return {{"shopId", id}, {"shopName", name}, {"distance", "350"}, {"productList", std::move(productList)}};
}

// hasNext 1 keeps the load-more footer shown. The summary counts are fixed at "2" shops and "4"
// goods whatever the shop list holds.
nlohmann::json listPage(nlohmann::json shopList, int hasNext = 0) {
    return {{"code", "0"},
            {"msg", ""},
            {"obj",
             {{"promotionTitle", "本周特惠"},
              {"total", "2"},
              {"productNum", "4"},
              {"hasNext", hasNext},
              {"shopList", std::move(shopList)}}}};
}

/// Two shops: the first with three goods (one picture already an address), the second with one.
nlohmann::json twoShops() {
    return listPage({shop("S1", "青禾便利店",
                          {activityGoods("a1"), activityGoods("a2", "9", "http://cdn.example/a2.png"),
                           activityGoods("a3")}),
                     shop("S2", "椰林超市", nlohmann::json::array({activityGoods("b1")}))});
}

class IndexActivityVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        vomo::AppCacheManager::resetClassInitialization();
    }

    // open() may run several times in one test, so the tabs are built only once. The first reply
    // is queued before the push because loading the page sends the first list request.
    std::shared_ptr<IndexActivityVC> open(const Reply& first) {
        if (!tabs) {
            showTabs({});
        }
        server.replyOnce(kListPath, first);
        auto page = std::dynamic_pointer_cast<IndexActivityVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "IndexActivityVC"));
        // Set before the push so the first request already carries this promotion id.
        page->promotionId = "PR02";
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }
    // Stores a chosen location in the cache, which the page reads when building its first request.
    static void placeAt(double latitude, double longitude) {
        vomo::LocationModel place;
        place.latitude = latitude;
        place.longitude = longitude;
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
    }
    /// The rows of each section.
    static std::vector<long> rows(IndexActivityVC& page) {
        std::vector<long> out;
        for (long s = 0; s < page.mTableView->numberOfSections(); ++s) {
            out.push_back(page.mTableView->numberOfRowsInSection(s));
        }
        return out;
    }
    static std::shared_ptr<vomo::IndexActivityCell> goodsRow(IndexActivityVC& page, long section, long row) {
        return std::dynamic_pointer_cast<vomo::IndexActivityCell>(
            vomo::test::rowInView(*page.mTableView, IndexPath{section, row}));
    }
    /// Each section's shop name and the goods ids of its rows, as the table shows them.
    static std::vector<std::string> shown(IndexActivityVC& page) {
        std::vector<std::string> out;
        // Starts at section 1 to skip the summary. Row 0 of each section is the shop header, and
        // rows from 1 on hold the goods.
        for (long s = 1; s < page.mTableView->numberOfSections(); ++s) {
            auto header = std::dynamic_pointer_cast<vomo::IndexNormalCell>(
                vomo::test::rowInView(*page.mTableView, IndexPath{s, 0}));
            // "?:" marks a section whose row 0 is not a shop header.
            std::string line = header ? header->titileLbl->text() + ":" : std::string("?:");
            for (long r = 1; r < page.mTableView->numberOfRowsInSection(s); ++r) {
                auto row = goodsRow(page, s, r);
                for (const auto& item : row->dataArray()) {
                    line += " " + item.productId.value_or("");
                }
            }
            out.push_back(line);
        }
        return out;
    }
    static ui::Label& barLabel(IndexActivityVC& page, long tag) {
        // The dynamic_cast throws std::bad_cast if the tagged view is not a label.
        return dynamic_cast<ui::Label&>(*page.toolbarCntrView->viewWithTag(tag));
    }
    static bool footerShown(IndexActivityVC& page) {
        return !ui::RefreshAutoFooter::footerOf(*page.mTableView)->isHidden();
    }
    // pageNo of every list request in send order; an empty string where a body has none.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> out;
        for (const auto& data : dataSentTo(kListPath)) {
            out.push_back(data.value("pageNo", ""));
        }
        return out;
    }
    void loadMore(IndexActivityVC& page, const Reply& reply) {
        server.replyOnce(kListPath, reply);
        // The count is taken before the call, so the wait needs one request beyond those already
        // sent.
        const auto sent = dataSentTo(kListPath).size();
        page.loadMore();
        ASSERT_TRUE(waitForRequests(kListPath, sent + 1));
        settle();
    }
};

TEST_F(IndexActivityVCTest, ShowsTheSummaryAndEachShopWithItsGoodsTwoToARow) {
    placeAt(20.03, 110.34);
    auto page = open(jsonp(twoShops()));
    ASSERT_EQ(dataSentTo(kListPath).size(), 1u);
    // The cached 20.03 and 110.34 come back as 20.030001 and 110.339996, the values those numbers
    // take as floats printed with six decimals.
    EXPECT_EQ(dataSentTo(kListPath)[0], (nlohmann::json{{"latitude", "20.030001"},
                                                        {"longitude", "110.339996"},
                                                        {"pageNo", "1"},
                                                        {"pageSize", "10"},
                                                        {"promotionId", "PR02"}}))
        << "the location goes in single precision";
    EXPECT_EQ(page->title(), "本周特惠");
    // One summary row, then S1 with a header plus two rows for three goods, then S2 with a header
    // plus one row.
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 3, 2}));

    auto summary = std::dynamic_pointer_cast<vomo::IndexTableViewCellMore>(
        page->mTableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->moreTitleLbl->text(), "附近2个门店，共4个商品");
    auto header = std::dynamic_pointer_cast<vomo::IndexNormalCell>(
        page->mTableView->cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titileLbl->text(), "青禾便利店");
    EXPECT_EQ(header->distanceLbl->text(), "350m");
    EXPECT_EQ(shown(*page), (std::vector<std::string>{"青禾便利店: a1 a2 a3", "椰林超市: b1"}));

    // Summary, header and goods rows have heights of 36, 54 and 247.5.
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 36);
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{1, 0}).height(), 54);
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{1, 1}).height(), 247.5);
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{2, 1}).height(), 247.5);

    auto first = goodsRow(*page, 1, 1);
    ASSERT_EQ(first->dataArray().size(), 2u);
    // A relative picture path gets the image base prefixed, while an absolute address is kept as
    // given.
    EXPECT_EQ(first->dataArray()[0].imgUrl, std::string(kImageBase) + "goods/a1.png");
    EXPECT_EQ(first->dataArray()[1].imgUrl, "http://cdn.example/a2.png");
    // The price "12.5" is shown with two decimals between the currency sign and the unit.
    EXPECT_EQ(dynamic_cast<ui::Label&>(*first->viewWithTag(6000)).text(), "¥12.50元");
    // Row 2 of the first shop holds a3 alone: the first slot's view (3000) shows, the second
    // slot's view (3001) is hidden, and view 8000 still shows.
    auto single = goodsRow(*page, 1, 2);
    EXPECT_FALSE(single->viewWithTag(3000)->isHidden());
    EXPECT_TRUE(single->viewWithTag(3001)->isHidden());
    EXPECT_FALSE(single->viewWithTag(8000)->isHidden());

    // The bar shows the cart button alone until a cart reply.
    EXPECT_FALSE(page->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kCartTag)->isHidden());
    EXPECT_EQ(page->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kAddToCartTag), nullptr);
    EXPECT_TRUE(barLabel(*page, vomo::GoodsCartToolbar::kPriceTag).isHidden());
    EXPECT_TRUE(barLabel(*page, vomo::GoodsCartToolbar::kBadgeTag).isHidden());
}

TEST_F(IndexActivityVCTest, WithoutAChosenLocationOrShopsOnlyTheSummaryShowsAndNothingReadsNull) {
    // No cached location and no shops.
    nlohmann::json bare = {{"code", "0"}, {"obj", {{"shopList", nlohmann::json::array()}, {"hasNext", 0}}}};
    auto page = open(jsonp(bare));
    // Without a cached location, the coordinates are sent as zero.
    EXPECT_EQ(dataSentTo(kListPath)[0]["latitude"], "0.000000");
    EXPECT_EQ(dataSentTo(kListPath)[0]["longitude"], "0.000000");
    EXPECT_EQ(rows(*page), std::vector<long>{1});
    auto summary = std::dynamic_pointer_cast<vomo::IndexTableViewCellMore>(
        page->mTableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    // Missing totals leave gaps in the summary text, and a missing promotion title leaves the page
    // title empty.
    EXPECT_EQ(summary->moreTitleLbl->text(), "附近个门店，共个商品");
    EXPECT_EQ(page->title(), "");

    // Goods without a price show an empty price label. A shop without a distance shows an empty
    // distance. A shop without a product list gets a header row only.
    nlohmann::json unpriced = activityGoods("c1");
    unpriced.erase("price");
    nlohmann::json far = {{"shopId", "S9"}, {"shopName", "远处小店"}, {"productList", {unpriced}}};
    nlohmann::json empty = {{"shopId", "S8"}, {"shopName", "空店"}};
    server.replyOnce(kListPath, jsonp(listPage({far, empty})));
    page->refreshData();
    ASSERT_TRUE(waitForRequests(kListPath, 2));
    settle();
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 2, 1})) << "a shop without goods shows its header alone";
    auto header = std::dynamic_pointer_cast<vomo::IndexNormalCell>(
        page->mTableView->cellForRowAtIndexPath(IndexPath{1, 0}));
    EXPECT_EQ(header->distanceLbl->text(), "");
    EXPECT_EQ(dynamic_cast<ui::Label&>(*goodsRow(*page, 1, 1)->viewWithTag(6000)).text(), "");
}

TEST_F(IndexActivityVCTest, PagesAppendByThePageAskedForAlsoAfterComingBackAndAPullDownStartsOver) {
    auto page = open(jsonp(listPage(
        nlohmann::json::array({shop("S1", "一号店", nlohmann::json::array({activityGoods("a1")}))}), 1)));
    EXPECT_TRUE(footerShown(*page));
    // After page 1 with hasNext 1, the counter already points at page 2.
    EXPECT_EQ(page->page, 2);

    // Coming back from another screen keeps the counter: the next load-more adds page 2.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    stack(0).popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(page->title(), "本周特惠");
    loadMore(
        *page,
        jsonp(listPage(
            nlohmann::json::array({shop("S2", "二号店", {activityGoods("b1"), activityGoods("b2")})}), 0)));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(shown(*page), (std::vector<std::string>{"一号店: a1", "二号店: b1 b2"}));
    EXPECT_FALSE(footerShown(*page));

    // A failed page leaves the list as it was.
    for (const auto& failure : {jsonp({{"code", "-1"}, {"msg", "活动不存在"}}), Reply::text("busy", 503)}) {
        loadMore(*page, failure);
        EXPECT_EQ(shown(*page), (std::vector<std::string>{"一号店: a1", "二号店: b1 b2"}));
        EXPECT_FALSE(page->errorTipView->isVisible());
    }

    server.replyOnce(
        kListPath,
        jsonp(listPage(
            nlohmann::json::array({shop("S1", "一号店", nlohmann::json::array({activityGoods("a1")}))}), 1)));
    page->refreshData();
    // Five list requests: the first page, one load-more, two failed load-mores and this refresh.
    ASSERT_TRUE(waitForRequests(kListPath, 5));
    settle();
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(shown(*page), std::vector<std::string>{"一号店: a1"}) << "no shop listed twice";
    EXPECT_TRUE(footerShown(*page));
    // A refresh asks for page 1 again, replaces the shops instead of appending them, and sets the
    // counter back to 2.
    EXPECT_EQ(page->page, 2);
}

TEST_F(IndexActivityVCTest, EachShopEntryKeepsItsOwnGoodsWhateverItsId) {
    nlohmann::json noId = {
        {"shopName", "无号店"}, {"distance", "80"}, {"productList", {activityGoods("n1")}}};
    // Two entries share the id S1, and one entry has no id at all.
    auto page = open(
        jsonp(listPage({shop("S1", "早班", {activityGoods("a1"), activityGoods("a2"), activityGoods("a3")}),
                        shop("S1", "晚班", nlohmann::json::array({activityGoods("z1")})), noId})));
    // Early shift: header plus two rows for three goods. Late shift and the shop without an id:
    // header plus one row each.
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 3, 2, 2}));
    EXPECT_EQ(shown(*page), (std::vector<std::string>{"早班: a1 a2 a3", "晚班: z1", "无号店: n1"}));
}

TEST_F(IndexActivityVCTest, AddToCartRepliesDecideTheTextsAlertsBarAndErrorView) {
    struct Case {
        const char* what;
        Reply reply;
        // Checked by looking for the add-to-cart text anywhere on screen.
        const char* hud;           // a short text shown, or none
        const char* alertMessage;  // the alert's message, or no alert
        const char* alertButton;
        // Any other value is also the errorStatus the page must hold.
        long errorStatus;   // 0: the error view stays hidden
        const char* total;  // the bar's total, or hidden
        const char* badge;
    };
    const std::vector<Case> cases = {
        {"added", jsonp({{"code", "0"}, {"obj", {{"priceTotalApp", "25.00"}, {"prodQuantityApp", 2}}}}),
         "已加入购物车", nullptr, nullptr, 0, "¥25.00", "2"},
        {"too few in stock", jsonp({{"code", "-6"}, {"msg", "库存不足"}}), nullptr, "库存不足", "确定", 0,
         nullptr, nullptr},
        {"taken off the shelf", jsonp({{"code", "-1"}, {"msg", "没有上架"}}), nullptr, "没有上架", "知道了",
         0, nullptr, nullptr},
        {"refused", jsonp({{"code", "-1"}, {"msg", "店铺休息中"}}), nullptr, "店铺休息中", "知道了", 0,
         nullptr, nullptr},
        {"empty obj", jsonp({{"code", "0"}, {"obj", nlohmann::json::object()}}), nullptr, "没有数据",
         "知道了", 0, nullptr, nullptr},
        {"no reply", Reply::text("busy", 503), nullptr, nullptr, nullptr, 300, nullptr, nullptr},
    };
    // Logged in once, before the loop. Each case opens a fresh page and pops back to the root at
    // the end.
    logIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        auto page = open(jsonp(twoShops()));
        const auto rowsBefore = rows(*page);
        server.replyOnce(kAddToCartPath, c.reply);
        const auto sent = dataSentTo(kAddToCartPath).size();
        // Button 7001 of row (1,1) belongs to a2, the second goods of that row. The body must
        // carry its absolute picture, quantity "1" and sell type "1".
        dynamic_cast<ui::Button&>(*goodsRow(*page, 1, 1)->viewWithTag(7001)).tap();
        ASSERT_TRUE(waitForRequests(kAddToCartPath, sent + 1));
        settle();
        EXPECT_EQ(
            dataSentTo(kAddToCartPath).back(),
            (nlohmann::json{
                {"proNo", "a2"}, {"picUrl", "http://cdn.example/a2.png"}, {"num", "1"}, {"sellType", "1"}}));
        EXPECT_EQ(ui::ScreenDriver::findViewByText("已加入购物车") != nullptr, c.hud != nullptr);
        auto alert = ui::AlertView::frontAlert();
        ASSERT_EQ(alert != nullptr, c.alertMessage != nullptr);
        if (alert) {
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), c.alertMessage);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), c.alertButton);
            // Tapping the only button closes the alert before the next checks.
            alert->tapButtonAtIndex(0);
        }
        EXPECT_EQ(page->errorTipView->isVisible(), c.errorStatus != 0);
        if (c.errorStatus != 0) {
            EXPECT_EQ(page->errorStatus, c.errorStatus);
            EXPECT_EQ(page->errorBtn->currentTitle(), "重新加载");
        }
        auto& total = barLabel(*page, vomo::GoodsCartToolbar::kPriceTag);
        auto& badge = barLabel(*page, vomo::GoodsCartToolbar::kBadgeTag);
        EXPECT_EQ(!total.isHidden(), c.total != nullptr);
        EXPECT_EQ(!badge.isHidden(), c.badge != nullptr);
        if (c.total != nullptr) {
            EXPECT_EQ(total.text(), c.total);
            EXPECT_EQ(badge.text(), c.badge);
        }
        // A cart reply, whatever it is, never reloads or changes the list.
        EXPECT_EQ(rows(*page), rowsBefore) << "the list stays as it was";
        EXPECT_EQ(presentedLogin(), nullptr);
        // Only the 503 case sets errorStatus 300; its button then reloads from page 1 and hides
        // the error view.
        if (c.errorStatus == 300) {
            // The error view's button loads the list again from its first page.
            server.replyOnce(kListPath,
                             jsonp(listPage(nlohmann::json::array(
                                 {shop("S3", "三号店", nlohmann::json::array({activityGoods("c1")}))}))));
            const auto asked = dataSentTo(kListPath).size();
            page->errorBtn->tap();
            ASSERT_TRUE(waitForRequests(kListPath, asked + 1));
            settle();
            EXPECT_EQ(pagesAsked().back(), "1");
            EXPECT_FALSE(page->errorTipView->isVisible());
            EXPECT_EQ(shown(*page), std::vector<std::string>{"三号店: c1"});
        }
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(IndexActivityVCTest, GoodsWithoutStockAreNeverSent) {
    auto page = open(jsonp(listPage(nlohmann::json::array(
        {shop("S1", "一号店", {activityGoods("a1", "0"), activityGoods("a2", "-2")})}))));
    // Both goods buttons of the row (7000 and 7001) show the out-of-stock text and send nothing.
    for (const long tag : {7000L, 7001L}) {
        dynamic_cast<ui::Button&>(*goodsRow(*page, 1, 1)->viewWithTag(tag)).tap();
        settle();
        EXPECT_NE(ui::ScreenDriver::findViewByText("没库存了"), nullptr);
    }
    EXPECT_TRUE(dataSentTo(kAddToCartPath).empty());
}

TEST_F(IndexActivityVCTest, ANotLoggedInReplyAsksForTheLoginAndALoginReloadsFromTheFirstPage) {
    logIn();
    auto page = open(jsonp(listPage(
        nlohmann::json::array({shop("S1", "一号店", nlohmann::json::array({activityGoods("a1")}))}), 1)));
    server.replyOnce(kAddToCartPath,
                     jsonp({{"code", "0"}, {"obj", {{"priceTotalApp", "12.50"}, {"prodQuantityApp", 1}}}}));
    dynamic_cast<ui::Button&>(*goodsRow(*page, 1, 1)->viewWithTag(7000)).tap();
    ASSERT_TRUE(waitForRequests(kAddToCartPath, 1));
    settle();
    ASSERT_FALSE(barLabel(*page, vomo::GoodsCartToolbar::kPriceTag).isHidden());
    loadMore(
        *page,
        jsonp(listPage(
            nlohmann::json::array({shop("S2", "二号店", nlohmann::json::array({activityGoods("b1")}))}), 1)));
    // The load-more both appends and leaves the counter at 3, which the later login must reset.
    ASSERT_EQ(page->page, 3);

    // The code here is the number 1 rather than a string. The page answers with errorStatus 201, a
    // "登录" button, the reply's message, a hidden bar total and badge, and a presented login
    // screen.
    server.replyOnce(kAddToCartPath, jsonp({{"code", 1}, {"msg", "请先登录"}}));
    dynamic_cast<ui::Button&>(*goodsRow(*page, 1, 1)->viewWithTag(7000)).tap();
    ASSERT_TRUE(waitForRequests(kAddToCartPath, 2));
    settle();
    EXPECT_TRUE(page->errorTipView->isVisible());
    EXPECT_EQ(page->errorStatus, 201);
    EXPECT_EQ(page->errorBtn->currentTitle(), "登录");
    EXPECT_EQ(page->errorLbl->text(), "请先登录");
    EXPECT_TRUE(barLabel(*page, vomo::GoodsCartToolbar::kPriceTag).isHidden());
    EXPECT_TRUE(barLabel(*page, vomo::GoodsCartToolbar::kBadgeTag).isHidden());
    ASSERT_NE(presentedLogin(), nullptr);
    // Closes the presented login so later notifications run with the page on top.
    tabs->dismissViewControllerAnimated(false);
    settle();

    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    settle();
    // Two list requests so far: the first page and one load-more.
    EXPECT_EQ(dataSentTo(kListPath).size(), 2u) << "a logout changes nothing";
    server.replyOnce(
        kListPath,
        jsonp(listPage(
            nlohmann::json::array({shop("S1", "一号店", nlohmann::json::array({activityGoods("a1")}))}), 0)));
    // A login notification reloads from page 1, hides the error view and replaces the list.
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(waitForRequests(kListPath, 3));
    settle();
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_FALSE(page->errorTipView->isVisible());
    EXPECT_EQ(shown(*page), std::vector<std::string>{"一号店: a1"});
}

TEST_F(IndexActivityVCTest, TapsOpenTheGoodsDetailTheShopHomeAndTheCartTab) {
    auto page = open(jsonp(twoShops()));
    // Button 3001 of row (1,1) opens the detail for a2, with pushFromWhere set to 4 and a log line
    // naming the goods.
    dynamic_cast<ui::Button&>(*goodsRow(*page, 1, 1)->viewWithTag(3001)).tap();
    settle();
    auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(stack(0).topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "a2");
    EXPECT_EQ(detail->pushFromWhere, 4);
    EXPECT_TRUE(log.contains("goodsDetail.commoSkuNo :a2"));
    stack(0).popViewControllerAnimated(false);
    settle();

    // Section 2 is the second shop, S2.
    auto header = std::dynamic_pointer_cast<vomo::IndexNormalCell>(
        page->mTableView->cellForRowAtIndexPath(IndexPath{2, 0}));
    ASSERT_NE(header, nullptr);
    header->clickBtn->tap();
    settle();
    EXPECT_EQ(stack(0).topViewController(), page) << "the header's own button leads nowhere here";
    // The header's shop button opens that shop's page with its shopId as the outlet id.
    header->clickSellerHomeBtn->tap();
    settle();
    auto shopHome = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_NE(shopHome, nullptr);
    EXPECT_EQ(shopHome->outletId, "S2");
    stack(0).popViewControllerAnimated(false);
    settle();

    // The cart button switches to tab 1 and leaves the first tab's stack with a single controller.
    dynamic_cast<ui::Button&>(*page->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kCartTag)).tap();
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(stack(0).viewControllers().size(), 1u);
}

}  // namespace
