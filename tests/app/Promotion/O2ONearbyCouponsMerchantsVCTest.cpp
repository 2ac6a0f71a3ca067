/*
 * Drives the list of shops that accept one coupon. Each test queues canned replies on the
 * fixture's server for the shop-query path, then pushes the screen with a fixed coupon number and
 * place and settles the loop. It then reads the recorded requests, the table rows, the footer and
 * the error view. Row 0 of the single section holds a heading row, so with numbering from 1, shop
 * i of a reply sits at row i. Paging, the form sent, row contents, taps and failure envelopes each
 * get one test.
 */
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/IndexTableViewCellMore.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVCCell.h"
#include "app/Shop/SellerHome.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::O2ONearbyCouponsMerchantsVC;
using Reply = vomo::test::TestServer::Reply;

constexpr const char* kShopsPath = "//dezi/outlet/coupons/queryOutletByCouponsNo.ihtml";

/// `count` shops "S<first>" ...
json acceptingShops(int first, int count) {
    // Every field derives from i, so a test can predict a row from its number: i = 2 gives shopId
    // 1002, distance 200 and image shop/2.png.
    auto rows = json::array();
    for (int i = first; i < first + count; ++i) {
        rows.push_back({{"shopId", std::to_string(1000 + i)},
                        {"shopName", "店" + std::to_string(i)},
                        {"distance", std::to_string(100 * i)},
                        {"imgUrl", "shop/" + std::to_string(i) + ".png"}});
    }
    return rows;
}

json shopsPage(int pageNo, json rows, json total) {
    // Wraps rows in the success envelope the screen reads: code "0", with pageNo, total and rows
    // under obj.
    return {{"code", "0"}, {"msg", ""}, {"obj", {{"pageNo", pageNo}, {"total", total}, {"rows", rows}}}};
}

class O2ONearbyCouponsMerchantsVCTest : public vomo::test::ShopFixture {
  protected:
    // Reuses the tab bar if an earlier case already showed it. Each call pushes a fresh screen on
    // tab 0 and settles until the first page's reply is handled.
    std::shared_ptr<O2ONearbyCouponsMerchantsVC> open() {
        if (!tabs) {
            showTabs({});
        }
        auto screen = std::dynamic_pointer_cast<O2ONearbyCouponsMerchantsVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "O2ONearbyCouponsMerchantsVC"));
        screen->couponsNo = "CP0012";
        auto place = std::make_shared<vomo::LocationModel>();
        place->latitude = 20.0301;
        place->longitude = 110.3412;
        screen->locationModel = place;
        stack(0).pushViewController(screen, false);
        settle();
        return screen;
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& request : requestsTo(kShopsPath)) {
            // Collects the pageNo of each recorded shop query in order, so a case can check how
            // many pages were asked for and which ones.
            pages.push_back(request.form()["pageNo"]);
        }
        return pages;
    }
    static bool footerShown(O2ONearbyCouponsMerchantsVC& screen) {
        return !ui::RefreshAutoFooter::footerOf(*screen.mTableView)->isHidden();
    }
    static vomo::O2ONearbyCouponsMerchantsVCCell& shopRow(O2ONearbyCouponsMerchantsVC& screen, long row) {
        return dynamic_cast<vomo::O2ONearbyCouponsMerchantsVCCell&>(
            *screen.mTableView->cellForRowAtIndexPath(IndexPath{0, row}));
    }
};

TEST_F(O2ONearbyCouponsMerchantsVCTest, PagesFollowTheTotalAndStopAtIt) {
    struct Case {
        int total;
        std::vector<int> pageSizes;  // the rows of each page the back end has
        std::vector<std::string> pages;
        long rows;
    };
    // rows counts the heading plus the shops received. Pages of 10, 10 and 5 give 26 rows; an
    // empty second page stops loading at 10 shops (11 rows), even though total says 25.
    const std::vector<Case> cases = {
        {3, {3}, {"1"}, 4},
        {10, {10}, {"1"}, 11},
        {25, {10, 10, 5}, {"1", "2", "3"}, 26},
        {25, {10, 0}, {"1", "2"}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.pageSizes.size()) + " pages");
        server.clearRequests();
        int first = 0;
        for (std::size_t page = 0; page < c.pageSizes.size(); ++page) {
            // Queues one reply per page. first carries across pages, so shop numbers never repeat.
            server.replyOnce(kShopsPath, jsonp(shopsPage(static_cast<int>(page) + 1,
                                                         acceptingShops(first, c.pageSizes[page]), c.total)));
            first += c.pageSizes[page];
        }
        auto screen = open();
        // The footer appears only while the total exceeds one page of 10.
        EXPECT_EQ(footerShown(*screen), c.total > 10);
        // Load more as a shopper scrolling to the end would, more often than there are pages.
        for (int pull = 0; pull < 5; ++pull) {
            screen->loadMore();
            settle();
        }
        // Five pulls, yet only the listed pages are asked for. Loading stops once the rows reach
        // the total or a page comes back empty.
        EXPECT_EQ(pagesAsked(), c.pages);
        EXPECT_EQ(screen->mTableView->numberOfRowsInSection(0), c.rows);
        EXPECT_FALSE(footerShown(*screen));
        EXPECT_EQ(screen->totalItems, c.total);
        // Pops back to the root so the next case pushes a new screen.
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(O2ONearbyCouponsMerchantsVCTest, TheRequestTheHeadingAndTheShopRows) {
    auto rows = acceptingShops(1, 2);
    // A numeric distance, a missing distance and an absolute image address exercise the row's
    // fallbacks.
    rows[0]["distance"] = 350;
    rows[1].erase("distance");
    rows[1]["imgUrl"] = "http://cdn.example/s.png";
    server.replyOnce(kShopsPath, jsonp(shopsPage(1, rows, 2)));
    auto screen = open();
    ASSERT_EQ(requestsTo(kShopsPath).size(), 1u);
    const auto form = requestsTo(kShopsPath)[0].form();
    EXPECT_EQ(form.at("couponsNo"), "CP0012");
    EXPECT_EQ(form.at("pageNo"), "1");
    EXPECT_EQ(form.at("pageSize"), "10");
    // Only the leading digits are compared, so extra decimals from number formatting do not fail
    // the check.
    EXPECT_EQ(form.at("latitude").substr(0, 7), "20.0301");
    EXPECT_EQ(form.at("longitude").substr(0, 8), "110.3412");

    auto heading = screen->mTableView->cellForRowAtIndexPath(IndexPath{0, 0});
    EXPECT_NE(dynamic_cast<vomo::IndexTableViewCellMore*>(heading.get()), nullptr);
    // The heading row is 44 points tall and shop rows are 78.
    EXPECT_EQ(screen->mTableView->heightForRow(IndexPath{0, 0}), 44);
    EXPECT_EQ(screen->mTableView->heightForRow(IndexPath{0, 1}), 78);
    EXPECT_EQ(shopRow(*screen, 1).mTitleLbl->text(), "店1");
    EXPECT_EQ(shopRow(*screen, 1).distanceLbl->text(), "350m");
    EXPECT_EQ(shopRow(*screen, 2).distanceLbl->text(), "m") << "never \"(null)m\"";
    // A relative image path is appended to kImageBase, while the absolute address at row 2 is used
    // as given.
    EXPECT_EQ(shopRow(*screen, 1).imgView->imageAddress, std::string(kImageBase) + "shop/1.png");
    EXPECT_EQ(shopRow(*screen, 2).imgView->imageAddress, "http://cdn.example/s.png");
}

TEST_F(O2ONearbyCouponsMerchantsVCTest, AShopRowOpensItsHomeAndTheHeadingRowNothing) {
    server.replyOnce(kShopsPath, jsonp(shopsPage(1, acceptingShops(1, 3), 3)));
    auto screen = open();
    // Tapping the heading pushes nothing and leaves the row selected.
    ASSERT_TRUE(ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{0, 0}));
    settle();
    ui::ViewController::finishPendingTransitions();
    EXPECT_EQ(stack(0).topViewController(), screen);
    EXPECT_EQ(screen->mTableView->indexPathForSelectedRow(), (IndexPath{0, 0})) << "not deselected either";

    // Row 2 holds the shop with i = 2, so its home opens with outletId 1002.
    ASSERT_TRUE(ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{0, 2}));
    settle();
    ui::ViewController::finishPendingTransitions();
    auto* home = dynamic_cast<vomo::SellerHome*>(stack(0).topViewController().get());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "1002");
}

TEST_F(O2ONearbyCouponsMerchantsVCTest, RefusalsLoginAndFailures) {
    // A numeric code 1 with an empty msg is refused silently. A string "1" with a msg shows that
    // msg in a one-button alert.
    server.replyOnce(kShopsPath, jsonp({{"code", 1}, {"msg", ""}}));
    auto screen = open();
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty()) << "code 1 with an empty msg shows no alert";
    server.replyOnce(kShopsPath, jsonp({{"code", "1"}, {"msg", "优惠券不存在"}}));
    screen->refreshData();
    settle();
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->describe(), "[alert] 温馨提示 | 优惠券不存在 | (确定)");

    // A failure: the error view, and the list down to its heading row.
    server.replyOnce(kShopsPath, jsonp(shopsPage(1, acceptingShops(1, 3), 3)));
    screen->refreshData();
    settle();
    ASSERT_EQ(screen->mTableView->numberOfRowsInSection(0), 4);
    // A 500 after a good page clears the shops but keeps the heading. It also sets errorStatus to
    // 300, offers a reload button and hides the footer.
    server.replyOnce(kShopsPath, Reply::text("oops", 500));
    screen->refreshData();
    settle();
    EXPECT_EQ(screen->errorStatus, 300);
    EXPECT_FALSE(screen->errorTipView->isHidden());
    EXPECT_EQ(screen->errorBtn->titleForState(ui::Control::Normal), "重新加载");
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(footerShown(*screen));

    // Login needed: the login page at once, the error view with "登录" behind it.
    server.replyOnce(kShopsPath, jsonp({{"code", "onlogin"}, {"msg", "请先登录"}}));
    screen->refreshData();
    settle();
    ui::ViewController::finishPendingTransitions();
    // The onlogin code presents the login page at once. Behind it, the error view carries 201, a
    // login button and the reply's msg as its label.
    EXPECT_NE(presentedLogin(), nullptr);
    EXPECT_EQ(screen->errorStatus, 201);
    EXPECT_EQ(screen->errorBtn->titleForState(ui::Control::Normal), "登录");
    EXPECT_EQ(screen->errorLbl->text(), "请先登录");
}

}  // namespace
