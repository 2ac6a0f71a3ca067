/*
 * Drives the coupon activation page over the shop fixture's test server. open() pushes the page
 * onto tab 0's stack with a recording listener as its delegate. Each edit of the code field
 * decides whether the activate button is enabled and which colour it shows. A tap posts the code
 * to the bind path. The second test runs each reply kind through the alert it raises, and expects
 * only a zero code, as text or number, to report true to the delegate and pop the page once the
 * alert is confirmed.
 */
#include "app/Promotion/ActivateCouponVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/CustomTextField.h"
#include "app/Promotion/ActivateCouponVCDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using vomo::ActivateCouponVC;
using Reply = vomo::test::TestServer::Reply;

// The page posts the code here; tests queue replies on it and read the requests back.
constexpr const char* kBindCouponPath = "/dezi/order/trade/bindUserCouponsV3.ihtml";

// Keeps every status the page reports, in order, so a test can tell "nothing" from exactly one
// true.
class ActivationListener : public vomo::ActivateCouponVCDelegate {
  public:
    void activateCouponStatus(bool activated) override { told.push_back(activated); }
    std::vector<bool> told;
};

class ActivateCouponVCTest : public vomo::test::ShopFixture {
  protected:
    // Tabs are built only on the first call; settle() lets the push finish before the test touches
    // the page.
    std::shared_ptr<ActivateCouponVC> open() {
        if (!tabs) {
            showTabs({});
        }
        auto page = std::make_shared<ActivateCouponVC>();
        page->delegate = listener;
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }
    static bool buttonIsRed(const ActivateCouponVC& page) {
        // The enabled colour, compared exactly with the button's background.
        return page.activateBtn->backgroundColor() == ui::Color::colorWithRed(1.0, 0.391, 0.449);
    }

    std::shared_ptr<ActivationListener> listener = std::make_shared<ActivationListener>();
};

TEST_F(ActivateCouponVCTest, TheButtonWakesAtEighteenCharactersAndTheCodeGoesAsTyped) {
    auto page = open();
    EXPECT_EQ(page->couponNoTF->placeholder, "请输入优惠码");
    EXPECT_EQ(page->activateBtn->titleForState(ui::Control::Normal), "立即激活");
    EXPECT_EQ(page->activateBtn->layer().cornerRadius, 4);
    EXPECT_FALSE(page->activateBtn->isEnabled());

    // Seventeen characters counting the leading blank. Blanks count toward the limit, since the
    // eighteenth character typed later enables the button.
    const std::string seventeen = " QHDJ2026SUMMER00";
    ASSERT_TRUE(page->couponNoTF->typeText(seventeen));
    EXPECT_FALSE(page->activateBtn->isEnabled());
    EXPECT_EQ(page->activateBtn->backgroundColor(), ui::Color::lightGrayColor());

    // Another field's edits are not the code's.
    auto other = ui::TextField::create();
    page->view()->addSubview(other);
    ASSERT_TRUE(other->typeText("QHDJ2026SUMMER000001"));
    EXPECT_FALSE(page->activateBtn->isEnabled());

    ASSERT_TRUE(page->couponNoTF->typeText("0"));
    EXPECT_TRUE(page->activateBtn->isEnabled());
    EXPECT_TRUE(buttonIsRed(*page));
    // One backspace drops back to 17 and disables it again, so the check runs on every edit, not
    // only as the text grows.
    page->couponNoTF->deleteBackward();
    EXPECT_FALSE(page->activateBtn->isEnabled());
    EXPECT_EQ(page->activateBtn->backgroundColor(), ui::Color::lightGrayColor());
    // Twenty characters, ending in a blank, still enable it.
    ASSERT_TRUE(page->couponNoTF->typeText("01 "));
    EXPECT_TRUE(page->activateBtn->isEnabled());

    server.replyOnce(kBindCouponPath, jsonp({{"code", "-1"}, {"msg", "优惠码无效"}}));
    page->activateBtn->tap();
    settle();
    ASSERT_EQ(requestsTo(kBindCouponPath).size(), 1u);
    // The code is sent exactly as typed, with its blanks at both ends.
    EXPECT_EQ(requestsTo(kBindCouponPath)[0].form()["couponsNo"], " QHDJ2026SUMMER0001 ");
    EXPECT_EQ(page->couponNo, " QHDJ2026SUMMER0001 ");
    // Tapping ends editing in the field.
    EXPECT_FALSE(page->couponNoTF->isEditing());
}

TEST_F(ActivateCouponVCTest, RepliesAlertAndOnlyTheSuccessCodeTellsTheCentreAndCloses) {
    struct Case {
        const char* what;
        Reply reply;
        std::string alert;
        long tag;
        bool success;
    };
    // A 603 text reply gets the fixed busy alert with tag 0. Every JSON reply shows its own msg
    // with tag 9999. Only code "0" or 0 counts as success.
    const std::vector<Case> cases = {
        {"too often", Reply::text("busy", 603), "温馨提示|抱歉，操作过频繁，请稍后再试", 0, false},
        {"text 0", jsonp({{"code", "0"}, {"msg", "激活成功"}}), "温馨提示|激活成功", 9999, true},
        {"number 0", jsonp({{"code", 0}, {"msg", "激活成功"}}), "温馨提示|激活成功", 9999, true},
        {"-1", jsonp({{"code", "-1"}, {"msg", "该优惠码已被使用"}}), "温馨提示|该优惠码已被使用", 9999,
         false},
        {"onlogin", jsonp({{"code", "onlogin"}, {"msg", "请先登录"}}), "温馨提示|请先登录", 9999, false},
        {"no code", jsonp({{"msg", "未知"}}), "温馨提示|未知", 9999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        listener->told.clear();
        auto page = open();
        ASSERT_TRUE(page->couponNoTF->typeText("QHDJ2026SUMMER000001"));
        server.replyOnce(kBindCouponPath, c.reply);
        page->activateBtn->tap();
        settle();
        ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
        auto alert = ui::AlertView::shownAlerts()[0];
        EXPECT_EQ(alert->title().value_or("") + "|" + alert->message().value_or(""), c.alert);
        EXPECT_EQ(alert->tag(), c.tag);
        ASSERT_TRUE(alert->tapButtonWithTitle("确定"));
        settle();
        EXPECT_EQ(listener->told, c.success ? std::vector<bool>{true} : std::vector<bool>{});
        // On success the page is popped after the alert; on failure it stays on top.
        EXPECT_EQ(stack(0).topViewController() == page, !c.success);
        // The typed code survives every reply.
        EXPECT_EQ(page->couponNoTF->text(), "QHDJ2026SUMMER000001");
        // Popping to the root makes the next case push a fresh page onto a clean stack.
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }

    // A failure that is not the busy one shows its own words.
    ui::AlertView::resetRecord();
    auto page = open();
    ASSERT_TRUE(page->couponNoTF->typeText("QHDJ2026SUMMER000001"));
    // A 500 reply is a failure other than the busy one.
    server.replyOnce(kBindCouponPath, Reply::text("oops", 500));
    page->activateBtn->tap();
    settle();
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_FALSE(ui::AlertView::shownAlerts()[0]->message().value_or("").empty());
    // Its message must not carry the busy alert's wording.
    EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message().value_or("").find("抱歉"), std::string::npos);
}

}  // namespace
