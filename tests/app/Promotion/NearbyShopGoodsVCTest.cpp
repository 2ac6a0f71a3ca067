/*
 * Tests the limited-offer goods screen against the fixture's test server, which queues one reply
 * per request to kListPath or kAddToCartPath and records what each request sent. Each test queues
 * its replies first, then opens the screen with open(), which pushes it in tab 0 and settles so
 * the first list request has been answered. The helpers read the screen's rows, slot buttons,
 * footer, cart button and requested page numbers. The tests cover paging and pull-down refresh,
 * the error reader's outcomes, the empty state, the error button, the cart badge, adding to the
 * cart, and the shop and cart buttons.
 */
#include "app/Promotion/NearbyShopGoodsVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/GoodsCartToolbar.h"
#include "app/Promotion/NearbyShopGoodsCell.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::NearbyShopGoodsVC;
using Reply = vomo::test::TestServer::Reply;

// Requests are matched on these paths: every page of goods goes to kListPath and every cart
// addition to kAddToCartPath.
constexpr const char* kListPath = "/dezi/app/index_page/toPurchaseLimitOutletPage.ihtml";
constexpr const char* kAddToCartPath = "/dezi/cart2/addprotocart.ihtml";

// Known to the cart button by its class name only, as the real cart is.
class ShoppingCart : public ui::ViewController {};

/// `count` limited goods "L<first>" ...; every third one holds an absolute picture address.
json limitedGoods(int first, int count, const char* stock = "5") {
    auto rows = json::array();
    // With first 0 and count 7 the goods are L0 to L6, and only L0, L3 and L6 get the absolute
    // address because only multiples of three do; every goods gets the same stock string unless
    // the caller passes another.
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({{"productId", "L" + n},
                        {"productName", "限购" + n},
                        {"adword", "每人限购2件"},
                        {"imgUrl", i % 3 == 0 ? "http://cdn.example/l" + n + ".png" : "goods/l" + n + ".png"},
                        {"price", "9.90"},
                        {"marketPrice", "12.00"},
                        {"stock", stock}});
    }
    return rows;
}

// hasNext is passed through as given, so tests send 1 to keep the load-more footer and 0 to hide
// it; code "0" is the success reply the other cases vary from.
json listPage(int first, int count, json hasNext) {
    return {
        {"code", "0"}, {"msg", ""}, {"obj", {{"rows", limitedGoods(first, count)}, {"hasNext", hasNext}}}};
}

class NearbyShopGoodsVCTest : public vomo::test::ShopFixture {
  protected:
    /// The screen pushed over `root` (a plain screen when none) in tab 0, after its first reply.
    std::shared_ptr<NearbyShopGoodsVC> open(std::shared_ptr<ui::ViewController> root = nullptr) {
        // Tabs are built once; after a test resets them, the next call builds new tabs around the
        // root it is given.
        if (!tabs) {
            showTabs({root});
        }
        auto screen = std::dynamic_pointer_cast<NearbyShopGoodsVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "NearbyShopGoodsVC"));
        // Later checks expect this shop id in the list requests and as the SellerHome outletId.
        screen->setShopId("1001");
        stack(0).pushViewController(screen, false);
        // Settling runs the first list request, so its reply must already be queued when open is
        // called.
        settle();
        return screen;
    }
    static long rows(NearbyShopGoodsVC& screen) { return screen.mTableView->numberOfRowsInSection(0); }
    /// The names of the goods shown, row by row.
    static std::vector<std::string> names(NearbyShopGoodsVC& screen) {
        std::vector<std::string> shown;
        // dataArray holds one vector per table row, so flattening it gives the goods in the order
        // shown.
        for (const auto& row : screen.dataArray) {
            for (const auto& goods : row) {
                shown.push_back(goods.productName.value_or(""));
            }
        }
        return shown;
    }
    static ui::Button& slotButton(NearbyShopGoodsVC& screen, long row, long tag) {
        auto cell = screen.mTableView->cellForRowAtIndexPath(IndexPath{0, row});
        // A reference dynamic_cast throws std::bad_cast when the tagged view is not a Button,
        // which fails the test instead of crashing it.
        return dynamic_cast<ui::Button&>(*cell->viewWithTag(tag));
    }
    static ui::Button& cartButton(NearbyShopGoodsVC& screen) {
        return dynamic_cast<ui::Button&>(
            *screen.toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kCartTag));
    }
    static bool footerShown(NearbyShopGoodsVC& screen) {
        return !ui::RefreshAutoFooter::footerOf(*screen.mTableView)->isHidden();
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& data : dataSentTo(kListPath)) {
            // A request without pageNo shows as "?" so that it still takes its place in the
            // sequence.
            pages.push_back(data.value("pageNo", "?"));
        }
        return pages;
    }
};

TEST_F(NearbyShopGoodsVCTest, TheFirstPageComesThreeToARowUnderItsTitle) {
    server.replyOnce(kListPath, jsonp(listPage(0, 7, 1)));
    auto screen = open();
    ASSERT_EQ(dataSentTo(kListPath).size(), 1u);
    // The page size is 9, three full rows of three.
    EXPECT_EQ(dataSentTo(kListPath)[0], (json{{"shopId", "1001"}, {"pageNo", "1"}, {"pageSize", "9"}}));
    EXPECT_EQ(screen->navigationItem().title(), "限购活动");
    ASSERT_EQ(screen->navigationItem().rightBarButtonItems().size(), 2u);
    EXPECT_NE(ui::ScreenDriver::findViewByAccessibilityName("店铺"), nullptr);

    // Seven goods: three, three and one.
    ASSERT_EQ(rows(*screen), 3);
    EXPECT_EQ(screen->dataArray[2].size(), 1u);
    // 375 × 0.496 = 186, plus 20 gives 206 for a row.
    EXPECT_EQ(screen->mTableView->heightForRow(IndexPath{0, 0}), 375 * 0.496 + 20);
    auto cell = std::dynamic_pointer_cast<vomo::NearbyShopGoodsCell>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "NearbyShopGoodsCell");
    // Slot 1 of row 0 holds goods L1, and its name is shown with two leading spaces.
    EXPECT_EQ(cell->slots()[1].name->text(), "  限购1");
    // Picture paths: an absolute address as it is, any other after the image CDN base.
    EXPECT_EQ(screen->dataArray[0][0].imgUrl, "http://cdn.example/l0.png");
    EXPECT_EQ(screen->dataArray[0][1].imgUrl, std::string(kImageBase) + "goods/l1.png");
    // After page 1 succeeds the counter points at page 2, and hasNext 1 keeps the footer shown.
    EXPECT_EQ(screen->_page, 2);
    EXPECT_TRUE(footerShown(*screen));
    // The bottom bar has the cart and its badge only.
    EXPECT_EQ(screen->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kAddToCartTag), nullptr);
    EXPECT_EQ(screen->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kPriceTag), nullptr);
    EXPECT_TRUE(screen->badgeLabel()->isHidden());
    EXPECT_EQ(screen->mTableView->scrollIndicatorInsets.bottom, 49);
}

TEST_F(NearbyShopGoodsVCTest, PagesAddUpAndAppearingAgainKeepsTheCounter) {
    server.replyOnce(kListPath, jsonp(listPage(0, 9, 1)));
    auto screen = open();
    ASSERT_EQ(rows(*screen), 3);

    // Away to a goods and back: the rows and the page to ask for next stay.
    ui::ScreenDriver::tap(&slotButton(*screen, 0, 4000));
    settle();
    ASSERT_NE(std::dynamic_pointer_cast<vomo::GoodsDetail>(stack(0).topViewController()), nullptr);
    stack(0).popViewControllerAnimated(false);
    settle();
    // Coming back leaves the counter at 2, so appearing again does not restart from page 1.
    EXPECT_EQ(screen->_page, 2);
    EXPECT_EQ(screen->navigationItem().title(), "限购活动");

    // 9 + 2 = 11 goods make 4 rows (3, 3, 3, 2), ending with L10, and hasNext 0 hides the footer.
    server.replyOnce(kListPath, jsonp(listPage(9, 2, 0)));
    ASSERT_TRUE(ui::ScreenDriver::showFooter(screen->mTableView.get()));
    // The count is of all requests to the path so far, including the first page.
    ASSERT_TRUE(waitForRequests(kListPath, 2));
    settle();
    EXPECT_EQ(rows(*screen), 4);
    EXPECT_EQ(names(*screen).back(), "限购10");
    EXPECT_FALSE(footerShown(*screen));

    // A pull-down starts again from the first page and replaces the rows.
    server.replyOnce(kListPath, jsonp(listPage(20, 4, 0)));
    ASSERT_TRUE(ui::ScreenDriver::pullDown(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kListPath, 3));
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    // The four goods replace the earlier eleven instead of being added to them.
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"限购20", "限购21", "限购22", "限购23"}));
    // A tapped goods is looked up in the rows as they are now.
    ui::ScreenDriver::tap(&slotButton(*screen, 1, 4000));
    settle();
    auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(stack(0).topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "L23");
    EXPECT_EQ(detail->pushFromWhere, 4);
}

TEST_F(NearbyShopGoodsVCTest, TheReplyReaderDecidesTheErrorView) {
    // Two goods make a single row, which the loop checks no reader call changes.
    server.replyOnce(kListPath, jsonp(listPage(0, 2, 0)));
    auto screen = open();
    const platform::foundation::Error offline{"NSURLErrorDomain", -1009, "似乎已断开与互联网的连接。"};
    // alert is the front alert as "title | message | first button", empty when there is none;
    // login says whether the login page was presented.
    struct Case {
        const char* what;
        json reply;
        std::optional<platform::foundation::Error> error;
        long status;
        bool viewShown;
        std::string button;
        std::string label;
        std::string alert;
        bool login;
    };
    // Codes may arrive as numbers or as text: 1 and "1" both lead to the login state with status
    // 201, and a "-1" reply with a message gives 300 with the message on the label, except the
    // "没有上架" message, which hides the view and shows an alert instead.
    const std::vector<Case> cases = {
        {"login needed", {{"code", 1}, {"msg", "请先登录"}}, {}, 201, true, "登录", "请先登录", "", true},
        {"login needed, as text",
         {{"code", "1"}, {"msg", "请登录"}},
         {},
         201,
         true,
         "登录",
         "请登录",
         "",
         true},
        {"a failure",
         {{"code", "-1"}, {"msg", "店铺不存在"}},
         {},
         300,
         true,
         "重新加载",
         "店铺不存在",
         "",
         false},
        {"not on sale",
         {{"code", "-1"}, {"msg", "没有上架"}},
         {},
         300,
         false,
         "重新加载",
         "没有上架",
         "温馨提示 | 没有上架 | 知道了",
         false},
        {"an empty obj",
         {{"code", "0"}, {"obj", json::object()}},
         {},
         300,
         true,
         "重新加载",
         "没有数据",
         "",
         false},
        // A null reads as absent, as everywhere.
        {"a null obj", {{"code", 0}, {"obj", nullptr}}, {}, 0, false, "", "", "", false},
        {"an obj with rows",
         {{"code", "0"}, {"obj", {{"rows", json::array()}}}},
         {},
         0,
         false,
         "",
         "",
         "",
         false},
        {"no obj", {{"code", "0"}}, {}, 0, false, "", "", "", false},
        {"another code", {{"code", "-7"}, {"msg", "限购"}}, {}, 0, false, "", "", "", false},
        {"no reply", nullptr, offline, 300, true, "重新加载", "似乎已断开与互联网的连接。", "", false},
        {"no reply and no error", nullptr, {}, 300, true, "重新加载", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        // Each case starts from a screen showing an error of its own.
        screen->errorStatus = 0;
        screen->errorTipView->setHidden(false);
        screen->errorBtn->setTitle("", ui::Control::Normal);
        screen->errorLbl->setText("");
        // The reader is called directly with a reply and an optional error, so no request is sent.
        screen->errorTipsHandle(c.reply, c.error);
        // Running the loop lets alerts and the login page appear before they are checked.
        loop().runUntilIdle();
        EXPECT_EQ(screen->errorStatus, c.status);
        EXPECT_EQ(screen->errorTipView->isHidden(), !c.viewShown);
        EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
        EXPECT_EQ(screen->errorLbl->text(), c.label);
        auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert ? alert->title().value_or("") + " | " + alert->message().value_or("") + " | " +
                              alert->buttonTitleAtIndex(0)
                        : "",
                  c.alert);
        if (alert) {
            EXPECT_EQ(alert->numberOfButtons(), 1);
            // Tapping the only button closes the alert before the next case.
            alert->tapButtonAtIndex(0);
        }
        EXPECT_EQ(presentedLogin() != nullptr, c.login);
        if (c.login) {
            // The presented login page is dismissed so that the next case starts with none.
            tabs->dismissViewControllerAnimated(false);
            settle();
        }
        // A reader never touches the rows.
        EXPECT_EQ(rows(*screen), 1);
    }
}

TEST_F(NearbyShopGoodsVCTest, ListRepliesWithoutRowsEndInTheEmptyState) {
    struct Case {
        const char* what;
        Reply reply;
    };
    // Each case opens a new screen and pops back to the root afterwards, so every case gets its
    // own first request.
    const std::vector<Case> cases = {
        {"no rows", jsonp({{"code", "0"}, {"obj", {{"rows", json::array()}, {"hasNext", 0}}}})},
        {"rows absent", jsonp({{"code", "0"}, {"obj", {{"hasNext", 0}}}})},
        {"an empty obj", jsonp({{"code", "0"}, {"obj", json::object()}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.replyOnce(kListPath, c.reply);
        auto screen = open();
        // An empty reply sets status 202 and shows the empty-state picture, whatever form the
        // missing rows take.
        EXPECT_EQ(screen->errorStatus, 202);
        EXPECT_FALSE(screen->errorTipView->isHidden());
        EXPECT_EQ(screen->errorBtn->currentTitle(), "到门店逛逛");
        EXPECT_EQ(screen->errorLbl->text(), "附近没有限购活动");
        ASSERT_NE(screen->emptyImage(), nullptr);
        EXPECT_FALSE(screen->emptyImage()->isHidden());
        EXPECT_EQ(rows(*screen), 0);
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }

    // A later page without rows shows the state over the rows already listed.
    server.replyOnce(kListPath, jsonp(listPage(0, 9, 1)));
    auto screen = open();
    server.replyOnce(kListPath, jsonp({{"code", "0"}, {"obj", {{"rows", json::array()}}}}));
    // The second page comes back empty: the status becomes 202 while the three rows already listed
    // stay.
    screen->loadMore();
    settle();
    EXPECT_EQ(screen->errorStatus, 202);
    EXPECT_EQ(rows(*screen), 3);
}

TEST_F(NearbyShopGoodsVCTest, TheErrorButtonReloadsLogsInOrOpensTheShop) {
    // A failure reloads from the first page, also after a later page failed.
    server.replyOnce(kListPath, jsonp(listPage(0, 9, 1)));
    auto screen = open();
    // A 503 text reply to page 2 sets the failure status 300 with some message on the label.
    server.replyOnce(kListPath, Reply::text("busy", 503));
    screen->loadMore();
    settle();
    ASSERT_EQ(screen->errorStatus, 300);
    EXPECT_FALSE(screen->errorTipView->isHidden());
    EXPECT_FALSE(screen->errorLbl->text().empty());
    server.replyOnce(kListPath, jsonp(listPage(0, 9, 1)));
    ASSERT_TRUE(ui::ScreenDriver::tap(screen->errorBtn.get()));
    settle();
    // The button asks for page 1 again, and its nine goods replace the nine already shown, so
    // there are 9 rather than 18.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(names(*screen).size(), 9u) << "the first page again, not added to itself";
    EXPECT_TRUE(screen->errorTipView->isHidden());

    // The empty state shows its picture once however often it comes, and its button opens the shop.
    for (int i = 0; i < 2; ++i) {
        server.replyOnce(kListPath, jsonp({{"code", "0"}, {"obj", {{"rows", json::array()}}}}));
        screen->refreshData();
        settle();
    }
    long cats = 0;
    for (const auto& view : screen->errorTipView->subviews()) {
        auto* picture = dynamic_cast<ui::ImageView*>(view.get());
        cats += picture != nullptr && picture->image() && picture->image()->name() == "cat" ? 1 : 0;
    }
    EXPECT_EQ(cats, 1);
    EXPECT_EQ(screen->emptyImage()->frame().size, (ui::Size{120, 120}));
    // The picture is 120 by 120 and its top sits 130 above the label's top.
    EXPECT_EQ(screen->emptyImage()->frame().origin.y, screen->errorLbl->frame().origin.y - 130);
    // In the empty state the button opens the shop's home screen.
    ASSERT_TRUE(ui::ScreenDriver::tap(screen->errorBtn.get()));
    settle();
    auto home = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "1001");
    stack(0).popViewControllerAnimated(false);
    settle();

    // Another failure hides the picture; the login button presents the login page.
    server.replyOnce(kListPath, jsonp({{"code", "1"}, {"msg", "请先登录"}}));
    // A login reply presents the login page on its own and hides the empty-state picture; tapping
    // the button afterwards presents it again.
    screen->refreshData();
    settle();
    EXPECT_TRUE(screen->emptyImage()->isHidden());
    ASSERT_NE(presentedLogin(), nullptr);
    tabs->dismissViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(ui::ScreenDriver::tap(screen->errorBtn.get()));
    settle();
    EXPECT_NE(presentedLogin(), nullptr);
    tabs->dismissViewControllerAnimated(false);
    settle();

    // A login hides the error view and refreshes from the first page.
    server.replyOnce(kListPath, jsonp(listPage(30, 2, 0)));
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // A logout notification leaves the error view as it is.
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    settle();
    EXPECT_FALSE(screen->errorTipView->isHidden());
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    // This is checked before settling, so the view is hidden while the notification is being
    // posted, and the refresh's page 1 request is answered during the settle that follows.
    EXPECT_TRUE(screen->errorTipView->isHidden());
    settle();
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"限购30", "限购31"}));
}

TEST_F(NearbyShopGoodsVCTest, TheBadgeShowsTheQuantityOfRepliesThatCarryCartTotals) {
    struct Case {
        const char* what;
        json obj;
        bool shown;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a quantity as text", {{"priceTotalApp", "36.00"}, {"prodQuantityApp", "3"}}, true, "3"},
        {"a quantity as a number", {{"priceTotalApp", 36}, {"prodQuantityApp", 12}}, true, "12"},
        {"no total", {{"prodQuantityApp", "3"}}, false, ""},
        {"a total without a quantity", {{"priceTotalApp", "0.00"}}, true, "(null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Merging the case's totals into obj leaves the two goods, so every case shows one row.
        auto page = listPage(0, 2, 0);
        page["obj"].update(c.obj);
        server.replyOnce(kListPath, jsonp(page));
        auto screen = open();
        // The badge is shown only when priceTotalApp is present; a number quantity such as 12 is
        // shown as "12", and with no quantity the expected text is the literal "(null)".
        EXPECT_EQ(screen->badgeLabel()->isHidden(), !c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->badgeLabel()->text(), c.text);
        }
        EXPECT_EQ(rows(*screen), 1);
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(NearbyShopGoodsVCTest, AddingToTheCart) {
    auto page = listPage(0, 3, 0);
    // Goods L2, the third one, is made sold out, and the page's totals set the badge to 2.
    page["obj"]["rows"][2]["stock"] = "0";
    page["obj"].update({{"priceTotalApp", "20.00"}, {"prodQuantityApp", "2"}});
    server.replyOnce(kListPath, jsonp(page));
    auto screen = open();
    ASSERT_EQ(screen->badgeLabel()->text(), "2");

    // Sold out: refused here, nothing sent.
    ASSERT_TRUE(ui::ScreenDriver::tap(&slotButton(*screen, 0, 34002)));
    settle();
    EXPECT_NE(ui::ScreenDriver::findViewByText("没库存了"), nullptr);
    EXPECT_TRUE(requestsTo(kAddToCartPath).empty());

    struct Case {
        const char* what;
        json reply;
        std::string badge;
        bool added;
        std::string alert;
    };
    // The cases run in order on one screen, so the badge value "3" from the first case stays
    // through the second, which has no totals, and through both failures.
    const std::vector<Case> cases = {
        {"added",
         {{"code", "0"}, {"obj", {{"priceTotalApp", "29.90"}, {"prodQuantityApp", "3"}}}},
         "3",
         true,
         ""},
        {"added, no totals", {{"code", "0"}, {"msg", ""}}, "3", true, ""},
        {"over the limit", {{"code", -7}, {"msg", "限购1每人限购2件"}}, "3", false, "限购1每人限购2件"},
        {"not enough stock", {{"code", "-6"}, {"msg", "库存不足"}}, "3", false, "库存不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        const auto before = requestsTo(kAddToCartPath).size();
        server.replyOnce(kAddToCartPath, jsonp(c.reply));
        // The button tagged 34001 belongs to L1, as the proNo sent in the body shows; every tap
        // sends exactly one request.
        ASSERT_TRUE(ui::ScreenDriver::tap(&slotButton(*screen, 0, 34001)));
        settle();
        ASSERT_EQ(requestsTo(kAddToCartPath).size(), before + 1);
        EXPECT_EQ(dataSentTo(kAddToCartPath).back(),
                  (json{{"proNo", "L1"},
                        {"picUrl", std::string(kImageBase) + "goods/l1.png"},
                        {"num", "1"},
                        {"sellType", "1"}}));
        EXPECT_EQ(screen->badgeLabel()->text(), c.badge);
        EXPECT_EQ(ui::ScreenDriver::findViewByText("已加入购物车") != nullptr, c.added);
        auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert ? alert->title().value_or("") + " | " + alert->message().value_or("") + " | " +
                              alert->buttonTitleAtIndex(0)
                        : "",
                  c.alert.empty() ? "" : "温馨提示 | " + c.alert + " | 确定");
        if (alert) {
            alert->tapButtonAtIndex(0);
        }
        // Cart failures never show the list's error view.
        EXPECT_TRUE(screen->errorTipView->isHidden());
        // Let the short text go before the next case.
        advance(4);
        loop().runUntilIdle();
    }
}

TEST_F(NearbyShopGoodsVCTest, TheShopAndCartButtons) {
    // Unlike replyOnce, this reply answers every list request, including the one from the second
    // open below.
    server.reply(kListPath, jsonp(listPage(0, 2, 0)));
    auto screen = open();
    ASSERT_TRUE(ui::ScreenDriver::tap(ui::ScreenDriver::findViewByAccessibilityName("店铺")));
    settle();
    auto home = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "1001");
    stack(0).popViewControllerAnimated(false);
    settle();

    // From another tab's stack: the cart tab, and this stack cut to its root.
    cartButton(*screen).tap();
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(stack(0).viewControllers().size(), 1u);
    // Dropping the tabs makes the next open build new ones with the cart screen as the root of
    // stack 0.
    tabs.reset();
    settle();

    // Over the cart itself: back to it, on the same tab.
    screen = open(std::make_shared<ShoppingCart>());
    // With the cart as the root of this stack, the button stays on tab 0 and pops back to the
    // cart.
    cartButton(*screen).tap();
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    ASSERT_EQ(stack(0).viewControllers().size(), 1u);
    EXPECT_EQ(stack(0).viewControllers()[0]->className(), "ShoppingCart");
}

}  // namespace
