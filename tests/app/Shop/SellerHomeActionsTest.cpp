/*
 * Drives the seller home screen through its shop fixture and checks what its buttons, rows, segues
 * and menus do. Each test first queues replies on the test server for the home, floor or promotion
 * paths and then opens the screen, because the replies must be in place before the screen loads.
 * After that it taps tiles, toolbar parts or rows, runs the event loop with `settle()` or
 * `runUntilIdle()`, and reads back the requests sent, the toasts, the alerts, the badge and what
 * ended up on the navigation stacks. Add-to-cart replies are queued per case with `replyOnce`, so
 * each tap is paired with exactly one outcome.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Account/XnKeFuMessageVC.h"
#include "app/Cart/ShoppingCart.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Common/ZeroSelectListViewController.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsRowCell.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OSellerHomeInfoVC.h"
#include "app/Shop/SellerHeaderCell.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Values.h"
#include "platform/services/ChatService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoryboardSegue.h"
#include "tests/app/Shop/ShopHomeFixture.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;

// Builds one goods record for a listing reply; `commoSkuNo`, `imgUrl` and `defaultPic` are all
// derived from `id`, so "p1" yields "SKU-p1", "goods/p1.png" and "pic/p1.png". A null `stock`
// leaves the key out entirely, which is different from giving it an empty or zero value.
json goodsEntry(const std::string& id, const json& stock) {
    json goods = {{"productId", id},
                  {"commoSkuNo", "SKU-" + id},
                  {"commoName", "商品" + id},
                  {"imgUrl", "goods/" + id + ".png"},
                  {"defaultPic", "pic/" + id + ".png"},
                  {"price", 9.9}};
    if (!stock.is_null()) {
        goods["stock"] = stock;
    }
    return goods;
}

/// A promotions reply of one limited-purchase group of `goods`.
json promotionsReply(const json& goods) {
    return {{"code", "0"},
            {"obj", {{"rows", json::array({{{"type", 2}, {"words", "每人限购"}, {"productList", goods}}})}}}};
}

// Fixture whose helpers all look at the screen, tab bar and home stack that the base fixture sets
// up on `open()`.
class SellerHomeActionsTest : public vomo::test::ShopHomeFixture {
  protected:
    /// Opens the shop (its home reply `home`) with one floor of the goods given.
    void openWith(const json& floorGoods, const json& home = shopHome()) {
        // The home and floor replies are registered before `open()` because the screen requests
        // both while it loads. The floor reply reports no next page, so the listing holds exactly
        // these goods.
        server.reply(kShopHomePath, jsonp(home));
        server.reply(
            kFloorsPath,
            jsonp({{"code", "0"},
                   {"obj",
                    {{"hasNext", 0},
                     {"rows", json::array({{{"floorTitle", "水果"}, {"productList", floorGoods}}})}}}}));
        open();
    }
    // Goods tiles live in section 1 of the table. The cast assumes the view with `tag` in that
    // cell is a button; a missing tag would dereference null.
    platform::ui::Button& tileButton(long row, long tag) {
        auto cell = screen->mTableView->cellForRowAtIndexPath(IndexPath{1, row});
        return *static_cast<platform::ui::Button*>(cell->contentView().viewWithTag(tag));
    }
    // Collects the decoded data of every add-to-cart request made so far, in the order they were
    // sent.
    std::vector<json> addToCartData() const {
        std::vector<json> out;
        for (const auto& request : requestsTo(kAddToCartPath)) {
            out.push_back(dataOf(request));
        }
        return out;
    }
    // True only when the tab bar presents a navigation controller whose top screen is the fake
    // sign-in. A presented chat screen therefore does not count.
    bool loginPresented() const {
        auto presented =
            std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->presentedViewController());
        return presented &&
               std::dynamic_pointer_cast<vomo::test::FakeShopSignIn>(presented->topViewController());
    }
    platform::ui::Label& badge() const {
        return *static_cast<platform::ui::Label*>(screen->toolbarPart(vomo::SellerHome::kCartBadgeTag));
    }
    // Joins the front alert's title and message with "|". The result is empty only when no alert
    // is showing; an alert with no title and no message still yields "|".
    std::string alertText() const {
        auto alert = platform::ui::AlertView::frontAlert();
        return alert ? alert->title().value_or("") + "|" + alert->message().value_or("") : "";
    }
};

// Five goods are laid out two tiles to a row, starting at row 1. The tile for case i is at row 1 +
// i/2 with tag 34000 + i%2; for example, case 4 ("5") lands on row 3, tag 34000.
TEST_F(SellerHomeActionsTest, StockDecidesWhetherAnAddIsSent) {
    struct Case {
        json stock;
        bool sent;
    };
    // Zero, a missing stock, a non-numeric stock and a negative stock must all be refused locally
    // with the out-of-stock toast; only a positive stock sends a request.
    const std::vector<Case> cases = {
        {"0", false}, {nullptr, false}, {"abc", false}, {"-1", false}, {"5", true}};
    json goods = json::array();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        goods.push_back(goodsEntry("p" + std::to_string(i), cases[i].stock));
    }
    // A standing success reply, so the single add that does go out gets the success toast.
    server.reply(kAddToCartPath, jsonp({{"code", "0"}, {"msg", "加入购物车成功"}}));
    openWith(goods);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].stock.dump());
        const auto before = requestsTo(kAddToCartPath).size();
        const long row = 1 + static_cast<long>(i / 2);
        ASSERT_TRUE(tileButton(row, 34000 + static_cast<long>(i % 2)).tap());
        ASSERT_TRUE(settle());
        EXPECT_EQ(requestsTo(kAddToCartPath).size(), before + (cases[i].sent ? 1 : 0));
        EXPECT_EQ(toasts().back(), cases[i].sent ? "加入购物车成功" : "没库存了");
    }
    // Only the in-stock goods reached the server. Its picture is sent as the image base joined to
    // `imgUrl`, unlike the promotion rows below.
    ASSERT_EQ(addToCartData().size(), 1u);
    EXPECT_EQ(addToCartData()[0], (json{{"proNo", "p4"},
                                        {"picUrl", std::string(kImageBase) + "goods/p4.png"},
                                        {"num", "1"},
                                        {"sellType", "1"}}));
}

// The badge starts each case hidden and showing "99". This makes it visible whether a reply
// changed it: only a success reply carrying cart figures shows the badge with its piece count.
TEST_F(SellerHomeActionsTest, FloorRowRepliesShowTheMessageAndTheBadge) {
    struct Case {
        const char* name;
        std::optional<Reply> reply;
        std::string toast;
        bool badgeShown;
        std::string badgeText;
        bool login;
        long status;
    };
    // A code of "1" must present the sign-in screen as well as toasting the message. A 500 reply
    // must still toast something, just with no fixed text.
    const std::vector<Case> cases = {
        {"added",
         jsonp({{"code", "0"},
                {"msg", "加入购物车成功"},
                {"obj", {{"priceTotalApp", "19.80"}, {"prodQuantityApp", 3}}}}),
         "加入购物车成功", true, "3", false, 0},
        {"added without figures", jsonp({{"code", "0"}, {"msg", "加入购物车成功"}}), "加入购物车成功", false,
         "99", false, 0},
        {"login", jsonp({{"code", "1"}, {"msg", "请先登录"}}), "请先登录", false, "99", true, 0},
        {"stock", jsonp({{"code", "-6"}, {"msg", "库存不足"}}), "库存不足", false, "99", false, 0},
        {"failure", Reply::text("broken", 500), "", false, "99", false, 0},
    };
    openWith(json::array({goodsEntry("p1", "5")}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        badge().setHidden(true);
        badge().setText("99");
        // `reply` is set in every case, so dereferencing it is safe here.
        server.replyOnce(kAddToCartPath, *c.reply);
        ASSERT_TRUE(tileButton(1, 34000).tap());
        ASSERT_TRUE(settle());
        if (c.toast.empty()) {
            EXPECT_FALSE(toasts().back().empty());
        } else {
            EXPECT_EQ(toasts().back(), c.toast);
        }
        EXPECT_EQ(!badge().isHidden(), c.badgeShown);
        EXPECT_EQ(badge().text(), c.badgeText);
        EXPECT_EQ(loginPresented(), c.login);
        // Floor rows report refusals only through toasts; no alert may appear and the spinner must
        // be gone once the reply settles.
        EXPECT_TRUE(alertText().empty()) << "floor rows refuse with a toast";
        EXPECT_FALSE(spinnerShown());
        // Dismissing the sign-in keeps a presented screen from leaking into the next case's
        // `loginPresented()` check.
        if (loginPresented()) {
            tabs->dismissViewControllerAnimated(false);
            ASSERT_TRUE(settle());
        }
    }
}

// Promotion tiles behave differently from floor tiles. Refusals such as low stock (-6) or the
// purchase limit (-7, here given as a number rather than a string) appear as alerts titled with
// the warm-reminder heading, and a failed request shows the error tip view instead of a toast.
TEST_F(SellerHomeActionsTest, PromotionRowsSendTheRawPictureAndGoThroughTheReader) {
    openWith(json::array());
    server.reply(kPromotionsPath, jsonp(promotionsReply(json::array({goodsEntry("q1", "3")}))));
    ASSERT_TRUE(ScreenDriver::tapText("活动"));
    ASSERT_TRUE(settle());
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
        bool errorShown;
        std::string amount;
    };
    const std::vector<Case> cases = {
        {"added", jsonp({{"code", "0"}, {"obj", {{"priceTotalApp", "29.70"}, {"prodQuantityApp", 3}}}}), "",
         false, "¥29.70"},
        {"stock", jsonp({{"code", "-6"}, {"msg", "库存不足"}}), "温馨提示|库存不足", false, ""},
        {"limit", jsonp({{"code", -7}, {"msg", "每人限购2件"}}), "温馨提示|每人限购2件", false, ""},
        {"failure", Reply::text("broken", 500), "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::AlertView::resetRecord();
        server.replyOnce(kAddToCartPath, c.reply);
        ASSERT_TRUE(tileButton(1, 34000).tap());
        ASSERT_TRUE(settle());
        EXPECT_EQ(alertText(), c.alert);
        EXPECT_EQ(screen->errorTipView->isVisible(), c.errorShown);
        // Only the success case carries figures. The amount label is formatted with a yen sign and
        // the badge shows the piece count, 3.
        if (!c.amount.empty()) {
            EXPECT_EQ(static_cast<platform::ui::Label*>(screen->toolbarPart(vomo::SellerHome::kCartAmountTag))
                          ->text(),
                      c.amount);
            EXPECT_EQ(badge().text(), "3");
        }
    }
    // All four cases send a request, and each one carries the promotion goods' `defaultPic`
    // exactly as given, without the image base prefix.
    for (const auto& data : addToCartData()) {
        EXPECT_EQ(data, (json{{"proNo", "q1"}, {"picUrl", "pic/q1.png"}, {"num", "1"}, {"sellType", "1"}}));
    }
}

TEST_F(SellerHomeActionsTest, EveryAddShowsTheCartsAmountBesideItsPieces) {
    // The shop home's own reply puts the cart's figures on the bar; every add after it brings new ones.
    auto home = shopHome();
    // The home reply's figures set the toolbar before any add, giving "¥74.70" and badge "5".
    home["obj"]["priceTotalApp"] = "74.70";
    home["obj"]["prodQuantityApp"] = "5";
    // Categories and goods search are stubbed so that the all-goods tab can list one tile, at row
    // 0, while the home and promotion tabs list theirs at row 1.
    server.reply(kCategoriesPath, jsonp({{"code", "0"}, {"obj", json::array()}}));
    server.reply(
        kGoodsSearchPath,
        jsonp({{"code", "0"}, {"obj", {{"hasNext", 0}, {"rows", json::array({goodsEntry("a1", "5")})}}}}));
    server.reply(kPromotionsPath, jsonp(promotionsReply(json::array({goodsEntry("q1", "3")}))));
    openWith(json::array({goodsEntry("p1", "5")}), home);
    auto& amount = *static_cast<platform::ui::Label*>(screen->toolbarPart(vomo::SellerHome::kCartAmountTag));
    ASSERT_TRUE(amount.isVisible());
    ASSERT_EQ(amount.text(), "¥74.70");
    ASSERT_EQ(badge().text(), "5");

    struct Case {
        const char* tab;  // the listing whose row adds
        long row;         // its goods row
        json total;
        json pieces;
        std::string amount;
        std::string badge;
    };
    // The piece count arrives sometimes as a number and sometimes as a string, and both must
    // produce the same badge text. Each tab's add replaces the figures left by the previous one.
    const std::vector<Case> cases = {
        {"首页", 1, "86.50", 6, "¥86.50", "6"},
        {"全部商品", 0, "98.30", "7", "¥98.30", "7"},
        {"活动", 1, "101.80", 8, "¥101.80", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(ScreenDriver::tapText(c.tab));
        ASSERT_TRUE(settle());
        server.replyOnce(kAddToCartPath,
                         jsonp({{"code", "0"},
                                {"msg", "加入购物车成功"},
                                {"obj", {{"priceTotalApp", c.total}, {"prodQuantityApp", c.pieces}}}}));
        ASSERT_TRUE(tileButton(c.row, 34000).tap());
        ASSERT_TRUE(settle());
        EXPECT_TRUE(amount.isVisible());
        EXPECT_EQ(amount.text(), c.amount);
        EXPECT_TRUE(badge().isVisible());
        EXPECT_EQ(badge().text(), c.badge);
    }
}

TEST_F(SellerHomeActionsTest, AGoodsTapOpensItsDetail) {
    openWith(json::array({goodsEntry("p1", "5"), goodsEntry("p2", "5")}));
    // Tag 4001 on row 1 is the second tile, so the detail must be for p2. The direct tap hands
    // over the `productId` with `pushFromWhere` 0, while the segue test below hands over
    // `commoSkuNo`.
    ASSERT_TRUE(tileButton(1, 4001).tap());
    loop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(homeStack->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "p2");
    EXPECT_EQ(detail->pushFromWhere, 0);
}

// The interface file starts these two segues from its own controls.
TEST_F(SellerHomeActionsTest, TheFileOnlySeguesArePrepared) {
    openWith(json::array({goodsEntry("p1", "5"), goodsEntry("p2", "5")}));
    // The licence segue opens the picture-and-text detail with `pushFromWhere` 2 and the licence
    // image address taken from the home reply.
    ASSERT_TRUE(screen->triggerSegueWithIdentifier("pushtotuwendetail", screen.get()));
    loop().runUntilIdle();
    auto tuwen = std::dynamic_pointer_cast<vomo::GoodsTuwenDetailVC>(homeStack->topViewController());
    ASSERT_NE(tuwen, nullptr);
    EXPECT_EQ(tuwen->pushFromWhere, 2);
    EXPECT_EQ(tuwen->htmlString, "http://cdn.example/licence.png");
    homeStack->popToViewController(screen.get(), false);

    struct Case {
        long tag;
        std::optional<std::string> sku;  // none: the tile opens nothing
    };
    // A stray button with tag 4005 sits beside the row's two tiles. It maps to no goods, so the
    // segue must be refused (returning false) and the stack must stay on the seller home.
    auto stray = platform::ui::Button::create();
    stray->tag = 4005;
    tileButton(1, 4000).superview()->addSubview(stray);
    // A tile beyond the row's goods names no goods, and an empty goods page would only fail its load.
    for (const Case& c : std::vector<Case>{{4000, "SKU-p1"}, {4001, "SKU-p2"}, {4005, std::nullopt}}) {
        SCOPED_TRACE(c.tag);
        auto* sender = c.tag == 4005 ? stray.get() : &tileButton(1, c.tag);
        EXPECT_EQ(screen->triggerSegueWithIdentifier("pushtogoodsdetailfromsellerhome", sender),
                  c.sku.has_value());
        loop().runUntilIdle();
        auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(homeStack->topViewController());
        if (!c.sku) {
            EXPECT_EQ(detail, nullptr);
            EXPECT_EQ(homeStack->topViewController().get(), screen.get());
            continue;
        }
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->commoSkuNo, *c.sku);
        EXPECT_EQ(detail->pushFromWhere, 0);
        // Popping back after each accepted segue makes the next case's `topViewController()` check
        // start from the seller home.
        homeStack->popToViewController(screen.get(), false);
        ASSERT_TRUE(settle());
    }
}

TEST_F(SellerHomeActionsTest, TheCartButtonLeadsToTheCartTab) {
    // Opened from the home tab: the cart tab is selected, the home tab cut back to its first screen.
    openWith(json::array());
    // From the home tab, the cart button must switch to tab 1 and cut the home stack back to a
    // single screen.
    ASSERT_TRUE(tapNamed("购物车"));
    loop().runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(homeStack->viewControllers().size(), 1u);

    // Opened from the cart tab: back to the cart.
    auto cartStack =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->viewControllers()[1]);
    ASSERT_NE(cartStack, nullptr);
    auto made =
        platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
            "SellerHome");
    // A second seller home is made from the "First" storyboard and pushed onto the cart tab's
    // stack. `screen` is repointed so that `tapNamed` acts on the new instance.
    screen = std::dynamic_pointer_cast<vomo::SellerHome>(made);
    screen->outletId = "S1";
    cartStack->pushViewController(screen, false);
    ASSERT_TRUE(settle());
    ASSERT_EQ(cartStack->viewControllers().size(), 2u);
    // From inside the cart tab, the same button must pop that stack back to its root shopping
    // cart.
    ASSERT_TRUE(tapNamed("购物车"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(cartStack->viewControllers().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::ShoppingCart>(cartStack->topViewController()), nullptr);
}

TEST_F(SellerHomeActionsTest, TheCheckoutButtonOpensTheOrderConfirmationForTheShop) {
    openWith(json::array());
    auto* checkout =
        static_cast<platform::ui::Button*>(screen->toolbarPart(vomo::SellerHome::kCheckoutButtonTag));
    // The checkout button is hidden at this point, so its handler is called directly. The order
    // confirmation must receive the very same merchant model the screen holds.
    EXPECT_TRUE(checkout->isHidden());
    screen->cartToolbarBtnClick(*checkout);
    loop().runUntilIdle();
    auto confirm = std::dynamic_pointer_cast<vomo::OrderConfirm>(homeStack->topViewController());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->merchantModel, screen->merchantModel);
}

TEST_F(SellerHomeActionsTest, TheMoreMenu) {
    openWith(json::array());
    // The more menu has three items. Index 2 pushes the customer-service messages screen, index 1
    // switches to tab 1, and index 0 leaves the home stack at its root on tab 0.
    ASSERT_EQ(screen->selectListItems.size(), 3u);
    struct Case {
        long index;
        long tab;
        std::string top;
    };
    for (const Case& c : std::vector<Case>{{2, 0, "XnKeFuMessageVC"}, {1, 1, ""}, {0, 0, ""}}) {
        SCOPED_TRACE(c.index);
        // Earlier cases may leave the home stack without the seller home on top, so it is pushed
        // back before the menu is opened again.
        if (homeStack->topViewController() != screen) {
            homeStack->pushViewController(screen, false);
        }
        tabs->setSelectedIndex(0);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(tapNamed("更多"));
        loop().runUntilIdle();
        // The menu is held weakly by the screen, so it is locked here; it must open fully
        // transparent.
        auto menu = screen->selectListVC.lock();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->alphaComponent, 0);
        menu->clickBlock(c.index);
        menu->dismissWithAnimate(false);
        ASSERT_TRUE(settle());
        EXPECT_EQ(tabs->selectedIndex(), c.tab);
        if (c.top.empty()) {
            EXPECT_EQ(homeStack->viewControllers().size(), 1u);
        } else {
            EXPECT_EQ(homeStack->topViewController()->className(), c.top);
            homeStack->popToRootViewControllerAnimated(false);
        }
    }
}

TEST_F(SellerHomeActionsTest, OnlineConsult) {
    auto& chat = platform::services::ChatService::shared();
    // The chat SDK is set up once, before any case reads its login. The chat-record path is
    // stubbed so a consult can post its record.
    chat.initSDKWithSiteId("site", "key");
    server.reply(kChatRecordPath, jsonp({{"code", "0"}, {"msg", "记录成功"}}));
    struct Case {
        const char* name;
        json setting;
        bool loggedIn;
        std::string outcome;  // "nothing", "login" or "chat"
    };
    // An empty setting id does nothing. A setting id without login presents the sign-in. Only with
    // both does the chat open and one record get posted.
    const std::vector<Case> cases = {{"no setting", "", true, "nothing"},
                                     {"no login", "kf_S1", false, "login"},
                                     {"both", "kf_S1", true, "chat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The login flag and user fields are rewritten each case, and the home is reopened with
        // that case's setting id, so the consult button always reads fresh state.
        defaults().setBool(c.loggedIn, "UserHasLogin");
        defaults().setObject(json("u42"), "UserId");
        defaults().setObject(json("李青禾"), "UserName");
        auto reply = shopHome();
        reply["obj"]["outletInfo"]["xnSettingId"] = c.setting;
        server.reply(kShopHomePath, jsonp(reply));
        open();
        const auto records = requestsTo(kChatRecordPath).size();
        screen->sellerHeaderCellConsultBtnClick(
            *std::dynamic_pointer_cast<vomo::SellerHeaderCell>(
                 screen->mTableView->cellForRowAtIndexPath(IndexPath{0, 0}))
                 ->onlineAdviceBtn);
        ASSERT_TRUE(settle());
        EXPECT_EQ(loginPresented(), c.outcome == "login");
        auto presented =
            std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->presentedViewController());
        auto chatScreen = presented ? std::dynamic_pointer_cast<platform::services::ChatViewController>(
                                          presented->topViewController())
                                    : nullptr;
        EXPECT_EQ(chatScreen != nullptr, c.outcome == "chat");
        EXPECT_EQ(requestsTo(kChatRecordPath).size(), records + (c.outcome == "chat" ? 1 : 0));
        if (chatScreen) {
            EXPECT_EQ(chatScreen->settingId, "kf_S1");
            EXPECT_EQ(chatScreen->pageTitle, "门店首页");
            EXPECT_EQ(chatScreen->goodsInfo.appGoodsInfoType, "0");
            EXPECT_FALSE(chatScreen->pushOrPresent);
            // A successful consult logs the stored user id and name into the chat service with
            // level "0", and posts the shop id together with the setting id.
            ASSERT_TRUE(chat.currentLogin().has_value());
            EXPECT_EQ(chat.currentLogin()->userId, "u42");
            EXPECT_EQ(chat.currentLogin()->userName, "李青禾");
            EXPECT_EQ(chat.currentLogin()->userLevel, "0");
            EXPECT_EQ(dataOf(requestsTo(kChatRecordPath).back()),
                      (json{{"shopId", "S1"}, {"xnSettingId", "kf_S1"}}));
        }
        // Whatever was presented is dismissed and the home stack popped, so the next case opens
        // from a clean state.
        if (tabs->presentedViewController()) {
            tabs->dismissViewControllerAnimated(false);
        }
        homeStack->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(settle());
    }
}

TEST_F(SellerHomeActionsTest, TelephoneConsultAsksBeforeDialling) {
    openWith(json::array());
    // The cancel button (index 1) is tapped first and then the call button (index 0), each on a
    // fresh confirmation alert.
    for (long button : {1L, 0L}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(ScreenDriver::tapText("电话咨询"));
        auto alert = platform::ui::AlertView::frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "0898-66001001");
        EXPECT_FALSE(alert->message().has_value());
        EXPECT_EQ(alert->tag(), 1001);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "呼叫");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
        ASSERT_TRUE(alert->tapButtonAtIndex(button));
    }
    // Exactly one URL is opened, the tel: link, which proves that cancelling dials nothing.
    EXPECT_EQ(platform::ui::Application::sharedApplication().openedURLs(),
              std::vector<std::string>{"tel://0898-66001001"});
}

TEST_F(SellerHomeActionsTest, RowSelections) {
    openWith(json::array());
    // The header row (section 0, row 0) opens the shop information screen for outlet "S1".
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{0, 0}));
    loop().runUntilIdle();
    auto info = std::dynamic_pointer_cast<vomo::QKO2OSellerHomeInfoVC>(homeStack->topViewController());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->outletId, "S1");
    homeStack->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    server.reply(
        kPromotionsPath,
        jsonp({{"code", "0"},
               {"obj",
                {{"rows", json::array({{{"type", 2}, {"words", "限购"}, {"productList", json::array()}},
                                       {{"type", 1}, {"words", "秒杀"}, {"productList", json::array()}},
                                       {{"words", "无类型"}, {"productList", json::array()}}})}}}}));
    ASSERT_TRUE(ScreenDriver::tapText("活动"));
    ASSERT_TRUE(settle());
    // Rows whose promotion type is 1, or that have no type at all, must leave the seller home on
    // top.
    for (long row : {1L, 2L}) {
        ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, row}));
        loop().runUntilIdle();
        EXPECT_EQ(homeStack->topViewController(), screen) << row;
    }
    // Only the type 2 (limited purchase) row opens the nearby-shop goods list, and it passes the
    // shop id "S1".
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, 0}));
    loop().runUntilIdle();
    auto limited = std::dynamic_pointer_cast<vomo::NearbyShopGoodsVC>(homeStack->topViewController());
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->shopId, "S1");
}

}  // namespace
