/*
 * Exercises SelectPayTypeTableVC, the page that hands an order to WeChat or Alipay, inside a
 * four-tab shell built over the cart or the orders list. Each test taps a service row, lets the
 * loop settle, and then checks three things: what the test server was asked, what the fake
 * WechatApi, AlipayService and UnionPayService singletons recorded, and which alert and tab or
 * stack the page ended on. SetUp resets every service and makes the "alipay" scheme openable. It
 * also gives both service paths a successful jsonp reply, so a test overrides only what it varies.
 * An observer counts "RefreshMyOrderList" posts into refreshed, and TearDown removes it before
 * resetting the services.
 */
#include "app/Checkout/SelectPayTypeTableVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Cart/ShoppingCart.h"
#include "app/Checkout/PayStateCell.h"
#include "app/Checkout/PayStateTableVC.h"
#include "app/Checkout/SelectPayTypeTableCell.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Order/MyOrdersVC.h"
#include "app/Order/OrderScreens.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AlipayService.h"
#include "platform/services/UnionPayService.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "tests/app/Common/CartFixture.h"

namespace {

using nlohmann::json;
using platform::services::AlipayService;
using platform::services::UnionPayService;
using platform::services::WechatApi;
using platform::ui::AlertView;
using platform::ui::NavigationController;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::SelectPayTypeTableVC;

// Back-end paths the page calls; server.reply overrides their answers and requestsTo filters the
// recorded requests by them.
constexpr const char* kAlipayPath = "/mall/mobpay/alipaySDKV3.ihtml";
constexpr const char* kWechatPath = "/mall/mobpay/weChatPayInfoV3.ihtml";
constexpr const char* kUnionPayPath = "/mall/mobpay/mobileSubmitPay.ihtml";
// Signed order string the Alipay path returns in obj.orderInfo; the Alipay test expects the
// service to receive exactly this text.
constexpr const char* kOrderInfo = R"(partner="2088"&out_trade_no="D1001"&total_fee="33.50"&sign="x")";
// WeChat reply whose obj fields must reappear in the WechatApi request one by one; timeStamp
// "1464750000" is expected to arrive as the number 1464750000.
constexpr const char* kWechatData = R"({"code":"0","obj":{"appId":"wxvomo","partnerId":"1900000109",
  "prepayId":"wx2016","nonceStr":"5K8264ILTKCH16CQ","timeStamp":"1464750000","packageValue":"Sign=WXPay",
  "sign":"C380BEC2BFD727A4"}})";

/// Payment data for either service, complete.
json completeData() {
    // Adds orderInfo to the WeChat fields, so the object carries both services' data; the "no
    // code" case wraps it to show that complete data without a code still fails.
    auto obj = json::parse(kWechatData)["obj"];
    obj["orderInfo"] = kOrderInfo;
    return obj;
}

class SelectPayTypeTableVCTest : public vomo::test::CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        vomo::OrderScreens::registerInterfaceFiles();
        AlipayService::defaultService().reset();
        // With the Callback route the fake service reports the outcome itself when the tap
        // settles; the order-detail test switches to UrlHandOver, where only an "AlipaySuccess"
        // post ends the payment.
        AlipayService::defaultService().setRoute(AlipayService::Route::Callback);
        WechatApi::shared().reset();
        // "wxvomo" matches appId in kWechatData and the openID the WeChat test expects.
        WechatApi::shared().registerApp("wxvomo", "vomo");
        UnionPayService::shared().reset();
        // When this is false, tapping Alipay shows an install prompt and sends no request, as the
        // Alipay test shows.
        platform::ui::Application::sharedApplication().setCanOpenScheme("alipay", true);
        // The Alipay reply carries only orderInfo inside obj, which is all the Alipay path needs.
        server.reply(kAlipayPath,
                     Reply::text(jsonp(json{{"code", "0"}, {"obj", {{"orderInfo", kOrderInfo}}}}.dump())));
        server.reply(kWechatPath, Reply::text(jsonp(kWechatData)));
        auto& center = platform::foundation::NotificationCenter::defaultCenter();
        // The lambda captures this, so the token has to be removed in TearDown before the fixture
        // goes away.
        refreshes = center.addObserver("RefreshMyOrderList", nullptr, [this](const auto&) { ++refreshed; });
    }
    void TearDown() override {
        refreshes.remove();
        AlipayService::defaultService().reset();
        WechatApi::shared().reset();
        UnionPayService::shared().reset();
        CartFixture::TearDown();
    }

    /// The app's four tabs; the cart tab shows the cart, the last one the "my" centre's stand-in.
    void showFourTabs() {
        // The cart tab comes from the "Third" storyboard; index 1 selects it, and index 3 is the
        // tab that success tests expect the page to switch to.
        cartTab = std::dynamic_pointer_cast<NavigationController>(
            platform::ui::Storyboard::storyboardWithName("Third")->instantiateInitialViewController());
        myTab = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        tabs = std::make_shared<platform::ui::TabBarController>();
        tabs->setViewControllers({std::make_shared<platform::ui::ViewController>(), cartTab,
                                  std::make_shared<platform::ui::ViewController>(), myTab});
        tabs->setSelectedIndex(1);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        ASSERT_TRUE(settle());
    }
    /// The payment page as the result page's "去付款" opens it, over the cart.
    std::shared_ptr<SelectPayTypeTableVC> openFromCart() {
        showFourTabs();
        // An extra controller between cart and page makes the cart stack three deep, so success is
        // seen when the stack is cut back to one.
        cartTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        return push(*cartTab);
    }
    // orderNo and price are set before the push because the order cell shows them; running the
    // loop and laying out the window makes the cells exist before any tap.
    std::shared_ptr<SelectPayTypeTableVC> push(NavigationController& stack) {
        auto page = std::dynamic_pointer_cast<SelectPayTypeTableVC>(
            platform::ui::Storyboard::storyboardWithName("Third")->instantiateViewControllerWithIdentifier(
                "SelectPayTypeTableVC"));
        EXPECT_NE(page, nullptr);
        page->orderNo = "D1001";
        page->price = "33.50";
        stack.pushViewController(page, false);
        loop().runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
    // Section 1 holds the services, row 0 WeChat and row 1 Alipay; settle lets the request, reply
    // and alert run.
    void tapService(SelectPayTypeTableVC& page, long row) {
        ASSERT_TRUE(ScreenDriver::tapRow(page.mTableView.get(), {1, row}));
        ASSERT_TRUE(settle());
    }
    static void postWechat(const json& userInfo) {
        platform::foundation::NotificationCenter::defaultCenter().post("WeixinPaySuccess", nullptr, userInfo);
    }
    // Returns "title | message" of the frontmost alert, or "" when none is up, so case tables can
    // expect "" for no alert.
    std::string frontMessage() {
        auto alert = AlertView::frontAlert();
        return alert ? alert->title().value_or("") + " | " + alert->message().value_or("") : std::string();
    }

    std::shared_ptr<NavigationController> cartTab;
    std::shared_ptr<NavigationController> myTab;
    platform::foundation::NotificationCenter::Token refreshes;
    int refreshed = 0;
};

TEST_F(SelectPayTypeTableVCTest, ThePageListsTheOrderAndTwoServices) {
    auto page = openFromCart();
    auto& table = *page->mTableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    // Service rows are 57 points high.
    EXPECT_DOUBLE_EQ(table.heightForRow({1, 1}), 57);
    auto order = std::dynamic_pointer_cast<vomo::SelectPayTypeTableCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->orderNoLbl->text(), "D1001");
    // The price cell adds "¥" in front of the price string.
    EXPECT_EQ(order->priceLbl->text(), "¥33.50");
    EXPECT_EQ(table.cellForRowAtIndexPath({1, 0})->className(), "WeiXinPayCell");
    EXPECT_EQ(table.cellForRowAtIndexPath({1, 1})->className(), "ZhiFuBaoCell");
}

// Each failure case is run for both services: only the tapped service's path gets the failing
// reply, and the alert is dismissed before the next run.
TEST_F(SelectPayTypeTableVCTest, PaymentDataThatCannotBeHandedOnIsTold) {
    struct Case {
        const char* name;
        Reply reply;
        std::string message;  // "*": the transport error's own text
    };
    const std::vector<Case> cases = {
        {"too often", Reply::text("busy", 603), "抱歉，操作过频繁，请稍后再试"},
        {"transport", Reply::text("down", 500), "*"},
        {"refused", Reply::text(jsonp(R"({"code":"1","msg":"订单已支付"})")), "订单已支付"},
        {"code -1 without msg", Reply::text(jsonp(R"({"code":-1})")), "支付遇到错误，请重试"},
        {"no code", Reply::text(jsonp(json{{"obj", completeData()}}.dump())), "支付遇到错误，请重试"},
        {"no obj", Reply::text(jsonp(R"({"code":"0","msg":""})")), "支付遇到错误，请重试"},
        {"missing fields", Reply::text(jsonp(R"({"code":"0","obj":{"appId":"wxvomo","sign":"x"}})")),
         "支付遇到错误，请重试"},
        {"no text", Reply::text(""), "支付遇到错误，请重试"},
    };
    // One page serves every case; resetRecord clears earlier alerts so frontAlert is this run's.
    auto page = openFromCart();
    for (const auto& c : cases) {
        for (long row : {0L, 1L}) {
            SCOPED_TRACE(std::string(c.name) + (row == 0 ? " (WeChat)" : " (Alipay)"));
            AlertView::resetRecord();
            server.reply(row == 0 ? kWechatPath : kAlipayPath, c.reply);
            tapService(*page, row);
            auto alert = AlertView::frontAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "温馨提示");
            if (c.message != "*") {
                EXPECT_EQ(alert->message(), c.message);
            }
            ScreenDriver::tapAlertButton("确定");
            // Nothing may reach either service and no progress HUD may be left after a failure.
            EXPECT_TRUE(WechatApi::shared().requests().empty());
            EXPECT_TRUE(AlipayService::defaultService().payments().empty());
            EXPECT_EQ(ScreenDriver::dump().find("ProgressHud"), std::string::npos);
        }
    }
}

TEST_F(SelectPayTypeTableVCTest, AlipayNeedsItsAppAndPassesTheSignedOrderOn) {
    auto page = openFromCart();
    // The install prompt must come before any request, so requestsTo stays empty.
    platform::ui::Application::sharedApplication().setCanOpenScheme("alipay", false);
    tapService(*page, 1);
    ASSERT_EQ(AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(frontMessage(), "提示信息 | 您还没有安装支付宝快捷支付，请先安装。");
    EXPECT_TRUE(requestsTo(kAlipayPath).empty());
    ScreenDriver::tapAlertButton("确定");

    platform::ui::Application::sharedApplication().setCanOpenScheme("alipay", true);
    // "6001" keeps this second tap from paying, so the test checks only what was sent.
    AlipayService::defaultService().setOutcome("6001");
    tapService(*page, 1);
    auto sent = requestsTo(kAlipayPath);
    ASSERT_EQ(sent.size(), 1u);
    // The comparison keeps the path plus this tail, so it checks the query up to "tavikCode=" and
    // ignores that field's value.
    const std::string tail = "?callback=0&orderNo=D1001&tavikCode=";
    EXPECT_EQ(sent[0].target.substr(0, sent[0].path.size() + tail.size()), std::string(kAlipayPath) + tail);
    ASSERT_EQ(AlipayService::defaultService().payments().size(), 1u);
    EXPECT_EQ(AlipayService::defaultService().payments()[0].orderString, kOrderInfo);
    // The service is handed the "vomo" scheme along with the unchanged order string.
    EXPECT_EQ(AlipayService::defaultService().payments()[0].scheme, "vomo");
}

TEST_F(SelectPayTypeTableVCTest, EachAlipayResultHasItsAnswer) {
    struct Case {
        const char* status;
        std::string alert;  // empty: none
        bool paid;
    };
    const std::vector<Case> cases = {
        {"6001", "提示 | 您的订单支付取消", false},
        {"6002", "提示 | 网络连接出错", false},
        {"4000", "提示 | 您的订单支付失败", false},
        {"8000", "", false},
        {"9000", "", true},
    };
    // Each status gets a freshly built shell and page, because a paid case rebuilds the stacks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        AlertView::resetRecord();
        auto page = openFromCart();
        AlipayService::defaultService().setOutcome(c.status);
        tapService(*page, 1);
        EXPECT_EQ(frontMessage(), c.alert);
        // Paid switches to tab 3 and cuts the cart stack to one controller; every other status,
        // including "8000" with no alert, leaves tab 1 and three controllers.
        EXPECT_EQ(tabs->selectedIndex(), c.paid ? 3 : 1);
        EXPECT_EQ(cartTab->viewControllers().size(), c.paid ? 1u : 3u);
    }
}

TEST_F(SelectPayTypeTableVCTest, WeChatGetsTheBackEndsPayRequestAndAnswersItsResult) {
    struct Case {
        const char* name;
        json userInfo;
        std::string alert;
        bool paid;
    };
    const std::vector<Case> cases = {
        {"cancelled", {{"WXPayStateCode", "-2"}, {"WXRespType", "pay"}}, "提示 | 用户取消！", false},
        {"failed with a text",
         {{"WXPayStateCode", "-1"}, {"WXPayStateMsg", "签名错误"}},
         "提示 | 签名错误",
         false},
        {"failed without a text", {{"WXPayStateCode", "-1"}}, "", false},
        {"paid", {{"WXPayStateCode", "0"}, {"WXRespType", "pay"}}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        // The reset and re-registration give each case an empty request list, so requests()[0]
        // belongs to this tap.
        WechatApi::shared().reset();
        WechatApi::shared().registerApp("wxvomo", "vomo");
        auto page = openFromCart();
        tapService(*page, 0);
        ASSERT_EQ(WechatApi::shared().requests().size(), 1u);
        const auto& request = WechatApi::shared().requests()[0];
        EXPECT_EQ(request.openID, "wxvomo");
        EXPECT_EQ(request.partnerId, "1900000109");
        EXPECT_EQ(request.prepayId, "wx2016");
        EXPECT_EQ(request.nonceStr, "5K8264ILTKCH16CQ");
        EXPECT_EQ(request.timeStamp, 1464750000u);
        EXPECT_EQ(request.package, "Sign=WXPay");
        EXPECT_EQ(request.sign, "C380BEC2BFD727A4");
        // The form sent to the WeChat path must carry a non-empty tavikCode.
        EXPECT_NE(requestsTo(kWechatPath).back().form()["tavikCode"], "");
        // The WeChat answer arrives as a "WeixinPaySuccess" post whose userInfo holds the state
        // code, message and response type.
        postWechat(c.userInfo);
        ASSERT_TRUE(settle());
        EXPECT_EQ(frontMessage(), c.alert);
        EXPECT_EQ(tabs->selectedIndex(), c.paid ? 3 : 1);
    }
}

TEST_F(SelectPayTypeTableVCTest, OnlyTheAnswerToItsOwnWeChatPaymentCounts) {
    auto page = openFromCart();
    // Nothing started: a success of someone else's is ignored.
    postWechat({{"WXPayStateCode", "0"}, {"WXRespType", "pay"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(tabs->selectedIndex(), 1);

    tapService(*page, 0);
    // A share's answer while the payment is pending is not the payment's.
    postWechat({{"WXPayStateCode", "0"}, {"WXRespType", "other"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(tabs->selectedIndex(), 1);

    // Another page started a payment since: the answer is that page's.
    auto other = push(*cartTab);
    tapService(*other, 0);
    postWechat({{"WXPayStateCode", "-2"}, {"WXRespType", "pay"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(cartTab->topViewController(), other);
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(SelectPayTypeTableVCTest, SuccessFromTheCartCutsItsStackAndShowsTheOrders) {
    auto page = openFromCart();
    ASSERT_EQ(cartTab->viewControllers().size(), 3u);
    AlipayService::defaultService().setRoute(AlipayService::Route::Callback);
    tapService(*page, 1);
    EXPECT_EQ(tabs->selectedIndex(), 3);
    // The my tab gets MyOrdersVC pushed over its root, and the cart stack drops back to
    // ShoppingCart.
    ASSERT_EQ(myTab->viewControllers().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::MyOrdersVC>(myTab->topViewController()), nullptr);
    ASSERT_EQ(cartTab->viewControllers().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::ShoppingCart>(cartTab->viewControllers().front()), nullptr);
    // This path posts no "RefreshMyOrderList".
    EXPECT_EQ(refreshed, 0);

    // The app shell's announcement of the same payment moves nothing more.
    platform::foundation::NotificationCenter::defaultCenter().post("AlipaySuccess");
    ASSERT_TRUE(settle());
    EXPECT_EQ(myTab->viewControllers().size(), 2u);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(SelectPayTypeTableVCTest, SuccessFromTheOrderDetailReturnsToTheListItCameFrom) {
    showFourTabs();
    auto list =
        platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
            "MyOrdersVC");
    myTab->pushViewController(list, false);
    // The my tab holds root, the orders list and a detail controller, then the page, so success
    // must pop back to the list.
    myTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    tabs->setSelectedIndex(3);
    auto page = push(*myTab);
    // The announcement alone (the URL hand-over) ends the payment.
    AlipayService::defaultService().setRoute(AlipayService::Route::UrlHandOver);
    tapService(*page, 1);
    platform::foundation::NotificationCenter::defaultCenter().post("AlipaySuccess");
    ASSERT_TRUE(settle());
    EXPECT_EQ(tabs->selectedIndex(), 3);
    ASSERT_EQ(myTab->viewControllers().size(), 2u);
    EXPECT_EQ(myTab->topViewController(), list);
    // Returning to the existing list posts "RefreshMyOrderList" once; the second "AlipaySuccess"
    // below adds nothing.
    EXPECT_EQ(refreshed, 1);

    platform::foundation::NotificationCenter::defaultCenter().post("AlipaySuccess");
    ASSERT_TRUE(settle());
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(myTab->viewControllers().size(), 2u);
}

TEST_F(SelectPayTypeTableVCTest, UnionPayShowsThePaymentResultPage) {
    auto page = openFromCart();
    // A reply without tn shows the generic error and starts nothing.
    server.reply(kUnionPayPath, Reply::text(jsonp(R"({"code":"0","msg":""})")));
    page->sendUnionPay();
    ASSERT_TRUE(settle());
    EXPECT_EQ(frontMessage(), "温馨提示 | 支付遇到错误，请重试");
    ScreenDriver::tapAlertButton("确定");
    EXPECT_TRUE(UnionPayService::shared().starts().empty());

    server.reply(kUnionPayPath, Reply::text(jsonp(R"({"code":"0","msg":"","tn":"201606011200"})")));
    page->sendUnionPay();
    ASSERT_TRUE(settle());
    ASSERT_EQ(UnionPayService::shared().starts().size(), 1u);
    EXPECT_EQ(UnionPayService::shared().starts()[0].tn, "201606011200");
    // The service is started with the tn from the reply and mode "00", and the page keeps the tn
    // in unionPayTN.
    EXPECT_EQ(UnionPayService::shared().starts()[0].mode, "00");
    EXPECT_EQ(page->unionPayTN, "201606011200");
    // The result page is presented over the tab controller inside its own navigation controller.
    auto presented = std::dynamic_pointer_cast<NavigationController>(tabs->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto result = std::dynamic_pointer_cast<vomo::PayStateTableVC>(presented->topViewController());
    ASSERT_NE(result, nullptr);
    window->layoutIfNeeded();
    for (long row : {0L, 1L}) {
        auto cell = std::dynamic_pointer_cast<vomo::PayStateCell>(
            result->mTableView->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        // Row 0 shows the order number and row 1 the amount, the amount without the "¥" prefix.
        EXPECT_EQ(cell->mTitleLbl->text() + cell->mDetailLbl->text(),
                  row == 0 ? "订单编号:D1001" : "订单金额:33.50");
    }

    int announced = 0;
    // announced is captured by reference, and observer keeps the subscription alive until the test
    // ends.
    auto observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        "PaySuccessNeedsRefresh", nullptr, [&](const auto&) { ++announced; });
    ASSERT_TRUE(ScreenDriver::tapBarButtonItem("确定"));
    ASSERT_TRUE(settle());
    // "确定" dismisses the result page, posts "PaySuccessNeedsRefresh" once and leaves the payment
    // page on top of the cart.
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(cartTab->topViewController(), page);
}

}  // namespace
