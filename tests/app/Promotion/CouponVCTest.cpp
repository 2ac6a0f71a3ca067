/*
 * Exercises the coupon centre, CouponVC. It covers the first load of unused coupons with its bars,
 * tabs and row texts, and a row height that grows when the detail button is tapped. It covers
 * where the use button leads for each shop limit and shop-check reply, and how tab indexes map to
 * couponsState. It also covers the reload after activation and the bottom bar's two pushes.
 * openCentre() queues one first-page reply and opens the centre on tab 3. row() reads row 0 of a
 * section, since each coupon has a section of its own.
 */
#include "app/Promotion/CouponVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Common/SimpleTab.h"
#include "app/Promotion/ActivateCouponVC.h"
#include "app/Promotion/O2OCouponsDescVC.h"
#include "app/Promotion/O2OHistoryCouponVC.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetric.h"
#include "tests/app/Promotion/CouponListFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::CouponVC;
using Reply = vomo::test::TestServer::Reply;

// Asked only for a coupon limited to one shop, before that shop's page is opened.
constexpr const char* kCentreShopCheckPath = "//dezi/outlet/coupons/checkOutletClose.ihtml";

class CouponVCTest : public vomo::test::CouponListFixture {
  protected:
    // hasNext defaults to 0, so no further page is allowed unless a test asks for one.
    std::shared_ptr<CouponVC> openCentre(const json& rows, json hasNext = 0) {
        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, rows, std::move(hasNext))));
        return std::dynamic_pointer_cast<CouponVC>(open(false));
    }
    static vomo::O2ONearbyCouponsVCCell& row(CouponVC& screen, long section) {
        return dynamic_cast<vomo::O2ONearbyCouponsVCCell&>(
            *screen.mTableView->cellForRowAtIndexPath(IndexPath{section, 0}));
    }
    // Height of text set in the 11-point system font and wrapped at the given width, used to
    // rebuild the expected row heights.
    static double measured(const std::string& text, double width) {
        return ui::TextMetric::boundingRectWithSize(text, ui::Size{width, ui::TextMetric::kUnlimited},
                                                    ui::Font::systemFontOfSize(11))
            .height();
    }
};

TEST_F(CouponVCTest, LoadsTheFirstPageOfUnusedCouponsWithItsBarsAndRows) {
    server.replyOnce(kMyCouponsPath,
                     Reply::heldBack(jsonp(couponsPage(
                         1, json::array({couponRow("甲"), couponRow("乙", {{"couponsState", 4}})})))));
    auto screen = std::dynamic_pointer_cast<CouponVC>(push(false));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(runUntil([&] { return !requestsTo(kMyCouponsPath).empty(); }));
    // The held reply keeps the bar hidden while the first request is open.
    EXPECT_TRUE(screen->bottomBar->isHidden()) << "hidden until the first reply";
    server.releaseHeld();
    settle();

    // The first request asks for state 0, page 1 and size 10.
    EXPECT_EQ(listAsked(), std::vector<std::string>{"0 1 10"});
    EXPECT_EQ(screen->title(), "我的优惠券");
    auto activate = screen->navigationItem().rightBarButtonItem();
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->title(), "激活");
    EXPECT_FALSE(screen->bottomBar->isHidden());
    EXPECT_EQ(screen->leftBtn->titleForState(ui::Control::Normal), "使用规则");
    EXPECT_EQ(screen->rightBtn->titleForState(ui::Control::Normal), "历史优惠券");
    EXPECT_EQ(screen->rightBtn->layer().cornerRadius, 4);
    EXPECT_EQ(screen->rightBtn->layer().borderWidth, 1);
    EXPECT_EQ(screen->mTableView->contentInset.bottom, 49);
    EXPECT_EQ(screen->tabDataArray, (std::vector<std::string>{"未使用", "已使用", "已过期", "使用中"}));
    EXPECT_EQ(row(*screen, 0).statusLbl->text(), "去\n使\n用");
    EXPECT_TRUE(row(*screen, 0).statusImgv->isHidden());
    EXPECT_EQ(row(*screen, 0).titleLbl->text(), "甲");
    EXPECT_EQ(row(*screen, 0).timeLimitDateLbl->text(), "有效期:2026-05-15至2026-06-14");
    // A row in state 4 must show neither the used label nor the expired one.
    EXPECT_NE(row(*screen, 1).statusLbl->text(), "已\n使\n用") << "state 4 is neither used nor expired";
    EXPECT_NE(row(*screen, 1).statusLbl->text(), "已\n过\n期");
}

TEST_F(CouponVCTest, TheDetailButtonOpensAndClosesOneRowAndAReloadClosesIt) {
    auto screen = openCentre(json::array({couponRow("甲"), couponRow("乙")}));
    const double width = ui::Screen::mainScreen().bounds().width();
    // A closed row is the validity text's height at screen width minus 140, plus 112. A 13-point
    // text gives 125.
    const double closed = measured("有效期:2026-05-15至2026-06-14", width - 140) + 112;
    // An opened row adds the category text at width minus 45 and the shop text at width minus 80,
    // plus 20.
    const double open = closed + measured("全部品类", width - 45) + measured("限本店使用", width - 80) + 20;
    EXPECT_DOUBLE_EQ(screen->mTableView->rectForRowAtIndexPath(IndexPath{0, 0}).height(), closed);

    row(*screen, 0).detailBtn->tap();
    settle();
    EXPECT_DOUBLE_EQ(screen->mTableView->rectForRowAtIndexPath(IndexPath{0, 0}).height(), open);
    // Only the tapped row opens.
    EXPECT_DOUBLE_EQ(screen->mTableView->rectForRowAtIndexPath(IndexPath{1, 0}).height(), closed);

    server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲"), couponRow("乙")}))));
    screen->refreshData();
    settle();
    // A refresh closes the opened row even though the same coupons come back.
    EXPECT_DOUBLE_EQ(screen->mTableView->rectForRowAtIndexPath(IndexPath{0, 0}).height(), closed);
}

TEST_F(CouponVCTest, GoingToUseACoupon) {
    struct Case {
        const char* what;
        json coupon;
        std::optional<Reply> check;
        std::vector<std::string> stackAfter;
        std::string alert;
        long tab;
    };
    // With a shop id, the shop check runs. A code 0 reply or no answer pushes that shop's page,
    // while code -1 or 1 alerts its msg and stays. An empty shop id with difference 1 pops tab 3
    // to its root and switches to tab 0. Difference 2 pushes the merchants list, and any other
    // difference does nothing.
    const std::vector<Case> cases = {
        {"open shop",
         couponRow("甲", {{"limitSingleShopId", "1004"}}),
         jsonp({{"code", "0"}}),
         {"ViewController", "CouponVC", "SellerHome"},
         "",
         3},
        {"closed shop",
         couponRow("甲", {{"limitSingleShopId", "1009"}}),
         jsonp({{"code", "-1"}, {"msg", "该店铺暂未开通线上店铺"}}),
         {"ViewController", "CouponVC"},
         "[alert tag=9999] 温馨提示 | 该店铺暂未开通线上店铺",
         3},
        {"shop refused with 1",
         couponRow("甲", {{"limitSingleShopId", "1009"}}),
         jsonp({{"code", "1"}, {"msg", "店铺已关闭"}}),
         {"ViewController", "CouponVC"},
         "[alert tag=9999] 温馨提示 | 店铺已关闭",
         3},
        {"check unanswered",
         couponRow("甲", {{"limitSingleShopId", "1004"}}),
         Reply::text("oops", 500),
         {"ViewController", "CouponVC", "SellerHome"},
         "",
         3},
        {"every shop",
         couponRow("甲", {{"limitSingleShopId", ""}, {"difference", 1}}),
         std::nullopt,
         {"ViewController"},
         "",
         0},
        {"several shops",
         couponRow("甲", {{"difference", 2}}),
         std::nullopt,
         {"ViewController", "CouponVC", "O2ONearbyCouponsMerchantsVC"},
         "",
         3},
        {"other difference",
         couponRow("甲", {{"difference", 3}}),
         std::nullopt,
         {"ViewController", "CouponVC"},
         "",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        server.clearRequests();
        auto screen = openCentre(json::array({c.coupon}));
        if (c.check) {
            server.replyOnce(kCentreShopCheckPath, *c.check);
        }
        row(*screen, 0).clickBtn->tap();
        settle();
        EXPECT_EQ(stackNames(3), c.stackAfter);
        EXPECT_EQ(tabs->selectedIndex(), c.tab);
        // The tapped coupon becomes selectedModel whatever happens next.
        EXPECT_EQ(screen->selectedModel, screen->dataArray[0]);
        if (c.check) {
            ASSERT_EQ(requestsTo(kCentreShopCheckPath).size(), 1u);
        }
        if (c.alert.empty()) {
            EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
        } else {
            ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
            EXPECT_NE(ui::AlertView::shownAlerts()[0]->describe().find(c.alert), std::string::npos)
                << ui::AlertView::shownAlerts()[0]->describe();
            // Confirms the alert so it does not linger into the next case.
            ui::AlertView::shownAlerts()[0]->tapButtonWithTitle("确定");
        }
        auto top = stack(3).topViewController();
        if (auto* shop = dynamic_cast<vomo::SellerHome*>(top.get())) {
            // The shop page opens for the coupon's own shop id.
            EXPECT_EQ(shop->outletId, "1004");
        }
        if (auto* shops = dynamic_cast<vomo::O2ONearbyCouponsMerchantsVC*>(top.get())) {
            EXPECT_EQ(shops->couponsNo, "N-甲");
            // The merchants list gets the coupon's number and shares the centre's location model.
            EXPECT_EQ(shops->locationModel, screen->locationModel);
        }
        stack(3).popToRootViewControllerAnimated(false);
        // Returns to tab 3, which the every-shop case leaves for tab 0.
        tabs->setSelectedIndex(3);
        settle();
    }
}

TEST_F(CouponVCTest, TabsAnswerTheirStatesAndAnIndexOutsideKeepsTheState) {
    auto screen = openCentre(json::array({couponRow("甲")}));
    auto tab = vomo::SimpleTab::create(ui::Rect{0, 0, 320, 40});
    EXPECT_EQ(screen->numberOfItemsInTab(*tab), 4);
    EXPECT_EQ(screen->titleForItemsAtIndex(*tab, 2), "已过期");
    // Index 3 asks for state 4. Indexes 7 and -1 are out of range and repeat the last state, 4.
    // Index 1 asks for state 1 and index 0 for state 0. The list opens in state 0, which gives the
    // expected sequence.
    for (const long index : {3L, 7L, -1L, 1L, 0L}) {
        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲")}))));
        screen->didSelectItemAtIndex(*tab, index);
        settle();
    }
    EXPECT_EQ(listAsked(),
              (std::vector<std::string>{"0 1 10", "4 1 10", "4 1 10", "4 1 10", "1 1 10", "0 1 10"}));
}

TEST_F(CouponVCTest, TheActivationPageReportsToTheCentreWhichReloadsItsFirstPage) {
    // hasNext 1 lets loadMore fetch a second page first.
    auto screen = openCentre(json::array({couponRow("甲")}), 1);
    server.replyOnce(kMyCouponsPath, jsonp(couponsPage(2, json::array({couponRow("乙")}))));
    screen->loadMore();
    settle();
    screen->navigationItem().rightBarButtonItem()->tap();
    settle();
    auto page = std::dynamic_pointer_cast<vomo::ActivateCouponVC>(stack(3).topViewController());
    ASSERT_NE(page, nullptr);
    // The activation page pushed by the bar button reports to the centre.
    EXPECT_EQ(page->delegate.lock().get(), static_cast<vomo::ActivateCouponVCDelegate*>(screen.get()));
    stack(3).popViewControllerAnimated(false);
    settle();

    // A false status sends no request.
    screen->activateCouponStatus(false);
    settle();
    EXPECT_EQ(listAsked().size(), 2u) << "nothing activated, nothing asked";
    server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("丙"), couponRow("甲")}))));
    // A true status reloads page 1, replacing the rows of both pages with the two returned.
    screen->activateCouponStatus(true);
    settle();
    EXPECT_EQ(listAsked().back(), "0 1 10");
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"丙", "甲"}));
}

TEST_F(CouponVCTest, TheBottomBarLeadsToTheRulesAndTheHistory) {
    auto screen = openCentre(json::array({couponRow("甲")}));
    screen->leftBtn->tap();
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<vomo::O2OCouponsDescVC>(stack(3).topViewController()), nullptr);
    stack(3).popViewControllerAnimated(false);
    settle();
    // The history makes its own list request when pushed, so a reply is queued first.
    server.replyOnce(kMyCouponsPath,
                     jsonp(couponsPage(1, json::array({couponRow("乙", {{"couponsState", 1}})}))));
    screen->rightBtn->tap();
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<vomo::O2OHistoryCouponVC>(stack(3).topViewController()), nullptr);
}

}  // namespace
