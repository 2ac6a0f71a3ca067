/*
 * Drives the goods detail screen end to end against a scripted test server. Each test queues JSONP
 * replies for the detail, add-to-cart and chat-record paths, pushes the screen onto a tab's
 * navigation stack, lets the event loop settle, and then checks the table, toolbar, header cell
 * and navigation that result. goodsReply builds one baseline goods reply, and each case changes it
 * with merge patches. The fixture helpers reach into the screen's public views. A reply must be
 * queued before the screen is pushed or reloaded, because the push itself sends the first detail
 * request; open waits for that request and drains the loop before it returns.
 */
#include "app/Shop/GoodsDetail.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Account/MyMelaVC.h"
#include "app/Cart/ShoppingCart.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/LPLabel.h"
#include "app/Common/LPPLabel.h"
#include "app/Common/ZeroSelectListItem.h"
#include "app/Common/ZeroSelectListViewController.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GDSectionThirdCell.h"
#include "app/Shop/GoodsDetailCommonCell.h"
#include "app/Shop/GoodsDetailHeaderCell.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/LifeServiceGoodsDetailCell.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using ui::IndexPath;
using vomo::GoodsCartToolbar;
using vomo::GoodsDetail;
using Reply = vomo::test::TestServer::Reply;

// Paths the screen posts to. The server queues replies and records request bodies under these
// exact keys, so a mismatch leaves a request unanswered and its count at zero.
constexpr const char* kDetailPath = "/panocommodity/detail/queryCommodityDetail.ihtml";
constexpr const char* kCartPath = "/dezi/cart2/addprotocart.ihtml";
constexpr const char* kRecordPath = "/xn/record/addRecord.ihtml";

/// A goods reply: a plain goods of shop O1, changed by the patches (JSON merge patches; null removes).
nlohmann::json goodsReply(const nlohmann::json& commodity = nlohmann::json::object(),
                          const nlohmann::json& outlet = nlohmann::json::object()) {
    // Baseline values the tests rely on: salePrice 12.5 and markerPrice 15 become the two-decimal
    // price labels, and stock is the string "8". The single relative image gets kImageBase put in
    // front of it. An empty xnSettingId together with a telephone makes the consult button dial
    // rather than chat.
    nlohmann::json reply = nlohmann::json::parse(R"({"code":"0","msg":"","obj":{
        "commodity":{"commoSkuNo":"S1","commoName":"海南椰子","salePrice":12.5,"markerPrice":15,"stock":"8",
                     "defaultPic":"goods/s1.png","images":["goods/s1a.png"],"description":"<p>图文</p>",
                     "promotionTag":{"words":"满39包邮","tip":"包邮"},"tag":{"type":"0","typeName":""},
                     "explanation":{"infoList":[]}},
        "outletInfo":{"outletId":"O1","outletName":"椰风小店","telephone":"0898-66668888","xnSettingId":""}}})");
    // merge_patch merges nested objects key by key, replaces arrays and scalars whole, and deletes
    // any key patched to null. So {"salePrice", nullptr} leaves the commodity without that key at
    // all, while a patched "tag" keeps any keys it does not name.
    reply["obj"]["commodity"].merge_patch(commodity);
    // The outlet patch is where cases set the shop-level fields the screen reads, such as
    // xnSettingId, telephone and isLifeService.
    reply["obj"]["outletInfo"].merge_patch(outlet);
    return reply;
}

// Adds helpers that open the screen and find its cells and toolbar views, on top of the shop
// fixture's server, tabs, login and loop control.
class GoodsDetailTest : public vomo::test::ShopFixture {
  protected:
    /// Opens the goods detail for "S1" on top of `tab`'s stack and waits for its first reply.
    std::shared_ptr<GoodsDetail> open(long from, long tab = 0) {
        // Built from the storyboard rather than constructed, so the table, toolbar and error views
        // are connected before the push loads data.
        auto made = ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
            "GoodsDetail");
        auto detail = std::dynamic_pointer_cast<GoodsDetail>(made);
        EXPECT_NE(detail, nullptr);
        detail->commoSkuNo = "S1";
        // pushFromWhere is what the cart and enter-shop buttons later use to choose where to
        // navigate.
        detail->pushFromWhere = from;
        // Counts earlier detail requests first, so the wait below looks for exactly one new
        // request even when a loop of cases has already sent some.
        const auto before = dataSentTo(kDetailPath).size();
        stack(tab).pushViewController(detail, false);
        EXPECT_TRUE(waitForRequests(kDetailPath, before + 1));
        // The request arriving is not enough; draining the loop lets the reply be parsed and the
        // table reloaded before the caller inspects anything.
        loop().runUntilIdle();
        return detail;
    }
    std::shared_ptr<GoodsDetail> openWith(const nlohmann::json& reply, long from = 4) {
        // Queued once, so only this first load gets the reply. Any later reload needs its own
        // reply.
        server.replyOnce(kDetailPath, jsonp(reply));
        return open(from);
    }
    ui::Button& toolbarButton(GoodsDetail& detail, long tag) {
        // Toolbar items are found by tag inside toolbarCntrView. The reference dynamic_cast throws
        // std::bad_cast if the tagged view is of another class.
        return dynamic_cast<ui::Button&>(*detail.toolbarCntrView->viewWithTag(tag));
    }
    ui::Label& toolbarLabel(GoodsDetail& detail, long tag) {
        return dynamic_cast<ui::Label&>(*detail.toolbarCntrView->viewWithTag(tag));
    }
    template <typename Cell>
    std::shared_ptr<Cell> cell(GoodsDetail& detail, long section, long row = 0) {
        // dynamic_pointer_cast gives null when the row holds a different cell class. The header
        // test uses this to tell the sale header cell from the plain price cell.
        return std::dynamic_pointer_cast<Cell>(
            detail.mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    bool loadingShown(GoodsDetail& detail) {
        // Looks only at the screen's direct subviews, and counts a progress view only while it is
        // visible.
        for (const auto& view : detail.view()->subviews()) {
            if (view->className() == "ProgressHud" && view->isVisible()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GoodsDetailTest, ShowsTheGoodsWithItsPicturesPricesAndShop) {
    showTabs({});
    // LogCapture collects log lines only while it lives, so the count below covers just this open.
    platform::foundation::LogCapture log;
    auto detail = openWith(goodsReply(
        {{"images", {"goods/s1a.png", "http://127.0.0.1:1/cdn/b.png", "https://127.0.0.1:1/cdn/c.png"}}}));
    // The width logged is the fixture's default screen width, which also sizes the banner below.
    EXPECT_EQ(log.count("GoodsDetail->screen width :375.000000"), 1);
    // The detail request carries only the sku number, so the screen sends no other parameter on
    // its first load.
    EXPECT_EQ(dataSentTo(kDetailPath), (std::vector<nlohmann::json>{{{"commoSkuNo", "S1"}}}));
    EXPECT_EQ(detail->navigationItem().title(), "商品详情");
    // Relative paths are prefixed with kImageBase; http and https addresses are kept as they are,
    // and the order of the images is kept.
    EXPECT_EQ(detail->bannerURLsArray,
              (std::vector<std::string>{std::string(kImageBase) + "goods/s1a.png",
                                        "http://127.0.0.1:1/cdn/b.png", "https://127.0.0.1:1/cdn/c.png"}));
    EXPECT_EQ(detail->mTableView->tableHeaderView(), detail->cycleScrollView);
    EXPECT_EQ(detail->cycleScrollView->numberOfPages(), 3);
    // The banner is square: 375 by 375 on a 375-point-wide screen.
    EXPECT_EQ(detail->cycleScrollView->frame(), ui::Rect(0, 0, 375, 375));
    // Three sections: price and title, shop, and the image-text row.
    EXPECT_EQ(detail->mTableView->numberOfSections(), 3);

    auto price = cell<vomo::GoodsDetailCommonCell>(*detail, 0);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->priceLbl->attributedText()->string(), "¥12.50");
    EXPECT_EQ(price->priceLbl->attributedText()->fontAt(0)->pointSize, 17);
    EXPECT_FALSE(price->originalPriceLbl->isHidden());
    EXPECT_EQ(price->originalPriceLbl->text(), "¥15.00");
    EXPECT_EQ(price->originalPriceLbl->strikeThroughColor(), ui::Color::lightGrayColor());
    EXPECT_EQ(price->title->text(), "海南椰子");
    // 68 is the plain price row's height. The header test shows that a sale look raises it to 200.
    EXPECT_EQ(detail->mTableView->heightForRow(IndexPath{0, 0}), 68);

    auto shop = cell<vomo::GDSectionThirdCell>(*detail, 1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shopNameTitile->text(), "椰风小店");
    // The disclosure arrow appears because the reply has a description; the next test shows it
    // disappears without one.
    EXPECT_EQ(detail->mTableView->cellForRowAtIndexPath(IndexPath{2, 0})->accessoryType,
              ui::TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_FALSE(toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).isHidden());
    EXPECT_TRUE(toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).isEnabled());
    EXPECT_FALSE(loadingShown(*detail));
}

TEST_F(GoodsDetailTest, AGoodsWithoutPicturesOrPricesShowsItsDefaultPictureAndNoNullTexts) {
    showTabs({});
    struct Case {
        const char* defaultPic;
        std::string address;
    };
    // defaultPic stands in for an empty images array, and it is prefixed only when it is relative.
    for (const Case& c : {Case{"goods/d.png", std::string(kImageBase) + "goods/d.png"},
                          Case{"http://127.0.0.1:1/cdn/d.png", "http://127.0.0.1:1/cdn/d.png"}}) {
        SCOPED_TRACE(c.defaultPic);
        // Null patches remove the price, name and description keys entirely, to check that missing
        // fields give empty texts rather than placeholder words.
        auto detail = openWith(goodsReply({{"images", nlohmann::json::array()},
                                           {"defaultPic", c.defaultPic},
                                           {"salePrice", nullptr},
                                           {"commoName", nullptr},
                                           {"description", nullptr}}));
        EXPECT_EQ(detail->bannerURLsArray, std::vector<std::string>{c.address});
        auto price = cell<vomo::GoodsDetailCommonCell>(*detail, 0);
        // The attributed text is optional, so value_or makes a missing text count as empty.
        EXPECT_EQ(price->priceLbl->attributedText().value_or(ui::AttributedString()).string(), "");
        EXPECT_EQ(price->title->text(), "");
        EXPECT_EQ(detail->mTableView->cellForRowAtIndexPath(IndexPath{2, 0})->accessoryType,
                  ui::TableViewCell::AccessoryType::None);
        // Without image-text the row leads nowhere.
        detail->mTableView->tapRowAtIndexPath(IndexPath{2, 0});
        loop().runUntilIdle();
        // The tap pushed nothing, so the detail is still on top.
        EXPECT_EQ(stack(0).topViewController(), detail);
        EXPECT_FALSE(detail->shouldPerformSegueWithIdentifier("pushtotuwendetail", nullptr));
        // The segue guard refuses only the image-text segue; the shop goods segue still passes.
        EXPECT_TRUE(detail->shouldPerformSegueWithIdentifier("pushtoShopGoodsVC", nullptr));
        // Pops back to the root so the next case pushes onto a clean stack.
        stack(0).popToRootViewControllerAnimated(false);
    }
}

TEST_F(GoodsDetailTest, TheImageTextRowOpensTheImageTextPageWithTheGoodsAndTheLastReply) {
    showTabs({});
    logIn();
    // A limited-purchase goods: the page gets the tag's type (2), not the detail's own look (4).
    const auto reply = goodsReply({{"tag", {{"type", "2"}, {"typeName", "限购"}}}});
    auto detail = openWith(reply);
    // Taps the image-text row, and returns null if what ends up on top is not the image-text page.
    const auto openPage = [&] {
        detail->mTableView->tapRowAtIndexPath(IndexPath{2, 0});
        loop().runUntilIdle();
        return std::dynamic_pointer_cast<vomo::GoodsTuwenDetailVC>(stack(0).topViewController());
    };
    auto page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->htmlString, "<p>图文</p>");
    // The image-text page always gets pushFromWhere 1, whatever the detail was opened with.
    EXPECT_EQ(page->pushFromWhere, 1);
    EXPECT_EQ(page->goodsModel.commoSkuNo, "S1");
    EXPECT_EQ(page->goodsModel.stock, "8");
    EXPECT_EQ(detail->goodsDetailType, 4);
    EXPECT_EQ(page->goodsDetailType, 2);
    // Before any add to cart, the page's dic is the detail reply itself.
    EXPECT_EQ(page->dic, reply);
    // The tapped row is deselected once the push has happened.
    EXPECT_FALSE(detail->mTableView->indexPathForSelectedRow().has_value());

    // After an add to cart the page gets that reply, and shows its figures at once.
    stack(0).popViewControllerAnimated(false);
    // The add-to-cart reply is kept (it is tuWenDic in the cart test) and replaces the detail
    // reply as the page's dic.
    const nlohmann::json added = {{"code", "0"},
                                  {"obj", {{"priceTotalApp", "25.00"}, {"prodQuantityApp", 2}}}};
    server.replyOnce(kCartPath, jsonp(added));
    // The fixture's logIn above is what lets this tap send the cart request instead of presenting
    // the login page.
    toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).tap();
    ASSERT_TRUE(waitForRequests(kCartPath, 1));
    loop().runUntilIdle();
    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->dic, added);
    // The page builds its own toolbar, and it shows the total from the passed reply without
    // waiting for a load.
    auto& total = dynamic_cast<ui::Label&>(*page->toolbarCntrView->viewWithTag(GoodsCartToolbar::kPriceTag));
    EXPECT_EQ(total.text(), "¥25.00");
    EXPECT_FALSE(total.isHidden());
}

TEST_F(GoodsDetailTest, RepliesDecideTheErrorViewTheAddButtonAndTheCartFigures) {
    // status is the screen's errorStatus. button and message are the error view texts. sections is
    // the table's section count. cartTotal, when set, is the price label's text.
    struct Case {
        const char* what;
        Reply reply;
        long status;
        bool errorShown;
        const char* button;
        const char* message;
        bool addShown;
        long sections;
        const char* cartTotal;
    };
    // The cart figures sit on obj next to the goods. The badge shows prodQuantityApp, which is 3
    // here.
    nlohmann::json withCart = goodsReply();
    withCart["obj"]["priceTotalApp"] = "25.00";
    withCart["obj"]["prodQuantityApp"] = 3;
    // Note the edge cases: a numeric code 1 asks for login; an empty obj still builds three
    // sections behind the error view; a missing obj shows no error; an unknown code "5" shows no
    // error and no sections.
    const std::vector<Case> cases = {
        {"login needed", jsonp({{"code", 1}, {"msg", "请先登录"}}), 201, true, "登录", "请先登录", false, 0,
         nullptr},
        {"refused", jsonp({{"code", "-1"}, {"msg", "商品已下架"}}), 202, true, "重新加载", "商品已下架",
         false, 0, nullptr},
        {"empty obj", jsonp({{"code", "0"}, {"obj", nlohmann::json::object()}}), 202, true, "重新加载",
         "没有数据", false, 3, nullptr},
        {"no obj", jsonp({{"code", "0"}, {"msg", ""}}), 0, false, nullptr, nullptr, true, 3, nullptr},
        {"goods and cart figures", jsonp(withCart), 0, false, nullptr, nullptr, true, 3, "¥25.00"},
        {"no reply", Reply::closed(), 300, true, "重新加载", nullptr, false, 0, nullptr},
        {"not JSON", Reply::text("0(<html>)"), 300, true, "重新加载", nullptr, false, 0, nullptr},
        {"another code", jsonp({{"code", "5"}, {"msg", "忙"}}), 0, false, nullptr, nullptr, true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // showTabs runs in each case so every case starts from fresh tabs.
        showTabs({});
        server.replyOnce(kDetailPath, c.reply);
        auto detail = open(4);
        EXPECT_EQ(detail->errorStatus, c.status);
        EXPECT_EQ(detail->errorTipView->isVisible(), c.errorShown);
        if (c.button != nullptr) {
            EXPECT_EQ(detail->errorBtn->currentTitle(), c.button);
        }
        if (c.message != nullptr) {
            EXPECT_EQ(detail->errorLbl->text(), c.message);
        } else if (c.errorShown) {
            EXPECT_FALSE(detail->errorLbl->text().empty());
        }
        EXPECT_EQ(!toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).isHidden(), c.addShown);
        EXPECT_EQ(detail->mTableView->numberOfSections(), c.sections);
        // The price label is visible only when the reply carried cart figures.
        EXPECT_EQ(!toolbarLabel(*detail, GoodsCartToolbar::kPriceTag).isHidden(), c.cartTotal != nullptr);
        if (c.cartTotal != nullptr) {
            EXPECT_EQ(toolbarLabel(*detail, GoodsCartToolbar::kPriceTag).text(), c.cartTotal);
            EXPECT_EQ(toolbarLabel(*detail, GoodsCartToolbar::kBadgeTag).text(), "3");
        }
        // Only code 1 (status 201) presents the login page, and it does so with urlType 0.
        EXPECT_EQ(presentedLogin() != nullptr, c.status == 201);
        if (c.status == 201) {
            EXPECT_EQ(presentedLogin()->urlType, 0);
        }
        // The error button loads again (or opens the login page again).
        if (c.status == 202 || c.status == 300) {
            server.replyOnce(kDetailPath, jsonp(goodsReply()));
            const auto sent = dataSentTo(kDetailPath).size();
            ASSERT_TRUE(detail->errorBtn->tap());
            ASSERT_TRUE(waitForRequests(kDetailPath, sent + 1));
            loop().runUntilIdle();
            EXPECT_FALSE(detail->errorTipView->isVisible());
            EXPECT_EQ(detail->mTableView->numberOfSections(), 3);
        }
        ASSERT_TRUE(settle());
        // Dismisses any presented login page so the next case starts with no modal.
        tabs->dismissViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

TEST_F(GoodsDetailTest, TheHeaderLookFollowsTheSaleOfEachLoad) {
    struct Case {
        const char* what;
        nlohmann::json commodity;
        long type;
    };
    // A flash-sale patch. State is the secKillState the screen maps to a header look, and
    // timeRemain is in milliseconds (60000 is a minute).
    const auto sale = [](const char* state) {
        return nlohmann::json{
            {"secKillInfo",
             {{"secKillState", state}, {"timeRemain", "60000"}, {"timeRemainName", "距结束"}}}};
    };
    auto limited = sale("2");
    limited["tag"] = {{"type", "2"}, {"typeName", "限购"}};
    // States 1 to 3 give a look equal to the state; state 4 and no sale give 0. A tag of type 2
    // gives look 4 even when a sale is running.
    const std::vector<Case> cases = {
        {"flash sale 1", sale("1"), 1}, {"flash sale 2", sale("2"), 2},
        {"flash sale 3", sale("3"), 3}, {"limited purchase wins", limited, 4},
        {"sale over", sale("4"), 0},    {"no sale", nlohmann::json::object(), 0},
    };
    showTabs({});
    // Starts with look 2 already showing, so the first case checks a change between two sale
    // looks.
    server.replyOnce(kDetailPath, jsonp(goodsReply(sale("2"))));
    auto detail = open(4);
    EXPECT_EQ(detail->goodsDetailType, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.replyOnce(kDetailPath, jsonp(goodsReply(c.commodity)));
        // Reloads the same screen, so each case checks the change from the previous case's look
        // rather than a fresh open.
        detail->loadData();
        ASSERT_TRUE(settle());
        EXPECT_EQ(detail->goodsDetailType, c.type);
        auto header = cell<vomo::GoodsDetailHeaderCell>(*detail, 0);
        EXPECT_EQ(header != nullptr, c.type != 0);
        // Any non-zero look swaps the 68-point price row for the 200-point header cell.
        EXPECT_EQ(detail->mTableView->heightForRow(IndexPath{0, 0}), c.type == 0 ? 68 : 200);
        if (c.type >= 1 && c.type <= 3) {
            EXPECT_FALSE(header->timerView->isHidden());
            EXPECT_EQ(header->timerTitile->text(), "距结束");
            EXPECT_EQ(header->tagBtn->currentImage()->name(), "双12秒杀");
            EXPECT_TRUE(header->headlimBuyView->isHidden());
        } else if (c.type == 4) {
            EXPECT_TRUE(header->timerView->isHidden());
            EXPECT_FALSE(header->headlimBuyView->isHidden());
            EXPECT_EQ(header->limBuyTlab->text(), "抢购中");
            EXPECT_EQ(header->tagBtn->currentImage()->name(), "双12限购");
            // The limited-purchase look shows promotionTag.words struck through.
            EXPECT_TRUE(header->tapTypeNameLbl->strikeThroughEnabled());
            EXPECT_EQ(header->tapTypeNameLbl->text(), "满39包邮");
            // The promotion words open the shop's limited-purchase goods.
            header->tapTypeNameBtn->tap();
            loop().runUntilIdle();
            // The tap pushes the nearby-shop goods list for the reply's outlet O1. It is popped
            // again so the next case finds the detail on top.
            auto shopGoods = std::dynamic_pointer_cast<vomo::NearbyShopGoodsVC>(stack(0).topViewController());
            ASSERT_NE(shopGoods, nullptr);
            EXPECT_EQ(shopGoods->shopId, "O1");
            stack(0).popViewControllerAnimated(false);
            loop().runUntilIdle();
        }
    }
}

TEST_F(GoodsDetailTest, TheAddButtonFollowsStockAndBuyState) {
    struct Case {
        const char* what;
        nlohmann::json commodity;
        bool enabled;
        const char* title;
    };
    // Stock 0 disables the button but keeps the default title. showBuyState 1 or 3 disables it and
    // shows showBuyStateName. State 2 with stock enables it again after the disabled cases before
    // it.
    const std::vector<Case> cases = {
        {"out of stock", {{"stock", "0"}}, false, "加入购物车"},
        {"sold out state",
         {{"stock", "0"}, {"showBuyState", "3"}, {"showBuyStateName", "已抢光"}},
         false,
         "已抢光"},
        {"not started",
         {{"stock", "5"}, {"showBuyState", "1"}, {"showBuyStateName", "未开始"}},
         false,
         "未开始"},
        {"back in stock",
         {{"stock", "5"}, {"showBuyState", "2"}, {"showBuyStateName", "抢购中"}},
         true,
         "加入购物车"},
    };
    showTabs({});
    auto detail = openWith(goodsReply());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.replyOnce(kDetailPath, jsonp(goodsReply(c.commodity)));
        detail->loadData();
        ASSERT_TRUE(settle());
        auto& add = toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag);
        EXPECT_EQ(add.isEnabled(), c.enabled);
        EXPECT_EQ(add.currentTitle(), c.title);
        // The enabled button is red-orange and the disabled one light gray.
        EXPECT_EQ(add.backgroundColor(),
                  c.enabled ? ui::Color::colorWithRed(1.0, 0.35, 0.3) : ui::Color::lightGrayColor());
    }
}

TEST_F(GoodsDetailTest, AddingToTheCartChecksLoginAndStockThenShowsTheCartFigures) {
    showTabs({});
    // Not logged in: the login page, nothing sent.
    auto detail = openWith(goodsReply());
    toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).tap();
    loop().runUntilIdle();
    // Without a login the tap only presents the login page; no cart request goes out.
    ASSERT_NE(presentedLogin(), nullptr);
    EXPECT_TRUE(dataSentTo(kCartPath).empty());
    tabs->dismissViewControllerAnimated(false);
    loop().runUntilIdle();

    logIn();
    nlohmann::json added = {{"code", "0"},
                            {"msg", "加入购物车成功"},
                            {"obj", {{"priceTotalApp", "12.50"}, {"prodQuantityApp", 1}}}};
    server.replyOnce(kCartPath, jsonp(added));
    toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).tap();
    ASSERT_TRUE(waitForRequests(kCartPath, 1));
    loop().runUntilIdle();
    // The cart body sends every value as a string. picUrl is the raw defaultPic, without the image
    // base.
    EXPECT_EQ(dataSentTo(kCartPath)[0],
              (nlohmann::json{{"proNo", "S1"}, {"picUrl", "goods/s1.png"}, {"num", "1"}, {"sellType", "1"}}));
    // The toolbar takes the total and the count straight from the reply's obj, and the badge
    // becomes visible.
    EXPECT_EQ(toolbarLabel(*detail, GoodsCartToolbar::kPriceTag).text(), "¥12.50");
    EXPECT_EQ(toolbarLabel(*detail, GoodsCartToolbar::kBadgeTag).text(), "1");
    EXPECT_FALSE(toolbarLabel(*detail, GoodsCartToolbar::kBadgeTag).isHidden());
    EXPECT_EQ(detail->tuWenDic, added);

    // Refused for the stock: the alert.
    server.replyOnce(kCartPath, jsonp({{"code", "-6"}, {"msg", "库存不足"}}));
    toolbarButton(*detail, GoodsCartToolbar::kAddToCartTag).tap();
    ASSERT_TRUE(waitForRequests(kCartPath, 2));
    loop().runUntilIdle();
    auto alert = ui::AlertView::frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "库存不足");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    alert->tapButtonAtIndex(0);

    // Without stock nothing is sent.
    server.replyOnce(kDetailPath, jsonp(goodsReply({{"stock", "0"}})));
    detail->loadData();
    ASSERT_TRUE(settle());
    // Called directly because the button is disabled at zero stock. The guard shows a toast and
    // sends nothing, so the cart count stays at the two sent earlier.
    detail->requestAddToCart();
    EXPECT_NE(ui::ScreenDriver::findViewByText("没库存了"), nullptr);
    EXPECT_EQ(dataSentTo(kCartPath).size(), 2u);
}

TEST_F(GoodsDetailTest, AFlashSaleGoodsOfSaleOneRemindsToCheckOut) {
    showTabs({});
    logIn();
    // Tag type 1 together with secKillState 1 makes the refusal below show the flash-sale reminder
    // instead of the stock alert.
    auto detail = openWith(goodsReply({{"tag", {{"type", "1"}, {"typeName", "秒杀"}}},
                                       {"secKillInfo", {{"secKillState", "1"}, {"timeRemain", "60000"}}}}));
    server.replyOnce(kCartPath, jsonp({{"code", "-1"}, {"msg", "没有上架"}}));
    detail->requestAddToCart();
    ASSERT_TRUE(waitForRequests(kCartPath, 1));
    loop().runUntilIdle();
    EXPECT_NE(ui::ScreenDriver::findViewByText("秒杀商品请尽快结算"), nullptr);
    // The refusal's message is also written into the error label.
    EXPECT_EQ(detail->errorLbl->text(), "没有上架");
}

TEST_F(GoodsDetailTest, TheCartAndEnterShopButtonsLeadWhereTheOpenerNeeds) {
    enum class Root { Cart, MyCentre, Other };
    // from is pushFromWhere. root is what tab 2 starts with. belowList pushes a seller goods list
    // under the detail. cartTab is the tab selected after the cart button. afterCart and afterShop
    // are the class names on tab 2's stack after each button.
    struct Case {
        long from;
        Root root;
        bool belowList;
        long cartTab;
        std::vector<std::string> afterCart;
        std::vector<std::string> afterShop;
    };
    const std::string detail = "GoodsDetail";
    // For example, case 4 with a cart root and a list below: the stack is ShoppingCart,
    // SellerGoodsListVC, GoodsDetail. The cart button pops to ShoppingCart and keeps tab 2. The
    // enter-shop button leaves that stack and pushes SellerHome on top.
    const std::vector<Case> cases = {
        {0, Root::Cart, false, 2, {"ShoppingCart"}, {"ShoppingCart"}},
        {0, Root::Other, false, 1, {"ViewController"}, {"ViewController"}},
        {1, Root::Other, false, 2, {"ViewController"}, {"ViewController", detail, "SellerHome"}},
        {2, Root::Cart, true, 2, {"ShoppingCart"}, {"ShoppingCart"}},
        {2, Root::Other, true, 1, {"ViewController"}, {"ViewController"}},
        {2, Root::Other, false, 1, {"ViewController"}, {"ViewController", detail}},
        {3, Root::Cart, false, 2, {"ShoppingCart"}, {"ShoppingCart", detail, "SellerHome"}},
        {3, Root::MyCentre, false, 1, {"MyMelaVC"}, {"MyMelaVC", detail, "SellerHome"}},
        {3, Root::Other, false, 2, {"ViewController", detail}, {"ViewController", detail, "SellerHome"}},
        {4,
         Root::Cart,
         true,
         2,
         {"ShoppingCart"},
         {"ShoppingCart", "SellerGoodsListVC", detail, "SellerHome"}},
        {4, Root::Other, false, 1, {"ViewController"}, {"ViewController", detail, "SellerHome"}},
        {9, Root::Other, false, 2, {"ViewController", detail}, {"ViewController", detail}},
    };
    for (const auto& c : cases) {
        // Each case runs twice, once for the toolbar's cart button and once for the shop cell's
        // enter-shop button.
        for (bool cartButton : {true, false}) {
            SCOPED_TRACE(std::to_string(c.from) + " root " + std::to_string(static_cast<int>(c.root)) +
                         (c.belowList ? " below a list" : "") + (cartButton ? " cart" : " shop"));
            std::shared_ptr<ui::ViewController> root;
            switch (c.root) {
                case Root::Cart:
                    root = std::make_shared<vomo::ShoppingCart>();
                    break;
                case Root::MyCentre:
                    root = std::make_shared<vomo::MyMelaVC>();
                    break;
                case Root::Other:
                    root = std::make_shared<ui::ViewController>();
                    break;
            }
            // Puts root at the base of the third tab and selects that tab, so the detail is pushed
            // onto stack 2.
            showTabs({nullptr, nullptr, root}, 2);
            if (c.belowList) {
                stack(2).pushViewController(std::make_shared<vomo::SellerGoodsListVC>(), false);
            } else if (c.from == 0 || c.from == 1) {
                // The screen the detail goes back to.
            }
            server.replyOnce(kDetailPath, jsonp(goodsReply()));
            auto screen = open(c.from, 2);
            if (cartButton) {
                toolbarButton(*screen, GoodsCartToolbar::kCartTag).tap();
            } else {
                cell<vomo::GDSectionThirdCell>(*screen, 1)->inSellerHomeBtn->tap();
            }
            // Lets pops, pushes and tab switches complete before the stack names are read.
            ui::ViewController::finishPendingTransitions();
            loop().runUntilIdle();
            EXPECT_EQ(tabs->selectedIndex(), cartButton ? c.cartTab : 2);
            EXPECT_EQ(stackNames(2), cartButton ? c.afterCart : c.afterShop);
            // When the shop button ends on a seller home, it shows the reply's outlet O1.
            if (!cartButton && stackNames(2).back() == "SellerHome") {
                EXPECT_EQ(std::dynamic_pointer_cast<vomo::SellerHome>(stack(2).topViewController())->outletId,
                          "O1");
            }
            ASSERT_TRUE(settle());
        }
    }
}

TEST_F(GoodsDetailTest, TheConsultButtonFollowsTheShopsChatAndTelephone) {
    struct Case {
        const char* chat;
        const char* phone;
        const char* title;
        const char* image;
        enum { Nothing, Phone, Chat } tap;
    };
    // A chat setting id decides the title and the colored icon, and it wins over a telephone. With
    // neither, the icon is gray. Only phone-only and chat-with-phone do something on tap;
    // chat-only does nothing.
    const Case cases[] = {
        {"", "0898-66668888", "   电话咨询", "联系电话", Case::Phone},
        {"kf_1", "0898-66668888", "   在线咨询", "双12在线咨询", Case::Chat},
        {"", "", "   在线咨询", "双12灰色-在线咨询", Case::Nothing},
        {"kf_1", "", "   在线咨询", "双12在线咨询", Case::Nothing},
    };
    logIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chat) + "/" + c.phone);
        showTabs({});
        // Resets and initialises the chat service in each case, so chats() holds only this case's
        // chat.
        platform::services::ChatService::shared().reset();
        platform::services::ChatService::shared().initSDKWithSiteId("site", "key");
        ui::AlertView::resetRecord();
        // reply, not replyOnce, so every record post gets an answer however many are sent.
        server.reply(kRecordPath, jsonp({{"code", "0"}, {"msg", "记录成功"}, {"obj", {{"id", 1}}}}));
        auto detail = openWith(goodsReply({}, {{"xnSettingId", c.chat}, {"telephone", c.phone}}));
        auto shop = cell<vomo::GDSectionThirdCell>(*detail, 1);
        EXPECT_EQ(shop->consultationBtn->currentTitle(), c.title);
        EXPECT_EQ(shop->consultationImgV->image()->name(), c.image);
        const auto records = dataSentTo(kRecordPath).size();
        // The shopper has scrolled down to the shop's row.
        const ui::Point scrolled{0, detail->mTableView->contentOffset().y + 120};
        detail->mTableView->setContentOffset(scrolled);
        shop->consultationBtn->tap();
        loop().runUntilIdle();
        const auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert != nullptr, c.tap == Case::Phone);
        EXPECT_EQ(tabs->presentedViewController() != nullptr, c.tap == Case::Chat);
        if (c.tap == Case::Phone) {
            EXPECT_EQ(alert->title(), "0898-66668888");
            EXPECT_EQ(alert->tag(), GoodsDetail::kPhoneAlertTag);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "呼叫");
            EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
            alert->tapButtonAtIndex(0);
            // Tapping the first alert button opens a tel URL built from the shop's telephone.
            EXPECT_EQ(ui::Application::sharedApplication().openedURLs(),
                      std::vector<std::string>{"tel://0898-66668888"});
        }
        if (c.tap == Case::Chat) {
            // The service holds chats weakly, so lock gives null if the chat view was already
            // released.
            const auto& chats = platform::services::ChatService::shared().chats();
            ASSERT_EQ(chats.size(), 1u);
            auto chat = chats[0].lock();
            ASSERT_NE(chat, nullptr);
            EXPECT_EQ(chat->settingId, "kf_1");
            EXPECT_EQ(chat->pageTitle, "商品详情");
            EXPECT_EQ(chat->erpParam, "o2o");
            EXPECT_EQ(chat->goodsInfo.goodsId, "S1");
            EXPECT_EQ(chat->goodsInfo.appGoodsInfoType, "1");
            EXPECT_EQ(chat->goodsInfo.itemParam, "o2o");
            // The chat login uses the user id set up by the fixture's logIn.
            EXPECT_EQ(platform::services::ChatService::shared().currentLogin()->userId, "m1");
            // Opening a chat posts one record carrying the shop id and the chat setting id.
            ASSERT_TRUE(waitForRequests(kRecordPath, records + 1));
            EXPECT_EQ(dataSentTo(kRecordPath).back(),
                      (nlohmann::json{{"shopId", "O1"}, {"xnSettingId", "kf_1"}}));
            EXPECT_FALSE(detail->errorTipView->isVisible());
            // Closing the chat shows the goods as the shopper left it.
            ASSERT_TRUE(ui::ScreenDriver::goBack());
            loop().runUntilIdle();
            EXPECT_EQ(tabs->presentedViewController(), nullptr);
            EXPECT_EQ(detail->navigationController()->topViewController(), detail);
            EXPECT_EQ(detail->mTableView->contentOffset(), scrolled);
        } else {
            EXPECT_EQ(dataSentTo(kRecordPath).size(), records);
        }
        // Clears the opened URLs so the next case's check sees only its own.
        ui::Application::sharedApplication().reset();
        ASSERT_TRUE(settle());
    }
}

TEST_F(GoodsDetailTest, ALifeServiceGoodsShowsItsServiceTextByTheShopsFlag) {
    struct Case {
        nlohmann::json flag;
        bool lifeService;
    };
    const nlohmann::json service = {{"serviceArea", "海口市区"},
                                    {"serviceLength", "2小时"},
                                    {"serviceTimeText", "9:00-18:00"},
                                    {"serviceContent", "上门保洁"}};
    for (const Case& c :
         {Case{true, true}, Case{"1", true}, Case{false, false}, Case{"0", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.flag.dump());
        showTabs({});
        auto detail = openWith(goodsReply(service, {{"isLifeService", c.flag}}));
        // A life-service goods adds a fourth section of two rows.
        EXPECT_EQ(detail->mTableView->numberOfSections(), c.lifeService ? 4 : 3);
        if (!c.lifeService) {
            continue;
        }
        EXPECT_EQ(detail->mTableView->numberOfRowsInSection(3), 2);
        // The service text joins time, area, length and content in that order, separated by blank
        // lines.
        EXPECT_EQ(detail->allStr,
                  "服务时间:  9:00-18:00\n\n服务范围:  海口市区\n\n服务时长:  2小时\n\n服务内容:  上门保洁");
        auto row = cell<vomo::LifeServiceGoodsDetailCell>(*detail, 3, 1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->serviceContentLab->text(), detail->allStr);
        // The row's label is exactly as high as the static height function gives for that text.
        EXPECT_EQ(row->serviceContentLab->frame().size.height,
                  GoodsDetail::serviceTextHeight(detail->allStr));
        ASSERT_TRUE(settle());
    }
}

TEST_F(GoodsDetailTest, TheServiceRowIsAsHighAsItsTextAtTheScreensWidth) {
    struct Case {
        double width;
        std::string text;
        double height;
    };
    // 14-point text: 17 points a line; 14 points a full-width character.
    auto chinese = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "服";
        }
        return text;
    };
    // With the available widths given in the case comments: 60 characters are 840 points, which at
    // 291 points wraps to three lines, giving 3×17−17+50 = 84. A single line gives a fixed 117,
    // and empty text gives 1.
    const std::vector<Case> cases = {
        {375, "", 1},
        {375, chinese(20), 117},           // 280 points: one line at 291
        {320, chinese(20), 34 - 17 + 50},  // two lines at 210
        {375, chinese(60), 51 - 17 + 50},  // three lines at 291
        {320, chinese(15), 117},           // 210 points: one line at 210
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.text.size()));
        // Sets the main screen to the case's width (667 high, scale 2). It is reset after the loop
        // so other tests get the default screen.
        platform::foundation::Screen::setMain({c.width, 667, 2});
        // Built directly with only the fields the height needs. rowCount 3 and isLifeService make
        // section 3 row 1 the service text row.
        GoodsDetail detail;
        detail.rowCount = 3;
        detail.goodsModel.isLifeService = true;
        detail.allStr = c.text;
        ui::TableView table;
        EXPECT_EQ(detail.heightForRowAtIndexPath(table, IndexPath{3, 1}), c.height);
    }
    platform::foundation::Screen::reset();
}

TEST_F(GoodsDetailTest, TheCountdownRunsToTheLoadedDeadlineAndAnEndedSaleReloadsOnce) {
    struct Case {
        const char* remain;
        std::string shown;
        std::string oneSecondLater;
        /// Seconds from the load until the header reports the end; 0: not run down here.
        double untilEnd;
        /// Loads in all once the back end says the sale is over: the first, the one at the end of the
        /// countdown (when it was running) and one for the sale sent as over.
        std::size_t loads;
    };
    // timeRemain is in milliseconds, so 3723000 is 3723 seconds, shown as 01:02:03. 360000000 is
    // 100 hours, and the hour field grows past two digits. 999 is under a second and shows zeros.
    const std::vector<Case> cases = {
        {"3723000", "01:02:03", "01:02:02", 3724, 3},
        {"999", "00:00:00", "00:00:00", 1, 2},
        {"0", "00:00:00", "00:00:00", 1, 2},
        {"360000000", "100:00:00", "99:59:59", 0, 1},
    };
    const auto sale = [](const char* remain) {
        return jsonp(goodsReply({{"secKillInfo", {{"secKillState", "2"}, {"timeRemain", remain}}}}));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remain);
        showTabs({});
        // A lasting reply, so the end-of-countdown reload still gets a sale until the reply is
        // changed below.
        server.reply(kDetailPath, sale(c.remain));
        auto detail = open(4);
        auto header = cell<vomo::GoodsDetailHeaderCell>(*detail, 0);
        ASSERT_NE(header, nullptr);
        auto shown = [&] {
            return header->hourLabel->text() + ":" + header->minLabel->text() + ":" +
                   header->secLabel->text();
        };
        EXPECT_EQ(shown(), c.shown);
        // Skipped for cases that end within a second, since their clock is already at zero.
        if (c.untilEnd != 1) {
            advance(1);
            loop().runUntilIdle();
            EXPECT_EQ(shown(), c.oneSecondLater);
            // Configuring the row again keeps the time left.
            detail->mTableView->reloadData();
            EXPECT_EQ(shown(), c.oneSecondLater);
        }
        // From now on the back end sends the sale as over.
        server.reply(kDetailPath, sale("0"));
        if (c.untilEnd > 1) {
            // Together with the earlier second, 3723 seconds have passed: the clock shows zero and
            // no reload has happened yet. The next second, the 3724th, reports the end.
            advance(c.untilEnd - 2);
            loop().runUntilIdle();
            EXPECT_EQ(shown(), "00:00:00");
            EXPECT_EQ(dataSentTo(kDetailPath).size(), 1u);
            advance(1);
            loop().runUntilIdle();
        }
        // Six more seconds give any reload triggered by the end, or by the over reply, time to
        // finish before the requests are counted.
        for (int second = 0; second < 6; ++second) {
            advance(1);
            loop().runUntilIdle();
            ASSERT_TRUE(settle());
        }
        EXPECT_EQ(dataSentTo(kDetailPath).size(), c.loads);
        stack(0).popToRootViewControllerAnimated(false);
        ASSERT_TRUE(settle());
        // Clears the recorded requests so each case's count starts from zero.
        server.clearRequests();
    }
}

TEST_F(GoodsDetailTest, LeavingCancelsTheLoadAndTakesTheIndicatorDown) {
    showTabs({});
    // Silence holds the detail request unanswered, so the loading indicator stays up.
    server.reply(kDetailPath, Reply::silence());
    auto made =
        ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier("GoodsDetail");
    auto detail = std::dynamic_pointer_cast<GoodsDetail>(made);
    detail->commoSkuNo = "S1";
    // Pushed directly instead of through open, which would wait for the reply to be handled.
    stack(0).pushViewController(detail, false);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    EXPECT_TRUE(loadingShown(*detail));
    stack(0).popViewControllerAnimated(false);
    loop().runUntilIdle();
    EXPECT_FALSE(loadingShown(*detail));
    // Leaving hides the indicator and sets isHideWaitViewBool while the request is still pending.
    EXPECT_TRUE(detail->isHideWaitViewBool);
    server.releaseSilent();
    EXPECT_TRUE(settle());
    // Once the held request is let go, it does not bring up the error view on the screen that was
    // left.
    EXPECT_FALSE(detail->errorTipView->isVisible());
}

TEST_F(GoodsDetailTest, ALoginAndTheReturnToTheForegroundLoadAgain) {
    showTabs({});
    server.reply(kDetailPath, jsonp(goodsReply()));
    auto detail = open(4);
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // Together the three posts add exactly two detail requests to the first load. Settling
    // confirms that no further request follows.
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    center.post("seckillListFucForGoodsDetail", nullptr, nlohmann::json());
    ASSERT_TRUE(waitForRequests(kDetailPath, 3));
    EXPECT_TRUE(settle());
    EXPECT_EQ(dataSentTo(kDetailPath).size(), 3u);
}

TEST_F(GoodsDetailTest, TheMenuLeadsHomeToTheCartOrToTheMessages) {
    for (long choice : {0L, 1L, 2L}) {
        SCOPED_TRACE(choice);
        showTabs({}, 2);
        auto detail = [&] {
            server.replyOnce(kDetailPath, jsonp(goodsReply()));
            return open(4, 2);
        }();
        // The right button presents a menu of three items from the tab controller, and the second
        // item is the cart.
        detail->rightButton->tap();
        loop().runUntilIdle();
        auto menu =
            std::dynamic_pointer_cast<vomo::ZeroSelectListViewController>(tabs->presentedViewController());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->items.size(), 3u);
        EXPECT_EQ(menu->items[1]->title, "购物车");
        // The click handler is called directly, so the menu is dismissed by hand afterwards.
        menu->clickBlock(choice);
        tabs->dismissViewControllerAnimated(false);
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        // Choice 2 pushes the message list over the detail. Choices 0 and 1 select the tab with
        // that index and pop tab 2 back to its root.
        if (choice == 2) {
            EXPECT_EQ(stackNames(2),
                      (std::vector<std::string>{"ViewController", "GoodsDetail", "XnKeFuMessageVC"}));
        } else {
            EXPECT_EQ(tabs->selectedIndex(), choice);
            EXPECT_EQ(stackNames(2), std::vector<std::string>{"ViewController"});
        }
        ASSERT_TRUE(settle());
    }
}

}  // namespace
