/*
 * Drives the order list screen against a test server that answers the order query and
 * confirm-receipt paths with a body wrapped as 0( … ). Builders compose order rows and list pages.
 * The fixture opens the screen from its storyboard inside the app's navigation controller, reads
 * back the form data each request sent, and waits until a request count is reached and the loading
 * indicator is gone. Cases cover the doubled first load, paging by hasNext, tab switches, replies
 * overtaken by newer loads, the error view, the confirm button's conditions and outcomes, row taps
 * into the detail screen, and the notifications that reload the list.
 */
#include "app/Order/MyOrdersVC.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/MyOrderItemCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/SimpleTab.h"
#include "app/Network/RequestManager.h"
#include "app/Order/MyOrderItemBottomCell.h"
#include "app/Order/OrderDetail.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Account/MyCentreFixture.h"
#include "tests/support/RowInView.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::MyOrdersVC;
using Reply = vomo::test::TestServer::Reply;

// Requests are picked out of the server's record by these paths, and replies are registered per
// path.
constexpr const char* kOrdersPath = "/dezi/order/trade/queryOrder.ihtml";
constexpr const char* kConfirmPath = "/dezi/order/trade/confirmReceipt.ihtml";

/// An order in progress, paid online, delivered by the shop, not yet delivered; `more` changes any key.
json order(const std::string& orderNo, const json& more = json::object(), int goods = 1) {
    // Every goods item has price 5 and quantity 2, and names and pictures are numbered from 0.
    // With goods = 2 the second item is 商品1 at p/1.png.
    json items = json::array();
    for (int i = 0; i < goods; ++i) {
        items.push_back({{"prodName", "商品" + std::to_string(i)},
                         {"prodPic", "p/" + std::to_string(i) + ".png"},
                         {"price", 5},
                         {"quantity", 2},
                         {"tag", json::object()}});
    }
    json row = {
        {"orderNo", orderNo}, {"feeTotal", "10.5"}, {"outletName", "国贸店"}, {"outletTelephone", "010-1"},
        {"basicState", 4},    {"paymentState", 1},  {"paymentType", 4},       {"deliveryType", 0},
        {"deliveryState", 1}, {"auditState", 0},    {"orderItems", items}};
    // Keys in more are set after the defaults, so they replace or add fields. A null value, as for
    // orderItems, stays in the row as null rather than removing the key.
    for (const auto& [key, value] : more.items()) {
        row[key] = value;
    }
    return row;
}

// hasNext goes into the body exactly as given, so cases can send numbers, strings or null. total
// is fixed at 99 in every case.
Reply page(const std::vector<json>& orders, const json& hasNext) {
    json rows = json::array();
    for (const auto& o : orders) {
        rows.push_back(o);
    }
    return Reply::text(
        "0(" + json{{"code", "0"}, {"obj", {{"rows", rows}, {"hasNext", hasNext}, {"total", 99}}}}.dump() +
        ")");
}

// Uses the same wrapping as page, for bodies that are not a list page.
Reply reply(const json& body) {
    return Reply::text("0(" + body.dump() + ")");
}

// Yields prefix0, prefix1, … in order, the same numbers that numbers(prefix, count) expects on
// screen.
std::vector<json> orders(const std::string& prefix, int count) {
    std::vector<json> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(order(prefix + std::to_string(i)));
    }
    return out;
}

class MyOrdersVCTest : public vomo::test::MyCentreFixture {
  protected:
    void TearDown() override {
        // A request still out would hold its screen, whose observers would answer the next case's
        // notifications: the case's screen goes with the case.
        if (screen && screen->requestManager) {
            screen->requestManager->cancel();
        }
        screen.reset();
        navigation.reset();
        MyCentreFixture::TearDown();
    }

    // Building from the storyboard connects the outlets the cases read. The cast is null, and the
    // assertion fails, if the identifier makes another class.
    void open() {
        auto made =
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "MyOrdersVC");
        screen = std::dynamic_pointer_cast<MyOrdersVC>(made);
        ASSERT_NE(screen, nullptr);
        navigation = std::make_shared<vomo::BWCustomNavigationController>(screen);
        show(navigation);
    }

    /// The data of every list request so far, as sent.
    std::vector<std::string> listRequests() const {
        std::vector<std::string> data;
        for (const auto& request : server.requests()) {
            if (request.path == kOrdersPath) {
                // The screen sends its query as JSON text in the form field data. Comparisons are
                // on that text, so key order and quoting matter.
                data.push_back(request.form()["data"]);
            }
        }
        return data;
    }
    // Every value is quoted as a string and the page size is always 10. For example, listData(1,
    // 2) gives {"orderState":"1","page":"2","size":"10"}.
    static std::string listData(int state, int pageNumber) {
        return R"({"orderState":")" + std::to_string(state) + R"(","page":")" + std::to_string(pageNumber) +
               R"(","size":"10"})";
    }
    std::vector<std::string> confirmRequests() const {
        std::vector<std::string> data;
        for (const auto& request : server.requests()) {
            if (request.path == kConfirmPath) {
                data.push_back(request.form()["data"]);
            }
        }
        return data;
    }
    bool waitForRequests(std::size_t count) {
        // A count reached only means the request went out. Its reply is handled once the loading
        // indicator is hidden again, so both must hold before a case reads the screen.
        return runUntil([&] { return listRequests().size() >= count && !loadingShown(); });
    }
    bool loadingShown() const {
        // The indicator is found by class name among the navigation view's direct subviews only.
        for (const auto& view : navigation->view()->subviews()) {
            if (view->className() == "ProgressHud" && view->isVisible()) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> shownOrders() const {
        std::vector<std::string> numbers;
        // Orders without a number show as ?. The table must also have exactly one section per
        // order in the data array.
        for (const auto& o : screen->ordersArray) {
            numbers.push_back(o.orderNo.value_or("?"));
        }
        EXPECT_EQ(screen->mTableView->numberOfSections(), static_cast<long>(numbers.size()));
        return numbers;
    }
    static std::vector<std::string> numbers(const std::string& prefix, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(prefix + std::to_string(i));
        }
        return out;
    }
    std::shared_ptr<vomo::OrderConfirmGoodsItemHeaderCell> header(long section) const {
        // Row 0 of a section is the number cell and row 1 the header cell, with shop name, pay
        // state and confirm button.
        return std::dynamic_pointer_cast<vomo::OrderConfirmGoodsItemHeaderCell>(
            vomo::test::rowInView(*screen->mTableView, IndexPath{section, 1}));
    }
    bool footerShown() const {
        return !platform::ui::RefreshAutoFooter::footerOf(*screen->mTableView)->isHidden();
    }
    bool errorShown() const { return screen->errorTipView->isVisible(); }
    std::string lastAlertMessage() const {
        const auto& alerts = platform::ui::AlertView::shownAlerts();
        // Gives a marker when no alert was shown, so a failure message still prints something, and
        // an empty string for an alert without a message.
        return alerts.empty() ? std::string("(none)") : alerts.back()->message().value_or("");
    }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<MyOrdersVC> screen;
};

TEST_F(MyOrdersVCTest, TheFirstAppearanceAsksForPageOneTwiceAndShowsOneList) {
    // Every list request gets the same page, so both first-load requests return A0–A2.
    server.reply(kOrdersPath, page(orders("A", 3), 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(listRequests(), (std::vector<std::string>{listData(0, 1), listData(0, 1)}));
    EXPECT_EQ(shownOrders(), numbers("A", 3));
    EXPECT_EQ(screen->title(), "我的订单");
    EXPECT_EQ(screen->simpleTab->frame(),
              (platform::ui::Rect{0, 64, screen->view()->bounds().size.width, 44}));
    // The list fills the screen: its first order starts below the bars (64) and the tab strip (44).
    EXPECT_EQ(screen->mTableView->contentInset.top, 64 + 44);
    EXPECT_EQ(screen->mTableView->scrollIndicatorInsets.top, 64 + 44);
    // An offset equal to minus the top inset means the list rests at its top, with nothing
    // scrolled under the bars.
    EXPECT_EQ(screen->mTableView->contentOffset().y, -(64 + 44));
    EXPECT_FALSE(footerShown());
    EXPECT_FALSE(errorShown());
}

TEST_F(MyOrdersVCTest, AFirstPageOvertakenByANewerReloadIsDropped) {
    // Replies are handed out in order: two first-load pages, then the pull-down's page held back,
    // then the page for the notification's reload.
    server.replyOnce(kOrdersPath, page(orders("A", 10), 1));
    server.replyOnce(kOrdersPath, page(orders("A", 10), 1));
    server.replyOnce(kOrdersPath, Reply::heldBack(page(orders("OLD", 3), 1)));
    server.replyOnce(kOrdersPath, page(orders("NEW", 2), 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(ScreenDriver::pullDown(screen->mTableView.get()));
    // The pull-down's request has reached the back end, which holds its reply; a newer reload overtakes it.
    ASSERT_TRUE(runUntil([&] { return listRequests().size() == 3; }));
    platform::foundation::NotificationCenter::defaultCenter().post("RefreshMyOrderList");
    ASSERT_TRUE(runUntil([&] { return screen->ordersArray.size() == 2; }));
    server.releaseHeld();
    // The held reply now arrives after the newer reload; the screen reports dropping it with this
    // log line.
    ASSERT_TRUE(runUntil([&] { return log.contains("MyOrdersVC->superseded reply of page 1"); }));
    // Lets any work queued after the dropped reply finish before the list is read.
    loop().runUntilIdle();
    EXPECT_EQ(shownOrders(), numbers("NEW", 2));
    EXPECT_FALSE(footerShown()) << "the dropped page's hasNext changes nothing";
    // The dropped page said hasNext 1, which would otherwise have moved page to 2.
    EXPECT_EQ(screen->page, 1);
}

TEST_F(MyOrdersVCTest, RowsOfAnOrder) {
    json badge = order("B1", {{"feeTotal", "0"}, {"outletName", "万绿园店"}}, 2);
    // Only the second goods item carries a tag; its name is expected in row 3 with leading spaces.
    badge["orderItems"][1]["tag"] = {{"type", "1"}, {"typeName", "秒杀"}};
    server.reply(kOrdersPath, page({badge, order("B2", {{"orderItems", nullptr}})}, 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    auto& table = *screen->mTableView;
    // Each section has a number row, a header row and one row per goods item, so 2 goods give 4
    // rows.
    EXPECT_EQ(table.numberOfRowsInSection(0), 4);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2) << "an order without goods keeps its number and header rows";
    // Row heights by kind: number row 30, header 44, goods 90, with a 15-point section footer as
    // the gap between orders.
    EXPECT_EQ(table.heightForRow(IndexPath{0, 0}), 30);
    EXPECT_EQ(table.heightForRow(IndexPath{0, 1}), 44);
    EXPECT_EQ(table.heightForRow(IndexPath{0, 2}), 90);
    EXPECT_EQ(table.heightForFooter(0), 15);

    auto number =
        std::dynamic_pointer_cast<vomo::MyOrderItemBottomCell>(table.cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->orderNoLbl->text(), "B1");
    // The fee text "0" is formatted as ¥0.00元, the same as the bottom cell's own cases.
    EXPECT_EQ(number->amountLbl->text(), "¥0.00元");
    EXPECT_EQ(header(0)->merchantNameLbl->text(), "万绿园店");
    // The default paymentState 1 shows as 已支付 in the header.
    EXPECT_EQ(header(0)->payStateLbl->text(), "已支付");
    auto goods =
        std::dynamic_pointer_cast<vomo::MyOrderItemCell>(table.cellForRowAtIndexPath(IndexPath{0, 3}));
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->nameLbl2->text(), "        商品1");
    // The picture path from the reply is appended to the fixture's image base.
    EXPECT_EQ(goods->imgView->imageAddress, std::string(kImageBase) + "p/1.png");
    // Quantity 2 is shown with two decimals.
    EXPECT_EQ(goods->numLbl->text(), "数量 x 2.00");
}

TEST_F(MyOrdersVCTest, PagingFollowsHasNext) {
    struct Case {
        json hasNext;
        bool footer;
        long nextPage;
    };
    const std::vector<Case> cases = {
        {1, true, 2}, {"1", true, 2}, {0, false, 1}, {7, true, 1}, {nullptr, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hasNext.dump());
        server.reply(kOrdersPath, page(orders("P", 10), c.hasNext));
        open();
        ASSERT_TRUE(waitForRequests(2));
        // A value other than 1 and 0 leaves the footer as the reload showed it; a missing one reads 0.
        EXPECT_EQ(footerShown(), c.footer);
        EXPECT_EQ(screen->page, c.nextPage);
        // Clearing the root controller ends this case's screen, and clearing the record lets the
        // next case's waitForRequests count from zero.
        window->setRootViewController(nullptr);
        loop().runUntilIdle();
        server.clearRequests();
    }
}

TEST_F(MyOrdersVCTest, LoadMoreAppendsPageTwoAndATabSwitchAsksForTheOtherTab) {
    // Reply order: two first-load pages with hasNext 1, then page 2 held back, then the page for
    // the other tab.
    server.replyOnce(kOrdersPath, page(orders("A", 10), 1));
    server.replyOnce(kOrdersPath, page(orders("A", 10), 1));
    server.replyOnce(kOrdersPath, Reply::heldBack(page(orders("C", 2), 0)));
    server.replyOnce(kOrdersPath, page(orders("F", 1), 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    // Bringing the footer into view sends the request for page 2 of tab 0.
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(runUntil([&] { return listRequests().size() == 3; }));
    // A mark on a cell of page 1 still in view at the end of the list, that filling it again would undo.
    auto lastOfPage1 = std::dynamic_pointer_cast<vomo::OrderConfirmGoodsItemHeaderCell>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{9, 1}));
    ASSERT_TRUE(lastOfPage1);
    lastOfPage1->merchantNameLbl->setText("marked");
    server.releaseHeld();
    ASSERT_TRUE(waitForRequests(3));
    // 10 orders of page 1 plus 2 of page 2 make 12 sections.
    ASSERT_TRUE(runUntil([&] { return screen->mTableView->numberOfSections() == 12; }));
    std::vector<std::string> expected = numbers("A", 10);
    for (const auto& n : numbers("C", 2)) {
        expected.push_back(n);
    }
    EXPECT_EQ(shownOrders(), expected);
    EXPECT_FALSE(footerShown());
    EXPECT_EQ(screen->mTableView->cellForRowAtIndexPath(IndexPath{9, 1}), lastOfPage1);
    EXPECT_EQ(lastOfPage1->merchantNameLbl->text(), "marked")
        << "page 2 went in below; page 1 was not rebuilt";
    ASSERT_TRUE(header(11));
    // The last appended order shows the default shop name, so page 2's rows were filled from its
    // own data.
    EXPECT_EQ(header(11)->merchantNameLbl->text(), "国贸店");

    // Tapping the 已完成 tab asks for orderState 1 page 1 and replaces the list rather than appending
    // to it.
    ASSERT_TRUE(ScreenDriver::tapText("已完成"));
    ASSERT_TRUE(waitForRequests(4));
    EXPECT_EQ(listRequests(),
              (std::vector<std::string>{listData(0, 1), listData(0, 1), listData(0, 2), listData(1, 1)}));
    EXPECT_EQ(shownOrders(), numbers("F", 1));
    EXPECT_EQ(screen->basicState, 1);
}

TEST_F(MyOrdersVCTest, ALatePageOfTheOtherTabNeverMixesIntoTheList) {
    server.replyOnce(kOrdersPath, page(orders("A", 10), 1));
    server.replyOnce(kOrdersPath, page(orders("A", 10), 1));
    // The page-2 request is held while the tab is switched, so its reply belongs to a request the
    // tab switch has overtaken.
    server.replyOnce(kOrdersPath, Reply::heldBack(page(orders("LATE", 10), 1)));
    server.replyOnce(kOrdersPath, page(orders("F", 2), 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(runUntil([&] { return listRequests().size() == 3; }));
    ASSERT_TRUE(ScreenDriver::tapText("已完成"));
    ASSERT_TRUE(runUntil([&] { return shownOrders() == numbers("F", 2); }));
    server.releaseHeld();
    ASSERT_TRUE(runUntil([&] { return log.contains("MyOrdersVC->superseded reply of page 2"); }));
    loop().runUntilIdle();
    EXPECT_EQ(shownOrders(), numbers("F", 2));
    // Page stays 1 and the footer stays hidden, so the late hasNext 1 changed nothing.
    EXPECT_EQ(screen->page, 1);
    EXPECT_FALSE(footerShown());
}

TEST_F(MyOrdersVCTest, TheListsOwnReaderOfTheReply) {
    struct Case {
        const char* what;
        Reply answer;
        bool shown;
        long status;
        const char* button;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"empty list", page({}, 0), true, 202, "重新加载", "没有数据"},
        {"orders", page(orders("A", 1), 0), false, 0, "", ""},
        {"obj without rows", reply({{"code", "0"}, {"obj", {{"hasNext", 0}}}}), false, 0, "", ""},
        {"login needed", reply({{"code", "onlogin"}, {"msg", "请先登录"}}), true, 201, "登录", "请先登录"},
        {"failure with a message", reply({{"code", "-1"}, {"msg", "系统繁忙"}}), true, 300, "重新加载",
         "系统繁忙"},
        {"failure without one", reply({{"code", -1}}), true, 300, "重新加载", "数据加载失败"},
        {"code 1 is no login request here", reply({{"code", "1"}, {"msg", "x"}}), false, 0, "", ""},
        {"no reply at all", Reply::closed(), true, 300, "重新加载", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.reply(kOrdersPath, c.answer);
        open();
        ASSERT_TRUE(waitForRequests(2));
        EXPECT_EQ(errorShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->errorStatus, c.status);
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            if (c.label != nullptr) {
                EXPECT_EQ(screen->errorLbl->text(), c.label);
            } else {
                // A closed connection shows whatever description the transport gives, so only its
                // presence is checked.
                EXPECT_FALSE(screen->errorLbl->text().empty()) << "the error's description";
            }
            EXPECT_TRUE(screen->simpleTab->isVisible()) << "the tabs stay reachable over the error view";
        }
        // Only the "orders" case has a row to show; every other case leaves at most none.
        EXPECT_TRUE(shownOrders().size() <= 1u);
        window->setRootViewController(nullptr);
        loop().runUntilIdle();
        server.clearRequests();
    }
}

TEST_F(MyOrdersVCTest, TheErrorButtonRepeatsTheLoadOrOpensTheLogin) {
    server.reply(kOrdersPath, reply({{"code", "-1"}}));
    open();
    ASSERT_TRUE(waitForRequests(2));
    // With status 300 the button repeats page 1 of the current tab.
    ASSERT_TRUE(screen->errorBtn->tap());
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(listRequests().back(), listData(0, 1));

    server.reply(kOrdersPath, reply({{"code", "onlogin"}, {"msg", "请先登录"}}));
    ASSERT_TRUE(screen->errorBtn->tap());
    ASSERT_TRUE(waitForRequests(4));
    ASSERT_EQ(screen->errorStatus, 201);
    // With status 201 the same button presents the login screen instead of loading.
    ASSERT_TRUE(screen->errorBtn->tap());
    loop().runUntilIdle();
    auto login = vomo::test::presentedLogin(*screen);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->urlType, 0);
}

TEST_F(MyOrdersVCTest, TheConfirmButtonShowsOnlyForADeliveredOnlinePaidShopDelivery) {
    const json confirmable = {{"basicState", 4},
                              {"deliveryState", 2},
                              {"paymentState", 1},
                              {"paymentType", 4},
                              {"deliveryType", 0}};
    // TEXT carries the same values as strings, so the screen must accept either form.
    std::vector<json> rows = {order("OK", confirmable), order("TEXT", {{"basicState", "4"},
                                                                       {"deliveryState", "2"},
                                                                       {"paymentState", "1"},
                                                                       {"paymentType", "4"},
                                                                       {"deliveryType", "0"}})};
    const std::vector<std::pair<const char*, json>> changes = {{"basicState", 0},
                                                               {"deliveryState", 1},
                                                               {"paymentState", 0},
                                                               {"paymentType", 2},
                                                               {"deliveryType", 1}};
    // Each NO- row changes exactly one of the five values in confirmable, so each condition is
    // shown to be required on its own.
    for (const auto& [key, value] : changes) {
        json one = confirmable;
        one[key] = value;
        rows.push_back(order(std::string("NO-") + key, one));
    }
    server.reply(kOrdersPath, page(rows, 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    for (long section = 0; section < static_cast<long>(rows.size()); ++section) {
        SCOPED_TRACE(rows[static_cast<std::size_t>(section)]["orderNo"].get<std::string>());
        auto cell = header(section);
        ASSERT_NE(cell, nullptr);
        // Only the first two sections, OK and TEXT, meet every condition.
        const bool shown = section < 2;
        EXPECT_EQ(cell->confirmBtn->isHidden(), !shown);
        if (shown) {
            // The button's tag is its section, which the tap handler uses to find the order to
            // confirm.
            EXPECT_EQ(cell->confirmBtn->tag, section);
        }
    }
}

TEST_F(MyOrdersVCTest, ConfirmingReceipt) {
    const json confirmable = {{"deliveryState", 2}};
    struct Case {
        const char* what;
        Reply answer;
        bool reloads;
        const char* alert;  // nullptr: no alert
        bool loginView;
    };
    const std::vector<Case> cases = {
        {"confirmed", reply({{"code", "0"}, {"msg", "已确认收货"}}), true, nullptr, false},
        {"confirmed, numeric code", reply({{"code", 0}}), true, nullptr, false},
        {"refused", reply({{"code", "1"}, {"msg", "订单当前状态不能确认"}}), false, "订单当前状态不能确认",
         false},
        {"no code", reply({{"msg", "?"}}), false, "数据加载失败", false},
        {"login needed", reply({{"code", "onlogin"}, {"msg", "请先登录"}}), false, nullptr, true},
        {"transport failure", Reply::closed(), false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ui::AlertView::resetRecord();
        server.reply(kOrdersPath, page({order("X0"), order("X1", confirmable)}, 0));
        server.reply(kConfirmPath, c.answer);
        open();
        ASSERT_TRUE(waitForRequests(2));
        ASSERT_FALSE(header(1)->confirmBtn->isHidden());
        ASSERT_TRUE(header(1)->confirmBtn->tap());
        // Waits for the confirm request to go out and its loading indicator to close before
        // reading the outcome.
        ASSERT_TRUE(runUntil([&] { return !confirmRequests().empty() && !loadingShown(); }));
        // (A connection closed without a reply is tried again by the HTTP client.)
        for (const auto& data : confirmRequests()) {
            EXPECT_EQ(data, R"({"orderNo":"X1"})");
        }
        if (c.reloads) {
            ASSERT_TRUE(waitForRequests(3));
        }
        loop().runUntilIdle();
        // Without a reload only the two first-load requests exist.
        EXPECT_EQ(listRequests().size(), c.reloads ? 3u : 2u);
        if (c.reloads) {
            EXPECT_EQ(listRequests().back(), listData(0, 1));
        }
        if (c.alert != nullptr) {
            ASSERT_FALSE(platform::ui::AlertView::shownAlerts().empty());
            EXPECT_EQ(platform::ui::AlertView::shownAlerts().back()->title(), "温馨提示");
            if (*c.alert != '\0') {
                EXPECT_EQ(lastAlertMessage(), c.alert);
            }
        } else {
            EXPECT_TRUE(platform::ui::AlertView::shownAlerts().empty()) << lastAlertMessage();
        }
        EXPECT_EQ(errorShown() && screen->errorStatus == 201, c.loginView);
        window->setRootViewController(nullptr);
        loop().runUntilIdle();
        server.clearRequests();
    }
}

TEST_F(MyOrdersVCTest, AConfirmAfterItsFinishedTabTakesTheListBackToOrdersInProgress) {
    server.reply(kOrdersPath, page({order("X0", {{"deliveryState", 2}})}, 0));
    server.reply(kConfirmPath, reply({{"code", "0"}}));
    open();
    ASSERT_TRUE(waitForRequests(2));
    screen->basicState = 1;  // as if the finished tab were shown
    ASSERT_TRUE(header(0)->confirmBtn->tap());
    ASSERT_TRUE(waitForRequests(3));
    // A successful confirm resets basicState to 0, so the reload asks for orderState 0.
    EXPECT_EQ(screen->basicState, 0);
    EXPECT_EQ(listRequests().back(), listData(0, 1));
}

TEST_F(MyOrdersVCTest, AConfirmButtonThatNamesNoOrderSendsNothing) {
    server.reply(kOrdersPath, page({order("X0", {{"deliveryState", 2}})}, 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    auto button = platform::ui::Button::create();
    // The list holds only section 0, so tags 1 and 5 name no order, nor does -1. The handler must
    // send nothing for any of them.
    for (long tag : {1L, 5L, -1L}) {
        button->tag = tag;
        screen->orderConfirmGoodsItemHeaderCellBtnClick(*button);
    }
    loop().runUntilIdle();
    EXPECT_TRUE(confirmRequests().empty());
}

TEST_F(MyOrdersVCTest, ARowTapOpensTheOrderDetailWithTheOrder) {
    server.reply(
        kOrdersPath,
        page({order("D0"), order("D1", {{"basicState", "0"}, {"paymentState", 2}, {"outletName", "南山店"}})},
             0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    // Row 1 is the header row; tapping it opens the detail of section 1's order.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, 1}));
    loop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<vomo::OrderDetail>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->title(), "订单详情");
    EXPECT_EQ(detail->orderNo, "D1");
    EXPECT_EQ(detail->outletName, "南山店");
    EXPECT_EQ(detail->outletTelephone, "010-1");
    // basicState arrived as the text "0" and is handed over as the number 0.
    EXPECT_EQ(detail->basicState, 0);
    EXPECT_EQ(detail->paymentState, 2);
    EXPECT_EQ(detail->delegate.lock(), screen);

    // A cancel there reloads the first page; coming back shows fresh data again.
    server.clearRequests();
    // Calling the delegate as the detail screen would triggers one reload, and popping back
    // triggers the second as the list reappears.
    detail->delegate.lock()->cancelOrderSuccess(true);
    ASSERT_TRUE(waitForRequests(1));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(listRequests(), (std::vector<std::string>{listData(0, 1), listData(0, 1)}));
}

TEST_F(MyOrdersVCTest, NotificationsThatReloadTheList) {
    server.reply(kOrdersPath, page(orders("N", 2), 0));
    open();
    ASSERT_TRUE(waitForRequests(2));
    server.clearRequests();
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // Only the LoginOrLogout values loginsuccess and logoutsuccess reload the list; another value
    // or a missing key does not.
    const std::vector<std::pair<json, bool>> logins = {
        {{{"LoginOrLogout", "loginsuccess"}}, true},
        {{{"LoginOrLogout", "logoutsuccess"}}, true},
        {{{"LoginOrLogout", "other"}}, false},
        {json::object(), false},
    };
    std::size_t expected = 0;
    for (const auto& [info, reloads] : logins) {
        center.post("UserLoginOrLogoutSuccess", nullptr, info);
        expected += reloads ? 1 : 0;
        ASSERT_TRUE(waitForRequests(expected));
        EXPECT_EQ(listRequests().size(), expected) << info.dump();
    }
    // A RefreshMyOrderList post, with no user info, reloads page 1 of the current tab.
    center.post("RefreshMyOrderList");
    ASSERT_TRUE(waitForRequests(expected + 1));
    EXPECT_EQ(listRequests().back(), listData(0, 1));
}

}  // namespace
