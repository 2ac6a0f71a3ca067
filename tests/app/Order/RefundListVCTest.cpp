/*
 * Tests RefundListVC, which the storyboard makes and the fixture shows as the root of a navigation
 * controller. Each load posts form data to the list path carrying operateType, page and size, and
 * the tests script the replies in order with `replyOnce`. `listRequests` keeps those data strings
 * in request order. `waitForRequests` waits for a count to be reached and for the progress view to
 * be hidden. The tests cover the tabs, paging driven by totalCount, the error view for each kind
 * of reply, recovery after a failed load-more or reload, reloading on login, a reused row's status
 * and opening a case's detail.
 */
#include "app/Order/RefundListVC.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/SimpleTab.h"
#include "app/Network/RequestManager.h"
#include "app/Order/RefundDetailVC.h"
#include "app/Order/RefundListTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::RefundListVC;
using Reply = vomo::test::TestServer::Reply;

// Only requests to this path are collected by `listRequests`.
constexpr const char* kListPath = "/dezi/order/refundprod/queryRejectedRecord.ihtml";

// One case as the list reply carries it. aftersaleState defaults to "1", and the return number is
// "AS-" plus the order number.
json refundCase(const std::string& orderNo, const json& state = "1") {
    return {{"orderNo", orderNo},      {"aftersaleNo", "AS-" + orderNo},
            {"outletName", "国贸店"},  {"applyTime", "2026-05-20 10:27:00"},
            {"aftersaleState", state}, {"auditState", "0"}};
}

// Numbered cases, e.g. ("C", 10, 10) gives C10 to C19; `numbers` builds the same order numbers for
// comparing against `shown()`.
std::vector<json> cases(const std::string& prefix, int from, int count) {
    std::vector<json> out;
    for (int i = from; i < from + count; ++i) {
        out.push_back(refundCase(prefix + std::to_string(i)));
    }
    return out;
}

Reply refundListReply(const json& body) {
    return Reply::text("0(" + body.dump() + ")");
}

/// One page of cases as the back end answers it.
Reply page(const std::vector<json>& list, double total, long currentPage) {
    json data = json::array();
    for (const auto& c : list) {
        data.push_back(c);
    }
    return refundListReply(
        {{"code", "0"},
         {"obj",
          {{"dataList", data}, {"totalCount", total}, {"currentPage", currentPage}, {"pageSize", 10}}}});
}

std::vector<std::string> numbers(const std::string& prefix, int from, int count) {
    std::vector<std::string> out;
    for (int i = from; i < from + count; ++i) {
        out.push_back(prefix + std::to_string(i));
    }
    return out;
}

// The members are public so the lambdas in the restart table can reach `screen`.
class RefundListVCTest : public vomo::test::MyCentreFixture {
  public:
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<RefundListVC> screen;

  protected:
    void TearDown() override {
        if (screen && screen->requestManager) {
            screen->requestManager->cancel();
        }
        screen.reset();
        navigation.reset();
        MyCentreFixture::TearDown();
    }

    // Showing the navigation starts the screen's first load; tests then wait for that request with
    // `waitForRequests(1)`.
    void open() {
        auto made =
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "RefundListVC");
        screen = std::dynamic_pointer_cast<RefundListVC>(made);
        ASSERT_NE(screen, nullptr);
        navigation = std::make_shared<vomo::BWCustomNavigationController>(screen);
        show(navigation);
    }
    void close() {
        window->setRootViewController(nullptr);
        loop().runUntilIdle();
        server.clearRequests();
    }

    // Returns each list request's form "data" string in the order the requests were sent.
    std::vector<std::string> listRequests() const {
        std::vector<std::string> data;
        for (const auto& request : server.requests()) {
            if (request.path == kListPath) {
                data.push_back(request.form()["data"]);
            }
        }
        return data;
    }
    // Builds the exact expected data string with every value quoted, e.g. ("1", 2) gives
    // {"operateType":"1","page":"2","size":"10"}.
    static std::string listData(const std::string& type, int pageNumber) {
        return R"({"operateType":")" + type + R"(","page":")" + std::to_string(pageNumber) +
               R"(","size":"10"})";
    }
    // Reaching the request count alone is not enough; the progress view must also be hidden, so
    // the reply has been handled.
    bool waitForRequests(std::size_t count) {
        return runUntil([&] { return listRequests().size() >= count && !loadingShown(); });
    }
    bool loadingShown() const {
        // The progress view is found by class name among the navigation view's subviews.
        for (const auto& view : navigation->view()->subviews()) {
            if (view->className() == "ProgressHud" && view->isVisible()) {
                return true;
            }
        }
        return false;
    }
    // Lists the shown order numbers, with "?" for a missing one, and checks that the table has one
    // section per case.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& c : screen->ordersArray) {
            out.push_back(c.orderNo.value_or("?"));
        }
        EXPECT_EQ(screen->mTableView->numberOfSections(), static_cast<long>(out.size()));
        return out;
    }
    std::shared_ptr<vomo::RefundListTableViewCell> row(long section) const {
        return std::dynamic_pointer_cast<vomo::RefundListTableViewCell>(
            screen->mTableView->cellForRowAtIndexPath(IndexPath{section, 0}));
    }
    // The footer counts as shown when it is not hidden.
    bool footerShown() const {
        return !platform::ui::RefreshAutoFooter::footerOf(*screen->mTableView)->isHidden();
    }
    bool errorShown() const { return screen->errorTipView->isVisible(); }
};

// The first queued reply serves the first tab's load and the second serves the "已完成" tab. State
// "1" reads "处理中" and state "2" reads "已完成". The tab switch requests operateType "2", page 1, and
// replaces the rows.
TEST_F(RefundListVCTest, RowsOfTheFirstTabThenTheOtherTabsFirstPage) {
    server.replyOnce(kListPath, page({refundCase("A1"), refundCase("A2", "2")}, 2, 1));
    server.replyOnce(kListPath, page({refundCase("F1", "2")}, 1, 1));
    open();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(screen->title(), "退货退款");
    EXPECT_EQ(listRequests(), std::vector<std::string>{listData("1", 1)});
    EXPECT_EQ(shown(), (std::vector<std::string>{"A1", "A2"}));
    auto& table = *screen->mTableView;
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.heightForRow(IndexPath{0, 0}), 90);
    EXPECT_EQ(table.heightForHeader(0), 15);
    auto first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->merchantNameLbl->text(), "国贸店");
    EXPECT_EQ(first->refundTimeLbl->text(), "2026-05-20 10:27:00");
    EXPECT_EQ(first->orderNoLbl->text(), "订单号: A1");
    EXPECT_EQ(first->refundNoLbl->text(), "退货号: AS-A1");
    EXPECT_EQ(first->refundStatusLbl->text(), "处理中");
    EXPECT_EQ(row(1)->refundStatusLbl->text(), "已完成");

    ASSERT_TRUE(ScreenDriver::tapText("已完成"));
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(listRequests(), (std::vector<std::string>{listData("1", 1), listData("2", 1)}));
    EXPECT_EQ(shown(), std::vector<std::string>{"F1"});
    EXPECT_EQ(screen->type, "2");
}

// Footer visibility follows totalCount. 8 cases on one page hides it, and 25 cases over pages of
// 10, 10 and 5 hides it after the third. 10 cases on one page still shows it. In every case a
// further pull sends no request.
TEST_F(RefundListVCTest, PagingFollowsTheTotal) {
    struct Case {
        int total;
        std::vector<int> pageSizes;  // the cases of each page the back end holds
        bool footerAtEnd;
    };
    const std::vector<Case> table = {{8, {8}, false}, {10, {10}, true}, {25, {10, 10, 5}, false}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.total);
        int from = 0;
        for (std::size_t p = 0; p < c.pageSizes.size(); ++p) {
            server.replyOnce(kListPath,
                             page(cases("C", from, c.pageSizes[p]), c.total, static_cast<long>(p) + 1));
            from += c.pageSizes[p];
        }
        open();
        ASSERT_TRUE(waitForRequests(1));
        for (std::size_t p = 1; p < c.pageSizes.size(); ++p) {
            EXPECT_TRUE(footerShown()) << "before page " << p + 1;
            ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
            ASSERT_TRUE(waitForRequests(p + 1));
        }
        EXPECT_EQ(footerShown(), c.footerAtEnd);
        // Pulling up once more asks for nothing: every case is shown.
        ScreenDriver::showFooter(screen->mTableView.get());
        loop().runUntilIdle();
        std::vector<std::string> expected;
        for (std::size_t p = 0; p < c.pageSizes.size(); ++p) {
            expected.push_back(listData("1", static_cast<int>(p) + 1));
        }
        EXPECT_EQ(listRequests(), expected);
        EXPECT_EQ(shown(), numbers("C", 0, c.total));
        close();
    }
}

// Each reply kind either leaves the error view hidden or shows it with a status, button title and
// label. A null label only requires some description. An empty list gets 202, login needed gets
// 201 and presents login, and failures and a closed connection get 300. A reply with cases, an obj
// without dataList, or another code shows no error view.
TEST_F(RefundListVCTest, TheListsOwnReaderOfTheReply) {
    struct Case {
        const char* what;
        Reply answer;
        bool shown;
        long status;
        const char* button;
        const char* label;
        bool login;
    };
    const std::vector<Case> table = {
        {"no cases", page({}, 0, 1), true, 202, "重新加载", "没有数据", false},
        {"cases", page(cases("A", 0, 1), 1, 1), false, 0, "", "", false},
        {"obj without a list", refundListReply({{"code", "0"}, {"obj", {{"totalCount", 0}}}}), false, 0, "",
         "", false},
        {"login needed", refundListReply({{"code", "onlogin"}, {"msg", "请先登录"}}), true, 201, "登录",
         "请先登录", true},
        {"failure with a message", refundListReply({{"code", "-1"}, {"msg", "系统繁忙"}}), true, 300,
         "重新加载", "系统繁忙", false},
        {"failure without one", refundListReply({{"code", -1}}), true, 300, "重新加载", "数据加载失败",
         false},
        {"another code", refundListReply({{"code", "1"}, {"msg", "x"}}), false, 0, "", "", false},
        {"no reply at all", Reply::closed(), true, 300, "重新加载", nullptr, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        server.reply(kListPath, c.answer);
        open();
        ASSERT_TRUE(waitForRequests(1));
        loop().runUntilIdle();
        EXPECT_EQ(errorShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->errorStatus, c.status);
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            if (c.label != nullptr) {
                EXPECT_EQ(screen->errorLbl->text(), c.label);
            } else {
                EXPECT_FALSE(screen->errorLbl->text().empty()) << "the error's description";
            }
            // The tab bar must remain visible over the error view.
            EXPECT_TRUE(screen->simpleTab->isVisible()) << "the tabs stay reachable over the error view";
        }
        EXPECT_EQ(vomo::test::presentedLogin(*screen) != nullptr, c.login);
        close();
    }
}

// Page 2 fails, so the ten shown cases stay and the error view shows 300. The error button asks
// for page 2 again, not page 1 or 3, and its success adds C10 to C19 and hides the error view.
TEST_F(RefundListVCTest, AFailedLoadMoreKeepsTheListAndItsButtonAsksForThatPageAgain) {
    server.replyOnce(kListPath, page(cases("C", 0, 10), 25, 1));
    server.replyOnce(kListPath, refundListReply({{"code", "-1"}, {"msg", "系统繁忙"}}));
    server.replyOnce(kListPath, page(cases("C", 10, 10), 25, 2));
    open();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(shown(), numbers("C", 0, 10));
    ASSERT_TRUE(errorShown());
    EXPECT_EQ(screen->errorStatus, 300);
    ASSERT_TRUE(screen->errorBtn->tap());
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(listRequests(),
              (std::vector<std::string>{listData("1", 1), listData("1", 2), listData("1", 2)}));
    EXPECT_EQ(shown(), numbers("C", 0, 20));
    EXPECT_FALSE(errorShown());
}

// After two pages, a pull-down reload fails; the twenty shown cases remain. `loadMore` then asks
// for page 3 and appends C20 to C24 exactly once.
TEST_F(RefundListVCTest, AFailedReloadKeepsTheListAndTheNextPageFollowsTheLastShown) {
    server.replyOnce(kListPath, page(cases("C", 0, 10), 25, 1));
    server.replyOnce(kListPath, page(cases("C", 10, 10), 25, 2));
    server.replyOnce(kListPath, refundListReply({{"code", "-1"}, {"msg", "系统繁忙"}}));
    server.replyOnce(kListPath, page(cases("C", 20, 5), 25, 3));
    open();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(ScreenDriver::pullDown(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(shown(), numbers("C", 0, 20));
    screen->loadMore();
    ASSERT_TRUE(waitForRequests(4));
    EXPECT_EQ(listRequests().back(), listData("1", 3));
    EXPECT_EQ(shown(), numbers("C", 0, 25)) << "no page repeated";
}

// After two pages, `loadMore` gets an empty page and the list becomes empty. Both restarts, the
// error button and a login notification, must then ask for page 1 and show N0 to N2.
TEST_F(RefundListVCTest, AfterAnEmptiedListAndAfterALoginTheListStartsFromPageOne) {
    struct Case {
        const char* what;
        std::function<void(RefundListVCTest&)> restart;
    };
    const std::vector<Case> table = {
        {"error button after an empty reply",
         [](RefundListVCTest& t) { ASSERT_TRUE(t.screen->errorBtn->tap()); }},
        {"login",
         [](RefundListVCTest&) {
             // The login notification carries "loginsuccess" under the "LoginOrLogout" key in its
             // user info.
             platform::foundation::NotificationCenter::defaultCenter().post(
                 "UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
         }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        server.replyOnce(kListPath, page(cases("C", 0, 10), 25, 1));
        server.replyOnce(kListPath, page(cases("C", 10, 10), 25, 2));
        // The third request is a page two that came back empty: the cases went away meanwhile.
        server.replyOnce(kListPath, page({}, 0, 3));
        server.replyOnce(kListPath, page(cases("N", 0, 3), 3, 1));
        open();
        ASSERT_TRUE(waitForRequests(1));
        ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
        ASSERT_TRUE(waitForRequests(2));
        screen->loadMore();
        ASSERT_TRUE(waitForRequests(3));
        EXPECT_TRUE(shown().empty());
        c.restart(*this);
        ASSERT_TRUE(waitForRequests(4));
        EXPECT_EQ(listRequests().back(), listData("1", 1));
        EXPECT_EQ(shown(), numbers("N", 0, 3));
        close();
    }
}

// A logout notification sends nothing. A login reloads page 1 and the list then holds C0 to C9
// only, with the earlier pages replaced rather than appended to.
TEST_F(RefundListVCTest, ALoginReloadsPageOneWithoutRepeatingTheShownPages) {
    server.replyOnce(kListPath, page(cases("C", 0, 10), 25, 1));
    server.replyOnce(kListPath, page(cases("C", 10, 10), 25, 2));
    server.replyOnce(kListPath, page(cases("C", 0, 10), 25, 1));
    open();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(2));
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "logoutsuccess"}});
    loop().runUntilIdle();
    EXPECT_EQ(listRequests().size(), 2u) << "a logout changes nothing here";
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(listRequests().back(), listData("1", 1));
    EXPECT_EQ(shown(), numbers("C", 0, 10));
}

// After a refresh, the reused row of the same case gets state "9". Its status label must then be
// emptied instead of keeping "处理中".
TEST_F(RefundListVCTest, AReusedRowOfAnUnknownStateShowsNoStatus) {
    server.replyOnce(kListPath, page({refundCase("A1", "1")}, 1, 1));
    server.replyOnce(kListPath, page({refundCase("A1", "9")}, 1, 1));
    open();
    ASSERT_TRUE(waitForRequests(1));
    auto before = row(0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->refundStatusLbl->text(), "处理中");
    screen->refreshData();
    ASSERT_TRUE(waitForRequests(2));
    auto after = row(0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->refundStatusLbl->text(), "");
}

// `reply` rather than `replyOnce` keeps answering any further list request. The tapped section's
// case, including the extra problemName field, becomes the pushed detail's model.
TEST_F(RefundListVCTest, ATappedCaseOpensItsDetail) {
    json second = refundCase("A2", "2");
    second["problemName"] = "不想要了";
    server.reply(kListPath, page({refundCase("A1"), second}, 2, 1));
    open();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, 0}));
    loop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<vomo::RefundDetailVC>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->refundOrderModel.orderNo, "A2");
    EXPECT_EQ(detail->refundOrderModel.problemName, "不想要了");
}

}  // namespace
