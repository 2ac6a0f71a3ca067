/*
 * Exercises the nearby-coupons screen: a paged list with one coupon per table section, a claim or
 * go-use button on each row, an expandable detail area, and a detail card laid on the navigation
 * stack's view. Each test queues replies on the fixture's server for the list, claim or shop-check
 * paths, pushes the screen over tab 0's root and settles. It then reads the request log, the data
 * array, the cells, the footer and the error view. Table-driven tests pop back to the root after
 * each case, so the next case builds a new screen.
 */
#include "app/Promotion/O2ONearbyCouponsVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Promotion/O2ONearbyCouponsAlertView.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/TextView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::O2ONearbyCouponsVC;
using Reply = vomo::test::TestServer::Reply;

constexpr const char* kNearbyListPath = "//dezi/outlet/coupons/findCouponsByOutlet.ihtml";
constexpr const char* kClaimPath = "/dezi/outlet/coupons/getCouponsByDistributeNoV3.ihtml";
constexpr const char* kShopCheckPath = "//dezi/outlet/coupons/checkOutletClose.ihtml";

json nearbyCoupon(const std::string& name, int fetchState, json extra = json::object()) {
    // The defaults give an unclaimed coupon of couponsType dc whose numbers all derive from its
    // name: "甲" has couponsNo N-甲, distributeNo D-甲 and schemeNo S-甲.
    json row = {{"couponsName", name},       {"couponsNo", "N-" + name},    {"fetchState", fetchState},
                {"couponsType", "dc"},       {"distributeNo", "D-" + name}, {"schemeNo", "S-" + name},
                {"startTime", "2026-05-15"}, {"endTime", "2026-06-14"},     {"startTimeStr", "2026-05-15"},
                {"faceValue", 10},           {"schemeCanUsed", "1"}};
    // update replaces any default key that extra also holds. This is how cases set the shop limit,
    // schemeCanUsed or the detail texts.
    row.update(extra);
    return row;
}

json nearbyPage(int pageNo, json rows, json hasNext = 0) {
    json obj = {{"pageNo", pageNo}, {"rows", std::move(rows)}};
    // hasNext defaults to 0. A null json leaves the key out entirely, which one step of the
    // hasNext test relies on.
    if (!hasNext.is_null()) {
        obj["hasNext"] = hasNext;
    }
    return {{"code", "0"}, {"msg", ""}, {"obj", obj}};
}

class O2ONearbyCouponsVCTest : public vomo::test::ShopFixture {
  protected:
    /// The screen pushed over a plain root in tab 0, after its first reply.
    std::shared_ptr<O2ONearbyCouponsVC> open() {
        if (!tabs) {
            showTabs({});
        }
        auto screen = std::dynamic_pointer_cast<O2ONearbyCouponsVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "O2ONearbyCouponsVC"));
        stack(0).pushViewController(screen, false);
        settle();
        return screen;
    }
    /// The screen showing one coupon, `row`.
    std::shared_ptr<O2ONearbyCouponsVC> openWith(const json& row) {
        // Queues a one-row first page with hasNext 0 and opens the screen on it.
        server.replyOnce(kNearbyListPath, jsonp(nearbyPage(1, json::array({row}))));
        return open();
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& request : requestsTo(kNearbyListPath)) {
            pages.push_back(request.form()["pageNo"]);
        }
        return pages;
    }
    static std::vector<std::string> names(const O2ONearbyCouponsVC& screen) {
        std::vector<std::string> shown;
        for (const auto& coupon : screen.dataArray) {
            // A coupon without a name shows as an empty string, so comparisons still line up by
            // position.
            shown.push_back(coupon->couponsName.value_or(""));
        }
        return shown;
    }
    static vomo::O2ONearbyCouponsVCCell& row(O2ONearbyCouponsVC& screen, long section) {
        return dynamic_cast<vomo::O2ONearbyCouponsVCCell&>(
            *screen.mTableView->cellForRowAtIndexPath(IndexPath{section, 0}));
    }
    static bool footerShown(O2ONearbyCouponsVC& screen) {
        return !ui::RefreshAutoFooter::footerOf(*screen.mTableView)->isHidden();
    }
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertView::shownAlerts()) {
            // Joins title and message with a bar, so a case can list the alerts it expects as
            // plain strings.
            messages.push_back(alert->title().value_or("") + "|" + alert->message().value_or(""));
        }
        return messages;
    }
    static double measured(const std::string& text, double width) {
        // Height of text in the 11-point system font, wrapped to width with unlimited height. The
        // expected row heights are built from this measure.
        return ui::TextMetric::boundingRectWithSize(text, ui::Size{width, ui::TextMetric::kUnlimited},
                                                    ui::Font::systemFontOfSize(11))
            .height();
    }
};

TEST_F(O2ONearbyCouponsVCTest, TheFirstPageListsOneCouponToASectionForThePlaceAsked) {
    server.replyOnce(kNearbyListPath,
                     jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0), nearbyCoupon("乙", 1)}), 1)));
    auto screen = open();
    ASSERT_EQ(requestsTo(kNearbyListPath).size(), 1u);
    const auto form = requestsTo(kNearbyListPath)[0].form();
    EXPECT_EQ(form.at("pageNo"), "1");
    EXPECT_EQ(form.at("pageSize"), "10");
    // With no saved place, the screen sends 0 for both coordinates.
    EXPECT_EQ(form.at("latitude"), "0") << "no saved place";
    EXPECT_EQ(form.at("longitude"), "0");
    EXPECT_EQ(screen->title(), "附近优惠券");
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"甲", "乙"}));
    // Two coupons give two sections of one row each.
    EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(1), 1);
    // fetchState 0 offers claiming and 1 offers use.
    EXPECT_EQ(row(*screen, 0).clickBtn->titleForState(ui::Control::Normal), "立即领取");
    EXPECT_EQ(row(*screen, 1).clickBtn->titleForState(ui::Control::Normal), "去使用");
    EXPECT_FALSE(screen->bottomBar->isHidden());
    EXPECT_TRUE(screen->errorTipView->isHidden());
    EXPECT_EQ(screen->mTableView->scrollIndicatorInsets.bottom, 49);
}

TEST_F(O2ONearbyCouponsVCTest, TheErrorReaderByReplyAndPage) {
    struct Case {
        const char* what;
        int page;
        Reply reply;
        long status;
        bool shown;
        std::string button;
        std::string label;
    };
    // Each case pairs a reply with the expected errorStatus and, when the error view shows, its
    // button and label. An obj without rows gives 202 on both pages, but only page 1 shows the
    // view, so an empty later page leaves the loaded rows visible. An unknown code such as 5 sets
    // 200 and shows nothing.
    const std::vector<Case> cases = {
        {"rows", 1, jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0)}))), 0, false, "", ""},
        {"obj without rows, page 1", 1, jsonp({{"code", "0"}, {"obj", {{"pageNo", 1}}}}), 202, true,
         "重新加载", "没有数据"},
        {"obj without rows, page 2", 2, jsonp({{"code", "0"}, {"obj", {{"pageNo", 2}}}}), 202, false, "", ""},
        {"onlogin", 1, jsonp({{"code", "onlogin"}, {"msg", "请先登录"}}), 201, true, "登录", "请先登录"},
        {"-1 with msg", 1, jsonp({{"code", -1}, {"msg", "服务繁忙"}}), 300, true, "重新加载", "服务繁忙"},
        {"-1 without msg", 1, jsonp({{"code", "-1"}}), 300, true, "重新加载", "数据加载失败"},
        {"another code", 1, jsonp({{"code", "5"}, {"msg", "x"}}), 200, false, "", ""},
        {"0 without obj", 1, jsonp({{"code", "0"}}), 202, true, "重新加载", "没有数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<O2ONearbyCouponsVC> screen;
        if (c.page == 1) {
            server.replyOnce(kNearbyListPath, c.reply);
            screen = open();
        } else {
            // Page-2 cases first load one row, then force hasNext on so that loadMore really sends
            // the second request.
            screen = openWith(nearbyCoupon("甲", 0));
            screen->hasNext = true;
            server.replyOnce(kNearbyListPath, c.reply);
            screen->loadMore();
            settle();
        }
        EXPECT_EQ(screen->errorStatus, c.status);
        EXPECT_EQ(!screen->errorTipView->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->errorBtn->titleForState(ui::Control::Normal), c.button);
            EXPECT_EQ(screen->errorLbl->text(), c.label);
        }
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }

    // No reply at all: the error's own words, and the button asks for the same page again.
    server.clearRequests();
    server.replyOnce(kNearbyListPath, Reply::text("oops", 500));
    auto screen = open();
    EXPECT_EQ(screen->errorStatus, 300);
    EXPECT_FALSE(screen->errorTipView->isHidden());
    EXPECT_FALSE(screen->errorLbl->text().empty());
    EXPECT_FALSE(screen->bottomBar->isHidden()) << "shown after every reply";
    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0)}))));
    // The reload button asks for page 1 again, and a good reply hides the error view.
    screen->errorBtn->tap();
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(names(*screen), std::vector<std::string>{"甲"});
    EXPECT_TRUE(screen->errorTipView->isHidden());
}

TEST_F(O2ONearbyCouponsVCTest, HasNextShowsOrHidesTheFooterAndDecidesLoadingMore) {
    // A first page announcing hasNext 0 hides the footer, and loadMore then sends nothing.
    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0)}), 0)));
    auto screen = open();
    EXPECT_FALSE(footerShown(*screen));
    screen->loadMore();
    settle();
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"}) << "no further page announced";

    struct Step {
        json hasNext;
        bool footer;
    };
    // Steps run in order on the same screen. The 2s show that a value other than 0 or 1 leaves
    // hasNext as the previous reply set it: false after the initial 0, true after 1. A missing key
    // hides the footer, and the string "1" counts like 1.
    const std::vector<Step> steps = {{2, false}, {1, true}, {2, true}, {json(), false}, {"1", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hasNext.dump());
        server.replyOnce(kNearbyListPath,
                         jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0)}), step.hasNext)));
        screen->refreshData();
        settle();
        EXPECT_EQ(footerShown(*screen), step.footer);
        EXPECT_EQ(screen->hasNext, step.footer);
    }

    // A second page adds to the list; a pull replaces it with the first page again.
    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(2, json::array({nearbyCoupon("乙", 0)}), 0)));
    screen->loadMore();
    settle();
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"甲", "乙"}));
    // _page tracks the last page loaded, and page 2's hasNext 0 hides the footer again.
    EXPECT_EQ(screen->_page, 2);
    EXPECT_FALSE(footerShown(*screen));
}

TEST_F(O2ONearbyCouponsVCTest, ALoginReloadsFromTheFirstPageOnce) {
    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0)}), 1)));
    auto screen = open();
    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(2, json::array({nearbyCoupon("乙", 0)}), 0)));
    screen->loadMore();
    settle();
    ASSERT_EQ(names(*screen), (std::vector<std::string>{"甲", "乙"}));

    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // A logout broadcast leaves both the list and the request log untouched.
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "logoutsuccess"}});
    settle();
    EXPECT_EQ(pagesAsked().size(), 2u) << "a logout changes nothing";

    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 1)}), 1)));
    // A login broadcast reloads page 1 only. It replaces both earlier pages, so the claimed state
    // of the new reply shows, and _page goes back to 1.
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(names(*screen), std::vector<std::string>{"甲"});
    EXPECT_EQ(screen->_page, 1);
}

TEST_F(O2ONearbyCouponsVCTest, ClaimOutcomes) {
    struct Case {
        const char* what;
        Reply reply;
        std::vector<std::string> alerts;
        long status;
        long long fetchState;
        std::optional<std::string> couponsNo;
    };
    // Each case starts from an unclaimed coupon with schemeCanUsed "0", so a row that stays
    // unclaimed reads 已抢光 instead of a claim button. Among these cases, only a code 0 reply
    // (string or number) sets fetchState 1 and takes the new couponsNo from obj.data. A 603 shows
    // a fixed busy alert, onlogin shows the login error view and no alert, code 1 alerts its msg,
    // and other codes show nothing.
    const std::vector<Case> cases = {
        {"too often", Reply::text("busy", 603), {"温馨提示|抱歉，操作过频繁，请稍后再试"}, 0, 0, "N-甲"},
        {"onlogin", jsonp({{"code", "onlogin"}, {"msg", "请先登录"}}), {}, 201, 0, "N-甲"},
        {"refused", jsonp({{"code", "1"}, {"msg", "优惠券已抢光"}}), {"温馨提示|优惠券已抢光"}, 0, 0, "N-甲"},
        {"claimed",
         jsonp({{"code", "0"}, {"msg", "领取成功"}, {"obj", {{"data", {{"couponsNo", "C9"}}}}}}),
         {},
         0,
         1,
         "C9"},
        {"claimed, code as a number",
         jsonp({{"code", 0}, {"obj", {{"data", {{"couponsNo", "C8"}}}}}}),
         {},
         0,
         1,
         "C8"},
        {"another code", jsonp({{"code", "-1"}, {"msg", "x"}}), {}, 0, 0, "N-甲"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        auto screen = openWith(nearbyCoupon("甲", 0, {{"schemeCanUsed", "0"}}));
        server.replyOnce(kClaimPath, c.reply);
        row(*screen, 0).clickBtn->tap();
        settle();
        const auto claims = requestsTo(kClaimPath);
        ASSERT_FALSE(claims.empty());
        // The claim goes out as a query on the target, carrying the row's distributeNo and
        // schemeNo percent-encoded as UTF-8.
        EXPECT_NE(claims.back().target.find("distributeNo=D-%E7%94%B2&schemeNo=S-%E7%94%B2"),
                  std::string::npos)
            << claims.back().target;
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(screen->errorStatus, c.status);
        if (c.status == 201) {
            EXPECT_FALSE(screen->errorTipView->isHidden());
            EXPECT_EQ(screen->errorBtn->titleForState(ui::Control::Normal), "登录");
            EXPECT_EQ(screen->errorLbl->text(), "请先登录");
        }
        EXPECT_EQ(vomo::CouponModel::integerOf(screen->dataArray[0]->fetchState), c.fetchState);
        EXPECT_EQ(screen->dataArray[0]->couponsNo, c.couponsNo);
        EXPECT_EQ(row(*screen, 0).clickBtn->titleForState(ui::Control::Normal),
                  c.fetchState == 1 ? "去使用" : "已抢光");
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
    // Each case opened exactly one screen, so one list request per case shows that claiming never
    // reloads the list.
    EXPECT_EQ(requestsTo(kNearbyListPath).size(), cases.size()) << "a claim never asks for the list again";

    // A failure without "603" shows its own words.
    ui::AlertView::resetRecord();
    auto screen = openWith(nearbyCoupon("甲", 0));
    // A 500 shows an alert with its own non-empty message, not the busy text that goes with 603.
    server.replyOnce(kClaimPath, Reply::text("oops", 500));
    row(*screen, 0).clickBtn->tap();
    settle();
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->title(), "温馨提示");
    EXPECT_FALSE(ui::AlertView::shownAlerts()[0]->message().value_or("").empty());
    EXPECT_NE(ui::AlertView::shownAlerts()[0]->message(), "抱歉，操作过频繁，请稍后再试");
}

TEST_F(O2ONearbyCouponsVCTest, GoUseLeadsToTheShopTheShopsOrHome) {
    struct Case {
        const char* what;
        json coupon;
        std::optional<Reply> check;
        std::string top;
        std::vector<std::string> alerts;
    };
    // A single-shop coupon first checks the shop with outletId 1002. Code 0, or a reply that is
    // not a JSON envelope, opens that shop's home; -1 or 1 keeps the list and alerts the msg.
    // Without a shop id, difference 1 leads to a screen named ViewController and 2 (even as a
    // string) to the shop list for this coupon. Difference 3 stays put, and none of these three
    // sends a check.
    const std::vector<Case> cases = {
        {"one shop, open",
         {{"limitSingleShopId", "1002"}},
         jsonp({{"code", "0"}, {"obj", true}}),
         "SellerHome",
         {}},
        {"one shop, closed",
         {{"limitSingleShopId", "1002"}},
         jsonp({{"code", "-1"}, {"msg", "店铺已关闭"}}),
         "O2ONearbyCouponsVC",
         {"温馨提示|店铺已关闭"}},
        {"one shop, refused with 1",
         {{"limitSingleShopId", "1002"}},
         jsonp({{"code", 1}, {"msg", "暂停营业"}}),
         "O2ONearbyCouponsVC",
         {"温馨提示|暂停营业"}},
        {"one shop, no reply", {{"limitSingleShopId", "1002"}}, Reply::text("0(null)"), "SellerHome", {}},
        {"every shop", {{"limitSingleShopId", ""}, {"difference", 1}}, std::nullopt, "ViewController", {}},
        {"several shops", {{"difference", "2"}}, std::nullopt, "O2ONearbyCouponsMerchantsVC", {}},
        {"another target",
         {{"limitSingleShopId", ""}, {"difference", 3}},
         std::nullopt,
         "O2ONearbyCouponsVC",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        server.clearRequests();
        auto screen = openWith(nearbyCoupon("甲", 1, c.coupon));
        if (c.check) {
            server.replyOnce(kShopCheckPath, *c.check);
        }
        row(*screen, 0).clickBtn->tap();
        settle();
        ui::ViewController::finishPendingTransitions();
        EXPECT_EQ(stack(0).topViewController()->className(), c.top);
        EXPECT_EQ(alertMessages(), c.alerts);
        // The shop check is sent only in the single-shop cases.
        EXPECT_EQ(requestsTo(kShopCheckPath).size(), c.check ? 1u : 0u);
        if (c.check) {
            EXPECT_EQ(requestsTo(kShopCheckPath)[0].form()["outletId"], "1002");
        }
        if (auto* home = dynamic_cast<vomo::SellerHome*>(stack(0).topViewController().get())) {
            EXPECT_EQ(home->outletId, "1002");
        }
        if (auto* shops =
                dynamic_cast<vomo::O2ONearbyCouponsMerchantsVC*>(stack(0).topViewController().get())) {
            // The shop list gets the coupon's number and the very same locationModel object as
            // this screen.
            EXPECT_EQ(shops->couponsNo, "N-甲");
            EXPECT_EQ(shops->locationModel, screen->locationModel);
        }
        EXPECT_TRUE(requestsTo(kClaimPath).empty()) << "a held coupon is not claimed again";
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(O2ONearbyCouponsVCTest, AButtonOutsideTheRowsIsIgnored) {
    auto screen = openWith(nearbyCoupon("甲", 0));
    // Both handlers, given a button from no cell, leave selectedModel null, send no claim and
    // expand nothing.
    auto stray = ui::Button::create(ui::Button::ButtonType::Custom, ui::Rect{});
    screen->O2ONearbyCouponsVCCellBtnClick(*stray);
    screen->O2ONearbyCouponsVCCellSeeDetailBtnClick(*stray);
    settle();
    EXPECT_EQ(screen->selectedModel, nullptr);
    EXPECT_TRUE(requestsTo(kClaimPath).empty());
    EXPECT_FALSE(screen->dataArray[0]->expand);
}

TEST_F(O2ONearbyCouponsVCTest, OpeningARowGrowsItByItsCategoryAndShopTextsPlusTwenty) {
    const std::string category = "限饮料酒水、休闲零食、粮油调味、日用百货、个人护理、母婴用品、生鲜水果使用";
    const std::string shops =
        "限青禾便利店(国贸店)、鲜果园(龙华店)、青禾超市(金贸店)、麦香烘焙坊、花语鲜花店使用";
    server.replyOnce(
        kNearbyListPath,
        jsonp(nearbyPage(
            1,
            json::array(
                {nearbyCoupon("甲", 0, {{"limitCategoryText", category}, {"limitShopText", shops}}),
                 nearbyCoupon("乙", 0, {{"couponsType", "ts"}, {"limitDateText", "有效期至2026-06-14"}})}))));
    auto screen = open();
    const IndexPath first{0, 0};
    const double closed = screen->mTableView->heightForRow(first);
    // A closed row is the wrapped validity text plus 112. For dc, that text is built from
    // startTime and endTime at width 375 − 140 = 235; the ts coupon uses its limitDateText as
    // given.
    EXPECT_EQ(closed, measured("有效期:2026-05-15至2026-06-14", 375 - 140) + 112);
    EXPECT_EQ(screen->mTableView->heightForRow(IndexPath{1, 0}), measured("有效期至2026-06-14", 235) + 112);

    row(*screen, 0).detailBtn->tap();
    settle();
    // Opening row 0 adds the category text at width 330, plus the shop text at width 295, plus 20.
    // The other coupon stays closed.
    ASSERT_TRUE(screen->dataArray[0]->expand);
    const double grown = screen->mTableView->heightForRow(first) - closed;
    EXPECT_EQ(grown, measured(category, 375 - 45) + measured(shops, 375 - 80) + 20);
    EXPECT_GT(measured(category, 330), measured("甲", 330)) << "the category text takes more than one line";
    EXPECT_FALSE(screen->dataArray[1]->expand);

    row(*screen, 0).detailBtn->tap();
    settle();
    EXPECT_EQ(screen->mTableView->heightForRow(first), closed);

    // A reload from the back end closes every row again.
    row(*screen, 0).detailBtn->tap();
    server.replyOnce(kNearbyListPath, jsonp(nearbyPage(1, json::array({nearbyCoupon("甲", 0)}))));
    screen->refreshData();
    settle();
    // The reloaded model arrives closed, even though row 0 was opened just before the refresh.
    EXPECT_FALSE(screen->dataArray[0]->expand);
}

TEST_F(O2ONearbyCouponsVCTest, TheDetailCardLivesHiddenOnTheStackAndFadesOutWhenTheScreenGoes) {
    auto screen = openWith(nearbyCoupon("甲", 1,
                                        {{"couponsName", "甲"},
                                         {"discountText", "满50元可用"},
                                         {"limitShopText", "限鲜果园使用"},
                                         {"limitCategoryText", "全部品类"}}));
    auto& stackView = *stack(0).view();
    // At load, the screen puts its dimming button and detail card on the navigation controller's
    // view, both hidden.
    ASSERT_EQ(screen->bgClickBtn->superview(), &stackView);
    ASSERT_EQ(screen->mAlertView->superview(), &stackView);
    EXPECT_EQ(screen->bgClickBtn->tag, 8888);
    EXPECT_TRUE(screen->bgClickBtn->isHidden());
    EXPECT_TRUE(screen->mAlertView->isHidden());

    screen->selectedModel = screen->dataArray[0];
    // showGrayBackgroundBtn fills the card from selectedModel. The name, discount, shop and
    // category texts and the validity range are joined by blank lines, and the face value gets two
    // decimals, so 10 becomes 10.00.
    screen->showGrayBackgroundBtn();
    EXPECT_FALSE(screen->mAlertView->isHidden());
    EXPECT_EQ(screen->mAlertView->descTextView->text(),
              "甲\n\n满50元可用\n\n限鲜果园使用\n\n全部品类\n\n有效期:  2026-05-15 至 2026-06-14");
    EXPECT_EQ(screen->mAlertView->amountLbl->text(), "10.00");

    // Covering the screen with another one fades the card: after half a second it is hidden at
    // alpha 0.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    advance(0.5);
    settle();
    EXPECT_TRUE(screen->mAlertView->isHidden());
    EXPECT_EQ(screen->mAlertView->alpha(), 0);

    // Once the screen is gone, its card and button leave the stack's view.
    std::weak_ptr<O2ONearbyCouponsVC> gone = screen;
    // The test's reference is released first so the pop can drop the last one. The card and button
    // then leave the stack's view together with the screen.
    screen.reset();
    stack(0).popToRootViewControllerAnimated(false);
    settle();
    ui::ViewController::finishPendingTransitions();
    loop().runUntilIdle();
    EXPECT_TRUE(gone.expired());
    for (const auto& sub : stackView.subviews()) {
        EXPECT_EQ(dynamic_cast<vomo::O2ONearbyCouponsAlertView*>(sub.get()), nullptr);
        EXPECT_NE(sub->tag, 8888);
    }
}

}  // namespace
