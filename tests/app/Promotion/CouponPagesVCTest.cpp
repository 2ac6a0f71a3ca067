/*
 * Runs the behaviour shared by the coupon centre and the coupon history through the same cases,
 * looping over both lists. It covers how each reply and page number set errorStatus and the error
 * tip's button and label, and what the error button asks for. It also checks how hasNext drives
 * the footer and paging, that only a login reloads, and that only the centre cancels when covered.
 * Every iteration pops tab 3 to its root, so the next list starts from a fresh push.
 */
#include "app/Promotion/CouponPagesVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Promotion/CouponListFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using vomo::CouponPagesVC;
using vomo::CouponVC;
using Reply = vomo::test::TestServer::Reply;

class CouponPagesVCTest : public vomo::test::CouponListFixture {};

// Names the list in scoped traces.
const char* listName(bool history) {
    return history ? "history" : "centre";
}

TEST_F(CouponPagesVCTest, TheReaderByReplyAndPageForBothLists) {
    struct Case {
        const char* what;
        int page;
        Reply reply;
        long status;
        bool shown;
        std::string button;
        std::string label;
    };
    // Each case gives the expected errorStatus, whether the tip shows, and its button and label.
    // An obj without rows shows the tip on page 1 but only records the status on page 2. Code "5"
    // leaves status 0 with no tip. Code -1 without a msg falls back to a fixed label.
    const std::vector<Case> cases = {
        {"rows", 1, jsonp(couponsPage(1, json::array({couponRow("甲")}))), 0, false, "", ""},
        {"obj without rows, page 1", 1, jsonp({{"code", "0"}, {"obj", {{"pageNo", 1}}}}), 202, true,
         "重新加载", "没有数据"},
        {"obj without rows, page 2", 2, jsonp({{"code", "0"}, {"obj", {{"pageNo", 2}}}}), 202, false, "", ""},
        {"code 1", 1, jsonp({{"code", "1"}, {"msg", "请先登录"}}), 201, true, "登录", "请先登录"},
        {"-1 with msg", 1, jsonp({{"code", -1}, {"msg", "服务繁忙"}}), 300, true, "重新加载", "服务繁忙"},
        {"-1 without msg", 1, jsonp({{"code", "-1"}}), 300, true, "重新加载", "数据加载失败"},
        {"another code", 1, jsonp({{"code", "5"}, {"msg", "x"}}), 0, false, "", ""},
        {"no reply", 1, Reply::text("oops", 500), 300, true, "重新加载", ""},
    };
    for (const bool history : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(listName(history)) + ": " + c.what);
            std::shared_ptr<CouponPagesVC> screen;
            // A page-1 case answers the opening request itself. A page-2 case first loads one row
            // with hasNext 1, so loadMore is allowed, then answers the second request with the
            // case's reply.
            if (c.page == 1) {
                server.replyOnce(kMyCouponsPath, c.reply);
                screen = open(history);
            } else {
                server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲")}), 1)));
                screen = open(history);
                server.replyOnce(kMyCouponsPath, c.reply);
                screen->loadMore();
                settle();
                EXPECT_EQ(names(*screen), std::vector<std::string>{"甲"}) << "the rows shown stay";
            }
            EXPECT_EQ(screen->errorStatus, c.status);
            EXPECT_EQ(!screen->errorTipView->isHidden(), c.shown);
            if (c.shown) {
                EXPECT_EQ(screen->errorBtn->titleForState(ui::Control::Normal), c.button);
                if (!c.label.empty()) {
                    EXPECT_EQ(screen->errorLbl->text(), c.label);
                } else {
                    // The 500 reply has no fixed label, so only non-empty text is required.
                    EXPECT_FALSE(screen->errorLbl->text().empty()) << "the error's own words";
                }
            }
            // Only the centre has a bottom bar; it must be visible after any reply, errors
            // included.
            if (auto* centre = dynamic_cast<CouponVC*>(screen.get())) {
                EXPECT_FALSE(centre->bottomBar->isHidden()) << "shown after every reply";
            }
            stack(3).popToRootViewControllerAnimated(false);
            settle();
        }
    }
}

TEST_F(CouponPagesVCTest, TheErrorButtonAsksForTheSamePageAgainOrLogsIn) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(listName(history));
        // Cleared so listAsked() holds only this list's requests.
        server.clearRequests();
        server.replyOnce(kMyCouponsPath, jsonp({{"code", -1}, {"msg", "服务繁忙"}}));
        auto screen = open(history);
        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲")}))));
        screen->errorBtn->tap();
        settle();
        const std::string state = history ? "1" : "0";
        // Both requests ask for the same state, page 1 and size 10, so the error button retries
        // the failed page. The history asks for state 1, the centre for state 0.
        EXPECT_EQ(listAsked(), (std::vector<std::string>{state + " 1 10", state + " 1 10"}));
        EXPECT_EQ(names(*screen), std::vector<std::string>{"甲"});
        EXPECT_TRUE(screen->errorTipView->isHidden());

        server.replyOnce(kMyCouponsPath, jsonp({{"code", 1}, {"msg", "请先登录"}}));
        // A code 1 reply turns the error button into a login button.
        screen->refreshData();
        settle();
        screen->errorBtn->tap();
        settle();
        EXPECT_NE(presentedLogin(), nullptr);
        // Tapping it presents login without a further list request, so the count stays at three.
        EXPECT_EQ(listAsked().size(), 3u);
        // Closes the login and the list before the next iteration.
        tabs->dismissViewControllerAnimated(false);
        stack(3).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CouponPagesVCTest, HasNextDecidesTheFooterAndPagingAndAPullShowsTheFirstPageOnly) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(listName(history));
        server.clearRequests();
        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲")}), 0)));
        auto screen = open(history);
        EXPECT_FALSE(footerShown(*screen));
        screen->loadMore();
        settle();
        // With hasNext 0, loadMore sends nothing.
        EXPECT_EQ(listAsked().size(), 1u) << "no further page announced";

        struct Step {
            json hasNext;
            bool footer;
        };
        // Only hasNext 1 shows the footer and sets hasNext. Both 2 and a missing key (a null makes
        // couponsPage omit it) count as false. Each refresh sets it anew.
        const std::vector<Step> steps = {{2, false}, {1, true}, {2, true}, {json(), false}, {1, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.hasNext.dump());
            server.replyOnce(kMyCouponsPath,
                             jsonp(couponsPage(1, json::array({couponRow("甲")}), step.hasNext)));
            screen->refreshData();
            settle();
            EXPECT_EQ(footerShown(*screen), step.footer);
            EXPECT_EQ(screen->hasNext, step.footer);
        }

        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(2, json::array({couponRow("乙")}), 0)));
        screen->loadMore();
        settle();
        EXPECT_EQ(names(*screen), (std::vector<std::string>{"甲", "乙"}));
        // Every coupon sits in its own section, so two rows make two sections.
        EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
        // The second page's hasNext 0 hides the footer again.
        EXPECT_FALSE(footerShown(*screen));

        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("丙")}), 1)));
        screen->refreshData();
        settle();
        // A refresh replaces the shown rows rather than appending to them.
        EXPECT_EQ(names(*screen), std::vector<std::string>{"丙"});
        const std::string state = history ? "1" : "0";
        EXPECT_EQ(listAsked().back(), state + " 1 10");
        // The request before the refresh is the page 2 that loadMore asked for.
        EXPECT_EQ(listAsked()[listAsked().size() - 2], state + " 2 10");
        stack(3).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CouponPagesVCTest, ALoginReloadsFromTheFirstPageOnce) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(listName(history));
        server.clearRequests();
        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲")}), 1)));
        auto screen = open(history);
        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(2, json::array({couponRow("乙")}), 0)));
        screen->loadMore();
        settle();
        ASSERT_EQ(names(*screen), (std::vector<std::string>{"甲", "乙"}));

        auto& center = platform::foundation::NotificationCenter::defaultCenter();
        // A logout notification sends no request.
        center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "logoutsuccess"}});
        settle();
        EXPECT_EQ(listAsked().size(), 2u) << "a logout changes nothing";

        server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, json::array({couponRow("甲")}), 1)));
        // A login notification reloads page 1 exactly once. The two shown rows are replaced by the
        // one returned, and _page goes back to 1.
        center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
        settle();
        EXPECT_EQ(listAsked().size(), 3u);
        EXPECT_EQ(names(*screen), std::vector<std::string>{"甲"});
        EXPECT_EQ(screen->_page, 1);
        stack(3).popToRootViewControllerAnimated(false);
        settle();
    }
}

// The centre cancels what it asked when it is about to go; the history lets a late answer land.
TEST_F(CouponPagesVCTest, OnlyTheCentreCancelsWhenAnotherPageCoversIt) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(listName(history));
        // The reply is held back, so the request is still open when another page covers the list.
        server.replyOnce(kMyCouponsPath,
                         Reply::heldBack(jsonp(couponsPage(1, json::array({couponRow("甲")})))));
        auto screen = push(history);
        ASSERT_TRUE(
            runUntil([&] { return server.requestCount() > 0 && !requestsTo(kMyCouponsPath).empty(); }));
        stack(3).pushViewController(std::make_shared<ui::ViewController>(), false);
        // runUntilIdle lets the covering push take effect before the held reply is released.
        loop().runUntilIdle();
        server.releaseHeld();
        settle();
        // The centre cancelled its request and shows nothing; the history shows the late row.
        EXPECT_EQ(names(*screen).size(), history ? 1u : 0u);
        stack(3).popToRootViewControllerAnimated(false);
        settle();
        // Cleared so the next list's wait sees only its own request.
        server.clearRequests();
    }
}

}  // namespace
