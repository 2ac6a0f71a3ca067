#include "app/Order/ApplyforRefundVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/UIPlaceHolderTextView.h"
#include "app/Order/GoodsHorizontalTableViewCell.h"
#include "app/Order/MyPickerView1.h"
#include "app/Order/RefundFeeTableViewCell2.h"
#include "app/Order/RefundOrderNoTableViewCell.h"
#include "app/Order/RefundReasonTableViewCell2.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using nlohmann::json;
using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::ApplyforRefundVC;
using Reply = vomo::test::TestServer::Reply;

// Path the form posts its application to; `applications()` matches recorded requests against it
// exactly.
constexpr const char* kApplyPath = "/dezi/order/refundprod/applyForRejected.ihtml";

// Two goods lines of three pieces each. The same array must come back unchanged as
// `aftersaleCommodities` in the application body, so changing it changes both what is shown and
// what is expected.
json orderItems() {
    return json::array({{{"prodNo", "P1"}, {"prodName", "椰子汁"}, {"price", 12.5}, {"quantity", 3}},
                        {{"prodNo", "P2"}, {"prodName", "芒果"}, {"price", 3}, {"quantity", 3}}});
}

/// An order-detail reply for SO1: two goods lines of three pieces each.
json detailReply() {
    // Code "0" is what the form takes as a loaded order; `feeTotal` 30.5 is what the fee cell
    // shows as "¥30.50".
    return {{"code", "0"},
            {"msg", ""},
            {"obj", {{"orderNo", "SO1"}, {"feeTotal", 30.5}, {"orderItems", orderItems()}}}};
}

// Four reasons: one with an empty code, and one repeating an earlier text. `reasonsCodeDic` is
// keyed by text, so "商品质量问题" maps to "5", not "1". The empty code leads to an application with no
// `problemType`.
json ownReasons() {
    return json::array({{{"reasonCode", "1"}, {"reasonText", "商品质量问题"}},
                        {{"reasonCode", ""}, {"reasonText", "其他"}},
                        {{"reasonCode", "2"}, {"reasonText", "不想要了"}},
                        // The same text again: its later code is the one sent.
                        {{"reasonCode", "5"}, {"reasonText", "商品质量问题"}}});
}

// Wraps a body as "0(...)", matching the callback "0" the form sends with each application.
Reply jsonpReply(const json& body) {
    return Reply::text("0(" + body.dump() + ")");
}

/// A screen between the list and the form, where the stack's second screen is not the form's presenter.
class DetailStandIn : public platform::ui::ViewController {};

// Each test gets a fresh server from the base fixture and counts list reloads through the
// notification observer.
class ApplyforRefundVCTest : public vomo::test::MyCentreFixture {
  protected:
    void SetUp() override {
        MyCentreFixture::SetUp();
        // The shared keyboard outlives a test, so it is reset to keep a keyboard from an earlier
        // test from shifting the table or starting an edit.
        platform::ui::Keyboard::shared().reset();
        // The token is kept for the fixture's lifetime; the handler only counts, and tests compare
        // the count before and after the result alert is dismissed.
        refreshes = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "RefreshMyOrderList", nullptr,
            [this](const platform::foundation::Notification&) { ++refreshCount; });
    }
    void TearDown() override {
        // The form and stack are dropped before the base teardown, and the keyboard is reset again
        // for the next test.
        form.reset();
        navigation.reset();
        platform::ui::Keyboard::shared().reset();
        MyCentreFixture::TearDown();
    }

    /// Pushes the form, made by the segue the detail performs, over a root, a list and a detail.
    void open(std::shared_ptr<json> reply, std::shared_ptr<json> reasons,
              std::optional<std::string> outletName = std::string("青禾便利店")) {
        navigation = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        show(navigation);
        list = std::make_shared<platform::ui::ViewController>();
        navigation->pushViewController(list, false);
        navigation->pushViewController(std::make_shared<DetailStandIn>(), false);
        auto file = platform::ui::Storyboard::storyboardWithName("Fourth");
        // `ASSERT` inside a void helper only returns from `open`; the caller's later steps still
        // run on whatever `form` holds.
        const auto* segue = file->segueFor("OrderDetail", "pushtoapplyrefund");
        ASSERT_NE(segue, nullptr);
        form = std::dynamic_pointer_cast<ApplyforRefundVC>(file->makeSegueDestination(*segue));
        ASSERT_NE(form, nullptr);
        // Inputs are moved in before the push and the idle run that follows, so the table and
        // picker are built from them. Calling `open` again replaces the whole stack.
        form->dic = std::move(reply);
        form->afterSaleReasonArr = std::move(reasons);
        form->outletName = std::move(outletName);
        navigation->pushViewController(form, false);
        // Lets the push, layout and any posted work finish before a test looks at the table.
        loop().runUntilIdle();
    }
    // Defaults to the order's own reasons; pass `nullptr` or an empty array to get the built-in
    // list.
    void openOrder(std::shared_ptr<json> reasons = std::make_shared<json>(ownReasons())) {
        open(std::make_shared<json>(detailReply()), std::move(reasons));
    }

    // Asks the table itself for the cell and casts it to the expected type; a miss is reported
    // with its section and row.
    template <typename Cell>
    std::shared_ptr<Cell> cell(long section, long row = 0) const {
        auto made =
            std::dynamic_pointer_cast<Cell>(form->mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
        EXPECT_NE(made, nullptr) << section << "," << row;
        return made;
    }
    // The reason row is section 2, row 0: the drop-down button and the remark text view.
    std::shared_ptr<vomo::RefundReasonTableViewCell2> reasonCell() const {
        return cell<vomo::RefundReasonTableViewCell2>(2);
    }
    /// Opens the picker from the drop-down, turns it to `reason` (none: leaves the wheel) and confirms.
    void chooseReason(const std::optional<std::string>& reason) {
        // The tests expect `bottomCons` to read 0 while the picker is open and 246 once it is
        // closed again.
        ASSERT_TRUE(ScreenDriver::tap(reasonCell()->dropDownBtn.get()));
        ASSERT_EQ(form->bottomCons.constant, 0);
        if (reason) {
            // Spins by row text. With no reason the wheel stays at row 0, so confirming takes the
            // first reason.
            ASSERT_TRUE(ScreenDriver::spinPickerToRow(*reason));
        }
        ASSERT_TRUE(form->mPickerView->confirmBtn->tap());
        loop().runUntilIdle();
    }
    void submit() {
        // The submit button is the first subview of section 2's footer, fetched through the
        // table's delegate as the table would fetch it.
        auto footer = form->mTableView->delegate()->viewForFooterInSection(*form->mTableView, 2);
        ASSERT_NE(footer, nullptr);
        auto button = std::dynamic_pointer_cast<platform::ui::Button>(footer->subviews().front());
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->currentTitle(), "提交");
        ASSERT_TRUE(button->tap());
    }
    bool settle() {
        // Returns whether no request was left in flight; the idle run afterwards lets the reply's
        // alert appear.
        const bool done = runUntil([] { return platform::net::HttpClient::requestsInFlight() == 0; });
        loop().runUntilIdle();
        return done;
    }
    std::vector<vomo::test::TestServer::Request> applications() const {
        std::vector<vomo::test::TestServer::Request> found;
        // The server log builds up over a test, so loops compare counts rather than expecting
        // exactly one.
        for (const auto& request : server.requests()) {
            if (request.path == kApplyPath) {
                found.push_back(request);
            }
        }
        return found;
    }
    std::shared_ptr<AlertView> lastAlert() const {
        // Alerts pile up in show order; the last one is the newest, and an empty list gives null.
        const auto& alerts = AlertView::shownAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }

    std::shared_ptr<vomo::BWCustomNavigationController> navigation;
    std::shared_ptr<platform::ui::ViewController> list;
    std::shared_ptr<ApplyforRefundVC> form;
    platform::foundation::NotificationCenter::Token refreshes;
    // Bumped only by the observer added in `SetUp`.
    int refreshCount = 0;
};

TEST_F(ApplyforRefundVCTest, ShowsTheOrderItsGoodsAndTheReasonRow) {
    openOrder();
    auto& table = *form->mTableView;
    ASSERT_EQ(table.numberOfSections(), 3);
    // Row heights per section: order number; shop header, goods strip and fee row; reason row.
    const std::vector<std::vector<double>> heights = {{44}, {40, 130, 44}, {189}};
    for (long section = 0; section < 3; ++section) {
        const auto& rows = heights[static_cast<std::size_t>(section)];
        ASSERT_EQ(table.numberOfRowsInSection(section), static_cast<long>(rows.size()));
        for (long row = 0; row < static_cast<long>(rows.size()); ++row) {
            EXPECT_EQ(table.heightForRow(IndexPath{section, row}), rows[static_cast<std::size_t>(row)]);
        }
        // Every section gets a 15-point header.
        EXPECT_EQ(table.heightForHeader(section), 15);
    }
    EXPECT_EQ(table.heightForFooter(2), 70);
    // Only section 2 has a real footer, the 70-point one holding the submit button; the others are
    // near zero.
    EXPECT_LT(table.heightForFooter(0), 0.001);

    EXPECT_EQ(cell<vomo::RefundOrderNoTableViewCell>(0)->orderNoLbl->text(), "订单编号: SO1");
    auto shop = cell<vomo::OrderConfirmGoodsItemHeaderCell>(1, 0);
    EXPECT_EQ(shop->merchantNameLbl->text(), "青禾便利店");
    // On this form the shop header's confirm button is hidden.
    EXPECT_FALSE(shop->confirmBtn->isVisible());
    EXPECT_EQ(cell<vomo::GoodsHorizontalTableViewCell>(1, 1)->modelArray().size(), 2u);
    auto fee = cell<vomo::RefundFeeTableViewCell2>(1, 2);
    // SO1 has two lines of three pieces, so the count is 2, not 6.
    EXPECT_EQ(fee->goodsNumLbl->text(), "共2件商品") << "goods lines, not pieces";
    EXPECT_EQ(fee->amountTitleLbl->text(), "订单金额:");
    // 30.5 is shown with two decimals.
    EXPECT_EQ(fee->amountLbl->text(), "¥30.50");
    auto reason = reasonCell();
    EXPECT_EQ(reason->dropDownBtn->currentTitle(), "退款/退货原因");
    EXPECT_EQ(reason->mTextView->placeholder(), "备注");

    // Hidden, the picker keeps its top 14 points inside the screen and its wheel below it.
    const auto bounds = form->view()->bounds();
    // The picker is 260 high with 14 points on screen, so 260 − 14 = 246 lies below, the same
    // value `bottomCons` holds when the picker is closed.
    EXPECT_EQ(form->mPickerView->frame().origin.y, bounds.size.height - 14);
    EXPECT_EQ(form->mPickerView->frame().size.height, 260);
    EXPECT_FALSE(ScreenDriver::spinPickerToRow("不想要了")) << "a picker below the screen takes no spin";
}

// Without `feeTotal` the amount label is empty rather than "¥0.00"; a null reasons pointer is also
// accepted here.
TEST_F(ApplyforRefundVCTest, AnOrderWithoutFeeTotalShowsNoAmount) {
    auto reply = std::make_shared<json>(detailReply());
    (*reply)["obj"].erase("feeTotal");
    open(reply, nullptr);
    EXPECT_EQ(cell<vomo::RefundFeeTableViewCell2>(1, 2)->amountLbl->text(), "");
}

TEST_F(ApplyforRefundVCTest, OffersTheOrdersOwnReasonsElseTheBuiltInOnes) {
    openOrder();
    // The duplicate text is kept as its own row, so the picker has four rows while the code map
    // has three keys.
    EXPECT_EQ(form->reasonsArray,
              (std::vector<std::string>{"商品质量问题", "其他", "不想要了", "商品质量问题"}));
    ASSERT_TRUE(form->reasonsCodeDic.has_value());
    EXPECT_EQ(form->reasonsCodeDic->at("商品质量问题"), "5");
    EXPECT_EQ(form->mPickerView->pickerView->numberOfRowsInComponent(0), 4);

    // A null pointer and an empty array both fall back to the seven built-in reasons, and leave no
    // code map.
    for (auto reasons : {std::shared_ptr<json>(), std::make_shared<json>(json::array())}) {
        open(std::make_shared<json>(detailReply()), reasons);
        EXPECT_EQ(form->reasonsArray, ApplyforRefundVC::builtInReasons());
        EXPECT_EQ(form->reasonsArray.size(), 7u);
        EXPECT_EQ(form->reasonsArray.front(), "质量问题");
        EXPECT_FALSE(form->reasonsCodeDic.has_value());
    }
}

TEST_F(ApplyforRefundVCTest, ThePickerConfirmsTheFirstReasonUnspunTheSpunOneAndCancelKeepsTheChoice) {
    openOrder();
    // Unspun, the confirm takes row 0, "商品质量问题".
    chooseReason(std::nullopt);
    EXPECT_EQ(form->selectedReason, "商品质量问题");
    // Confirming closes the picker and moves it back to 246.
    EXPECT_EQ(form->bottomCons.constant, 246);
    EXPECT_EQ(reasonCell()->dropDownBtn->currentTitle(), "商品质量问题");

    // A second choice replaces the first in both `selectedReason` and the button title.
    chooseReason(std::string("不想要了"));
    EXPECT_EQ(form->selectedReason, "不想要了");
    EXPECT_EQ(reasonCell()->dropDownBtn->currentTitle(), "不想要了");

    // Spun and cancelled: the earlier choice stays.
    ASSERT_TRUE(ScreenDriver::tap(reasonCell()->dropDownBtn.get()));
    ASSERT_TRUE(ScreenDriver::spinPickerToRow("其他"));
    ASSERT_TRUE(form->mPickerView->cancelBtn->tap());
    loop().runUntilIdle();
    EXPECT_EQ(form->selectedReason, "不想要了");
    EXPECT_EQ(form->bottomCons.constant, 246);

    // The drop-down closes the picker it opened.
    ASSERT_TRUE(ScreenDriver::tap(reasonCell()->dropDownBtn.get()));
    EXPECT_EQ(form->bottomCons.constant, 0);
    ASSERT_TRUE(ScreenDriver::tap(reasonCell()->dropDownBtn.get()));
    EXPECT_EQ(form->bottomCons.constant, 246);
}

// Cancel on a fresh form leaves `selectedReason` unset and the drop-down showing its prompt title.
TEST_F(ApplyforRefundVCTest, CancelWithNothingChosenLeavesNoReason) {
    openOrder();
    ASSERT_TRUE(ScreenDriver::tap(reasonCell()->dropDownBtn.get()));
    ASSERT_TRUE(form->mPickerView->cancelBtn->tap());
    EXPECT_FALSE(form->selectedReason.has_value());
    EXPECT_EQ(reasonCell()->dropDownBtn->currentTitle(), "退款/退货原因");
}

TEST_F(ApplyforRefundVCTest, TheApplicationCarriesTheOrderTheReasonCodeAndTheRemark) {
    struct Case {
        const char* name;
        std::shared_ptr<json> reasons;
        std::optional<std::string> reason;  // spun to; none confirms the first
        std::optional<std::string> problemType;
    };
    // Traces: "不想要了" sends "2". Unspun, the first text sends "5", the later duplicate's code. "其他"
    // has an empty code, so no `problemType`. A built-in reason has no code map, so none either.
    const std::vector<Case> cases = {
        {"own reason with a code", std::make_shared<json>(ownReasons()), std::string("不想要了"), "2"},
        {"duplicate text", std::make_shared<json>(ownReasons()), std::nullopt, "5"},
        {"empty code", std::make_shared<json>(ownReasons()), std::string("其他"), std::nullopt},
        {"built-in list", nullptr, std::string("卖家缺货"), std::nullopt},
    };
    // Quotes, a backslash and a line break are the remark's own, not the body's.
    const std::string remark = "坏了 \"整箱\" \\ 退\n谢谢";
    for (const auto& c : cases) {
        // The server answers code "1" here; each iteration reopens the form, and the reply's alert
        // is dismissed at the end of the loop.
        server.reply(kApplyPath, jsonpReply({{"code", "1"}, {"msg", "已申请"}}));
        openOrder(c.reasons);
        chooseReason(c.reason);
        reasonCell()->mTextView->setText(remark);
        // The server log keeps earlier iterations' requests, so exactly one more is expected.
        const auto before = applications().size();
        submit();
        ASSERT_TRUE(settle());
        const auto sent = applications();
        ASSERT_EQ(sent.size(), before + 1) << c.name;
        const auto form_ = sent.back().form();
        // The form asks for the callback "0" that `jsonpReply` wraps replies in.
        EXPECT_EQ(form_.at("callback"), "0") << c.name;
        const std::string& data = form_.at("data");
        // `data` must be compact JSON: the remark's own line break is escaped, so a raw newline
        // would mean indented output.
        EXPECT_EQ(data.find('\n'), std::string::npos) << "compact: " << data;
        // Parsing without exceptions yields a discarded value on bad JSON, which fails the
        // comparison below instead of aborting the loop.
        const json body = json::parse(data, nullptr, false);
        // `refundType` is "2" in every case, and the goods go back exactly as the detail gave
        // them.
        json expected = {{"orderNo", "SO1"},
                         {"refundType", "2"},
                         {"problemDescribe", remark},
                         {"aftersaleCommodities", orderItems()}};
        if (c.problemType) {
            expected["problemType"] = *c.problemType;
        }
        EXPECT_EQ(body, expected) << c.name;
        ASSERT_TRUE(lastAlert()->tapButtonWithTitle("确定"));
        loop().runUntilIdle();
    }
}

// With no reason chosen, submit only prompts; no request is made.
TEST_F(ApplyforRefundVCTest, NothingIsSentWithoutAReasonOrWithoutTheOrder) {
    openOrder();
    submit();
    auto alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "请选择退款/退货原因");
    ASSERT_TRUE(alert->tapButtonWithTitle("确定"));

    // A failed fetch hands over a reply without "obj": the form cannot name the order.
    for (const json& reply : {json{{"code", "-1"}, {"msg", "订单不存在"}},
                              json{{"code", "0"}, {"obj", {{"orderItems", orderItems()}}}}}) {
        open(std::make_shared<json>(reply), nullptr);
        // The label keeps its prefix with nothing after it.
        EXPECT_EQ(cell<vomo::RefundOrderNoTableViewCell>(0)->orderNoLbl->text(), "订单编号: ");
        chooseReason(std::nullopt);
        submit();
        ASSERT_TRUE(settle());
        alert = lastAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "数据加载失败");
        // Tag 0 sets this alert apart from result alerts, which the tests expect to carry
        // `kResultAlertTag` or 9999.
        EXPECT_EQ(alert->tag(), 0);
        ASSERT_TRUE(alert->tapButtonWithTitle("确定"));
    }
    // Holds across the missing reason and both order-less replies.
    EXPECT_TRUE(applications().empty());
}

TEST_F(ApplyforRefundVCTest, SubmittingWhileEditingSendsOnceTheKeyboardHasGone) {
    server.reply(kApplyPath, jsonpReply({{"code", "1"}, {"msg", "已申请"}}));
    openOrder();
    chooseReason(std::string("不想要了"));
    const double restingY = form->mTableView->frame().origin.y;
    ASSERT_TRUE(ScreenDriver::typeInto(reasonCell()->mTextView.get(), "坏了"));
    EXPECT_TRUE(form->textViewEditing);
    // While the text view is edited, the table sits 272 points higher than at rest.
    EXPECT_EQ(form->mTableView->frame().origin.y, restingY - 272);
    ASSERT_TRUE(platform::ui::Keyboard::shared().isVisible());

    submit();
    // Submitting during an edit only sets `wantToApply`; the request waits until the keyboard has
    // gone.
    EXPECT_TRUE(form->wantToApply);
    EXPECT_TRUE(applications().empty()) << "nothing goes while the keyboard is still up";
    EXPECT_TRUE(form->textViewEditing);
    // `settle` lets the keyboard hide, and the deferred application goes out.
    ASSERT_TRUE(settle());
    ASSERT_EQ(applications().size(), 1u);
    // The flag is cleared once the application is sent, so the hide notification below sends
    // nothing.
    EXPECT_FALSE(form->wantToApply);
    // The remark typed before submitting is the one sent.
    EXPECT_EQ(json::parse(applications()[0].form().at("data"))["problemDescribe"], "坏了");

    // A later keyboard hide is no submission.
    platform::foundation::NotificationCenter::defaultCenter().post(
        platform::ui::Keyboard::DidHideNotification);
    ASSERT_TRUE(settle());
    EXPECT_EQ(applications().size(), 1u);
}

TEST_F(ApplyforRefundVCTest, EditingEndsOnATapOrAScrollAndOnlyThenTheTapIsTaken) {
    openOrder();
    const double restingY = form->mTableView->frame().origin.y;
    // The form's tap gesture takes no touch unless the text view is being edited.
    EXPECT_FALSE(form->shouldReceiveTouch(*form->tapGesture, *form->view()));
    ASSERT_TRUE(ScreenDriver::typeInto(reasonCell()->mTextView.get(), "坏"));
    EXPECT_TRUE(form->shouldReceiveTouch(*form->tapGesture, *form->view()));
    // The tap ends the edit and brings the table back to its resting position.
    ASSERT_TRUE(form->tapGesture->simulateTap());
    EXPECT_FALSE(form->textViewEditing);
    EXPECT_FALSE(reasonCell()->mTextView->isEditing());
    EXPECT_EQ(form->mTableView->frame().origin.y, restingY);

    ASSERT_TRUE(ScreenDriver::typeInto(reasonCell()->mTextView.get(), "了"));
    // Scrolling the table also ends an edit; the text typed across both edits is kept.
    form->mTableView->setContentOffset(platform::ui::Point{0, 20});
    EXPECT_FALSE(form->textViewEditing);
    EXPECT_FALSE(reasonCell()->mTextView->isEditing());
    EXPECT_EQ(form->mTableView->frame().origin.y, restingY);
    EXPECT_EQ(reasonCell()->mTextView->text(), "坏了");
}

TEST_F(ApplyforRefundVCTest, SuccessReturnsToTheSecondScreenAndReloadsTheList) {
    // Code "0" counts as success; its `msg` becomes the alert message.
    server.reply(kApplyPath, jsonpReply({{"code", "0"}, {"msg", "申请已提交，商家将尽快审核"}}));
    openOrder();
    chooseReason(std::string("不想要了"));
    submit();
    ASSERT_TRUE(settle());
    auto alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "申请已提交，商家将尽快审核");
    EXPECT_EQ(alert->tag(), ApplyforRefundVC::kResultAlertTag);
    // The list is not reloaded until the result alert is dismissed.
    EXPECT_EQ(refreshCount, 0);
    ASSERT_TRUE(alert->tapButtonWithTitle("确定"));
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(refreshCount, 1);
}

TEST_F(ApplyforRefundVCTest, ARefusalOrAnErrorKeepsTheFormAsItWas) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<std::string> message;  // none: an error's description
        long tag;
    };
    // Code "1" as a string and -1 as a number both show the reply's `msg` with tag 9999. A closed
    // connection shows a non-empty error description with tag 0.
    const std::vector<Case> cases = {
        {"refused", jsonpReply({{"code", "1"}, {"msg", "售后申请正在处理中"}}),
         std::string("售后申请正在处理中"), 9999},
        {"code -1", jsonpReply({{"code", -1}, {"msg", "系统繁忙"}}), std::string("系统繁忙"), 9999},
        {"transport", Reply::closed(), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        server.reply(kApplyPath, c.reply);
        openOrder();
        chooseReason(std::string("不想要了"));
        reasonCell()->mTextView->setText("坏了");
        submit();
        ASSERT_TRUE(settle());
        auto alert = lastAlert();
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->title(), "温馨提示") << c.name;
        if (c.message) {
            EXPECT_EQ(alert->message(), *c.message) << c.name;
        } else {
            // The message may be absent, and absence counts as empty.
            EXPECT_FALSE(alert->message().value_or("").empty()) << c.name;
        }
        EXPECT_EQ(alert->tag(), c.tag) << c.name;
        ASSERT_TRUE(alert->tapButtonWithTitle("确定"));
        loop().runUntilIdle();
        // After dismissal the form stays on top, with its reason and remark as they were.
        EXPECT_EQ(navigation->topViewController(), form) << c.name;
        EXPECT_EQ(form->selectedReason, "不想要了") << c.name;
        EXPECT_EQ(reasonCell()->mTextView->text(), "坏了") << c.name;
    }
    // No case reloads the list.
    EXPECT_EQ(refreshCount, 0);
}

}  // namespace
