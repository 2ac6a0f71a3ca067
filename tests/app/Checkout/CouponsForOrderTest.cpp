/*
 * Checks the coupon picker for an order against a test server with replies on three paths. On
 * opening, the picker first withdraws any coupon in use and then lists the coupons for the order
 * amount. If the coupon in use is listed, it applies that coupon again and marks it. Tapping a row
 * withdraws, applies the chosen coupon, hands the result to the delegate and pops the picker. A
 * failed step keeps the page open, with an alert or the error view. When the coupon in use ends up
 * withdrawn and not reapplied, closing the page sends the withdrawal reply to the delegate, even
 * if the request only ends after the close.
 */
#include "app/Checkout/CouponsForOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/CouponsForOrderDelegate.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Models/CouponModel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Common/CartFixture.h"

namespace {

using nlohmann::json;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::CouponsForOrder;

// The withdrawal, list and use endpoints; `SetUp` gives each a succeeding reply, and tests replace
// them case by case.
constexpr const char* kWithdrawPath = "/dezi/order/trade/cancelECoupon.ihtml";
constexpr const char* kListPath = "/dezi/order/trade/queryECouponV2.ihtml";
constexpr const char* kUsePath = "/dezi/order/trade/useECouponV3.ihtml";

// The withdrawal reply carries the order's new total; tests compare the delegate's record with
// this parsed text.
constexpr const char* kWithdrawn = R"({"code":"0","msg":"","obj":{"feeTotal":"28.00"}})";
/// Two coupons: CP0003 for the shop, CP0001 for every shop (without dates).
constexpr const char* kList = R"({"code":"0","obj":{"dataList":[
  {"couponsNo":"CP0003","couponsName":"便利店3元券","couponsType":"dc","faceValue":3,"schemeNo":"SCH03",
   "couponsState":0,"discountText":"满15元可用","limitShopText":"限青禾便利店使用",
   "startTime":"2026-05-15","endTime":"2026-06-13"},
  {"couponsNo":"CP0001","couponsName":"新人5元券","couponsType":"ts","faceValue":5,"schemeNo":"SCH01",
   "couponsState":2,"limitShopText":"全部门店可用"}]}})";
// Here the success code is the number 0, where the other replies give the string "0"; the picker
// accepts both, since reapplying CP0003 with it succeeds.
constexpr const char* kUsedCP0003 = R"({"code":0,"obj":{"couponName":"便利店3元券","couponNo":"CP0003",
  "couponType":"dc","couponValue":3,"deliveryFee":5,"deliveryFeeTotal":5,"discountDeliveryFeeTotal":0,
  "falg":1,"feeTotal":25}})";
constexpr const char* kUsedCP0001 = R"({"code":"0","obj":{"couponName":"新人5元券","couponNo":"CP0001",
  "couponType":"ts","couponValue":5,"feeTotal":23}})";

/// Records what the picker tells the confirmation.
class FakeConfirmation : public vomo::CouponsForOrderDelegate {
  public:
    // Each coupon handed over is appended, so the tests can count the hand-overs and inspect each
    // one.
    void passCouponModel(const std::shared_ptr<vomo::CouponModel>& coupon) override {
        handed.push_back(coupon);
    }
    // Each withdrawal report is appended with its reply, so the tests can check both how many
    // arrived and what they held.
    void couponInUseWithdrawn(const json& reply) override { withdrawals.push_back(reply); }
    std::vector<std::shared_ptr<vomo::CouponModel>> handed;
    std::vector<json> withdrawals;
};

class CouponsForOrderTest : public vomo::test::CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        server.reply(kWithdrawPath, Reply::text(jsonp(kWithdrawn)));
        server.reply(kListPath, Reply::text(jsonp(kList)));
        server.reply(kUsePath, Reply::text(jsonp(kUsedCP0003)));
    }

    /// Pushes the picker over a plain screen, as the confirmation does, and lets its opening run.
    std::shared_ptr<CouponsForOrder> open(std::optional<std::string> inUse) {
        // `open` waits for the whole opening sequence; `push` returns at once so a test can act
        // while requests are still running.
        auto picker = push(std::move(inUse));
        EXPECT_TRUE(settle());
        return picker;
    }
    std::shared_ptr<CouponsForOrder> push(std::optional<std::string> inUse) {
        stack = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        auto picker = std::dynamic_pointer_cast<CouponsForOrder>(
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "CouponsForOrder"));
        EXPECT_NE(picker, nullptr);
        // nullopt means no coupon is in use; the amount "28" goes into the list request.
        picker->inUseCouponNo = std::move(inUse);
        picker->orderAmount = "28";
        picker->delegate = confirmation;
        stack->pushViewController(picker, false);
        return picker;
    }

    /// The paths the picker asked for, in order, with their decoded data.
    std::vector<std::pair<std::string, std::string>> sent() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& request : server.requests()) {
            // Pairs each request's path with its decoded `data` form field, in the order the
            // server received them.
            out.emplace_back(request.path, request.form()["data"]);
        }
        return out;
    }

    // Each coupon has its own section, so row 0 of section n is the nth listed coupon.
    vomo::O2ONearbyCouponsVCCell& row(CouponsForOrder& picker, long section) {
        auto cell = picker.mTableView->cellForRowAtIndexPath({section, 0});
        EXPECT_NE(cell, nullptr);
        return dynamic_cast<vomo::O2ONearbyCouponsVCCell&>(*cell);
    }

    std::shared_ptr<FakeConfirmation> confirmation = std::make_shared<FakeConfirmation>();
    std::shared_ptr<platform::ui::NavigationController> stack;
};

TEST_F(CouponsForOrderTest, OpeningWithoutACouponWithdrawsNothingAndListsTheCoupons) {
    auto picker = open(std::nullopt);
    const auto requests = sent();
    // Even with no coupon in use, a withdrawal goes first and carries the text "(null)" as
    // `couponNo`. The list request follows with an empty `couponsType`.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].first, kWithdrawPath);
    EXPECT_EQ(requests[0].second, R"j({"couponNo":"(null)"})j");
    EXPECT_EQ(requests[1].first, kListPath);
    EXPECT_EQ(requests[1].second, R"({"couponsType":"","orderAmount":"28"})");

    auto& table = *picker->mTableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_DOUBLE_EQ(table.heightForRow({0, 0}), 125);
    EXPECT_DOUBLE_EQ(table.heightForHeader(0), 30);
    EXPECT_DOUBLE_EQ(table.heightForHeader(1), 20);
    auto& first = row(*picker, 0);
    // `faceValue` 3 shows as "3.00".
    EXPECT_EQ(first.amountLbl->text(), "3.00");
    EXPECT_EQ(first.titleLbl->text(), "便利店3元券");
    EXPECT_EQ(first.limitAmountLbl->text(), "满15元可用");
    EXPECT_EQ(first.limitKindLbl->text(), "限青禾便利店使用");
    EXPECT_EQ(first.timeLimitDateLbl->text(), "有效期:2026-05-15至2026-06-13");
    // Nothing is marked as selected when no coupon is in use; a missing image counts as an empty
    // name.
    EXPECT_NE(first.statusImgv->image() ? first.statusImgv->image()->name() : "", "门店优惠券已选择");
    // A coupon without dates shows no "(null)".
    EXPECT_EQ(row(*picker, 1).timeLimitDateLbl->text(), "有效期:至");
    EXPECT_EQ(picker->selectedCouponModel, nullptr);
    EXPECT_TRUE(confirmation->handed.empty());
}

TEST_F(CouponsForOrderTest, TheCouponInUseIsMarkedAndAppliedAgain) {
    auto picker = open("CP0003");
    const auto requests = sent();
    // Three requests: the withdrawal of CP0003, the list, and the use request that applies CP0003
    // again because it was listed.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].second, R"({"couponNo":"CP0003"})");
    EXPECT_EQ(requests[2].first, kUsePath);
    EXPECT_EQ(row(*picker, 0).statusImgv->image()->name(), "门店优惠券已选择");
    ASSERT_NE(picker->selectedCouponModel, nullptr);
    EXPECT_EQ(picker->selectedCouponModel->couponsNo, "CP0003");
    // The re-application hands nothing back and closes nothing.
    EXPECT_TRUE(confirmation->handed.empty());
    EXPECT_EQ(stack->topViewController(), picker);

    // Backing out now leaves the order as it was: nothing to tell.
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(confirmation->withdrawals.empty());
}

TEST_F(CouponsForOrderTest, ATapWithdrawsAppliesHandsBackAndCloses) {
    auto picker = open(std::nullopt);
    // Clearing the log leaves only the tap's requests; the use reply now answers for CP0001.
    server.clearRequests();
    server.reply(kUsePath, Reply::text(jsonp(kUsedCP0001)));
    ASSERT_TRUE(ScreenDriver::tapRow(picker->mTableView.get(), {1, 0}));
    ASSERT_TRUE(settle());
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].first, kWithdrawPath);
    EXPECT_EQ(requests[1].first, kUsePath);
    // The coupon's state goes in the place of its value (its name escaped once more); the device code
    // follows the data.
    EXPECT_EQ(
        requests[1].second,
        R"({"couponNo":"CP0001","couponName":"%E6%96%B0%E4%BA%BA5%E5%85%83%E5%88%B8","couponsType":"ts",)"
        R"("faceValue":"5.00","schemeNo":"SCH01","couponValue":"2.00"})");
    EXPECT_FALSE(requestsTo(kUsePath).front().form()["tavikCode"].empty());

    // The model handed over mixes list fields (`couponsNo`) with fields from the use reply
    // (`couponNo`, `couponValue` 5, `feeTotal` 23).
    ASSERT_EQ(confirmation->handed.size(), 1u);
    const auto& coupon = *confirmation->handed[0];
    EXPECT_EQ(coupon.couponsNo, "CP0001");
    EXPECT_EQ(coupon.couponNo, "CP0001");
    EXPECT_EQ(coupon.couponValue, 5);
    EXPECT_EQ(coupon.feeTotal, 23);
    // The picker has been popped, and since a coupon is applied there is no withdrawal to report.
    EXPECT_NE(stack->topViewController(), picker);
    EXPECT_TRUE(confirmation->withdrawals.empty());
}

TEST_F(CouponsForOrderTest, AUseThatDoesNotSucceedKeepsThePageOpen) {
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
        bool loginShown;
    };
    // A missing `obj`, a code of -1 and a missing code all fail without an alert. "onlogin" shows
    // the error view with a login button. HTTP 603 gives a fixed message, and a 500 gives an alert
    // whose message text is not checked.
    const std::vector<Case> cases = {
        {"no obj", Reply::text(jsonp(R"({"code":"0","msg":""})")), "", false},
        {"refused", Reply::text(jsonp(R"({"code":"-1","msg":"该优惠券不可用"})")), "", false},
        {"no code", Reply::text(jsonp(R"({"msg":"","obj":{"couponNo":"CP0003","feeTotal":25}})")), "", false},
        {"onlogin", Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")), "", true},
        {"too often", Reply::text("busy", 603), "抱歉，操作过频繁，请稍后再试", false},
        {"transport", Reply::text("broken", 500), "<description>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::AlertView::resetRecord();
        // Opening without a coupon sends no use request; the case's reply is installed only
        // afterwards, for the tap.
        server.reply(kUsePath, Reply::text(jsonp(kUsedCP0003)));
        auto picker = open(std::nullopt);
        server.reply(kUsePath, c.reply);
        ASSERT_TRUE(ScreenDriver::tapRow(picker->mTableView.get(), {0, 0}));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(confirmation->handed.empty());
        EXPECT_EQ(stack->topViewController(), picker);
        auto alert = platform::ui::AlertView::frontAlert();
        if (c.alert.empty()) {
            EXPECT_EQ(alert, nullptr);
        } else {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "温馨提示");
            if (c.alert != "<description>") {
                EXPECT_EQ(alert->message(), c.alert);
            }
            // Dismissing the alert keeps it from showing up as `frontAlert` in the next case.
            ScreenDriver::tapAlertButton("确定");
        }
        EXPECT_EQ(!picker->errorTipView->isHidden(), c.loginShown);
        if (c.loginShown) {
            EXPECT_EQ(picker->errorBtn->currentTitle(), "登录");
        }
    }
}

TEST_F(CouponsForOrderTest, AFailedWithdrawalStopsAndTheErrorButtonStartsAgain) {
    // A failing withdrawal stops the opening after one request, shows an alert, and leaves the
    // error view with a reload button.
    server.reply(kWithdrawPath, Reply::text("down", 500));
    auto picker = open("CP0003");
    ASSERT_EQ(sent().size(), 1u);
    ASSERT_NE(platform::ui::AlertView::frontAlert(), nullptr);
    EXPECT_EQ(platform::ui::AlertView::frontAlert()->title(), "温馨提示");
    ScreenDriver::tapAlertButton("确定");
    EXPECT_FALSE(picker->errorTipView->isHidden());
    EXPECT_EQ(picker->errorBtn->currentTitle(), "重新加载");

    server.reply(kWithdrawPath, Reply::text(jsonp(kWithdrawn)));
    // Reloading runs the whole opening again (withdrawal, list, reapplication of CP0003), giving
    // four requests in all.
    ASSERT_TRUE(ScreenDriver::tap(picker->errorBtn.get()));
    ASSERT_TRUE(settle());
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].first, kWithdrawPath);
    EXPECT_EQ(requests[2].first, kListPath);
    EXPECT_EQ(requests[3].first, kUsePath);
    EXPECT_EQ(picker->mTableView->numberOfSections(), 2);
}

TEST_F(CouponsForOrderTest, AWithdrawalAnsweredLoginNeededStillListsAndARefusalStops) {
    // A login-needed answer to the withdrawal still lets the list load, with `errorStatus` set to
    // 201. A refusal stops after the withdrawal, and the table stays empty.
    server.reply(kWithdrawPath, Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")));
    auto picker = open(std::nullopt);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(picker->errorStatus, 201);

    server.clearRequests();
    server.reply(kWithdrawPath, Reply::text(jsonp(R"({"code":"-1","msg":"订单已失效，请重新结算"})")));
    auto refused = open(std::nullopt);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(refused->mTableView->numberOfSections(), 0);
}

TEST_F(CouponsForOrderTest, ClosingWithTheCouponInUseWithdrawnTellsTheConfirmation) {
    // The coupon in use is not listed any more: withdrawn, not applied again.
    server.reply(kListPath, Reply::text(jsonp(R"({"code":"0","obj":{"dataList":[]}})")));
    // CP0007 is withdrawn but is not in the empty list, so no use request is sent; the report
    // waits until the page closes.
    auto picker = open("CP0007");
    EXPECT_EQ(picker->mTableView->numberOfSections(), 0);
    EXPECT_TRUE(requestsTo(kUsePath).empty());
    EXPECT_TRUE(confirmation->withdrawals.empty());
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());
    ASSERT_EQ(confirmation->withdrawals.size(), 1u);
    // The delegate gets the withdrawal reply as it was parsed.
    EXPECT_EQ(confirmation->withdrawals[0], json::parse(kWithdrawn));
    EXPECT_TRUE(confirmation->handed.empty());
}

TEST_F(CouponsForOrderTest, ClosingAfterATappedCouponWasRefusedTellsTheConfirmation) {
    auto picker = open("CP0003");
    // CP0003 was reapplied on opening. The tap withdraws it and then fails to apply CP0001, which
    // leaves the order with no coupon; this is reported only on closing.
    server.reply(kUsePath, Reply::text(jsonp(R"({"code":"-1","msg":"该优惠券不可用"})")));
    ASSERT_TRUE(ScreenDriver::tapRow(picker->mTableView.get(), {1, 0}));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(confirmation->withdrawals.empty());
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());
    EXPECT_EQ(confirmation->withdrawals.size(), 1u);
}

TEST_F(CouponsForOrderTest, APageClosedWhileItsRequestRunsTellsTheConfirmationWhenItEnds) {
    // The use reply is held back: the page is closed while the request runs, and the report
    // arrives once the reply is released.
    server.reply(kUsePath, Reply::heldBack(Reply::text(jsonp(R"({"code":"-1","msg":"该优惠券不可用"})"))));
    auto picker = push("CP0003");
    ASSERT_TRUE(runUntil([&] { return requestsTo(kUsePath).size() == 1; }));
    ASSERT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    EXPECT_TRUE(confirmation->withdrawals.empty());
    server.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_EQ(confirmation->withdrawals.size(), 1u);
}

}  // namespace
