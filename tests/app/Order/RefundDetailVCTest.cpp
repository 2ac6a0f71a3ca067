/*
 * Tests RefundDetailVC by building a refund case from a JSON dictionary and pushing the detail
 * screen through the storyboard segue the list uses. The tests then check the status text, the
 * table layout, the amounts and the refusal footer. They also check that a toolbar tap fetches the
 * order from the test server and then either pushes ApplyforRefundVC or shows the error view.
 * `open` must run before the `cell`, `statusShown` and `tapBar` helpers, because those helpers
 * read the fixture's `screen`. `close` clears the server's request log, so `detailRequests` in
 * each table case counts from zero.
 */
#include "app/Order/RefundDetailVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Network/RequestManager.h"
#include "app/Order/ApplyforRefundVC.h"
#include "app/Order/GoodsHorizontalTableViewCell.h"
#include "app/Order/RefundFeeTableViewCell.h"
#include "app/Order/RefundOrderNoTableViewCell.h"
#include "app/Order/RefundReasonTableViewCell.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::RefundDetailVC;
using vomo::RefundOrderModel;
using Reply = vomo::test::TestServer::Reply;

// Only requests to this path are counted by `detailRequests`; the form opens only after a reply
// from it.
constexpr const char* kRefundOrderDetailPath = "/dezi/order/trade/toDetailOrderV2.ihtml";

/// A refused case of order A1, its fields overridden by `more`.
RefundOrderModel record(const json& more = json::object()) {
    // The base case has auditState "2", so it is a refused case unless a test overrides that
    // field; the toolbar-tap tests depend on this.
    json dict = {
        {"orderNo", "A1"},
        {"aftersaleNo", "AS7"},
        {"outletName", "青禾超市"},
        {"auditState", "2"},
        {"appliDescribe", ""},
        {"problemName", "商品与描述不符"},
        {"problemDescribe", "五花肉偏瘦"},
        {"refundAmount", 12},
        {"couponsFee", 3.5},
        {"deliveryFeeTotal", 6},
        {"discountDeliveryFeeTotal", 1},
        {"aftersaleCommodities", json::array({{{"prodName", "五花肉"}, {"price", 12}, {"quantity", 1}}})}};
    // A null override removes the key so the model sees the field as absent, e.g. {"auditState",
    // nullptr} drops the state; any other value replaces or adds the key.
    for (const auto& [key, value] : more.items()) {
        if (value.is_null()) {
            dict.erase(key);
        } else {
            dict[key] = value;
        }
    }
    // The dictionary goes through the key-value mapping, so a removed key reaches the model as
    // whatever that mapping leaves for a missing field.
    return platform::foundation::objectWithKeyValues<RefundOrderModel>(dict);
}

Reply refundDetailReply(const json& body) {
    // Wraps the JSON body in the text `0(` … `)`, the form in which these tests serve detail
    // replies to the screen.
    return Reply::text("0(" + body.dump() + ")");
}

class RefundDetailVCTest : public vomo::test::MyCentreFixture {
  protected:
    // Cancels any request still pending before the screen and its navigation are released, then
    // hands over to the fixture's own teardown.
    void TearDown() override {
        if (screen && screen->requestManager) {
            screen->requestManager->cancel();
        }
        screen.reset();
        navigation.reset();
        MyCentreFixture::TearDown();
    }

    /// Pushes the detail, made by the list's segue, with `given`.
    void open(const RefundOrderModel& given) {
        // A blank root controller sits under the detail, so after the push `topViewController()`
        // can be compared with `screen` to see whether anything else was pushed.
        navigation = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        show(navigation);
        auto file = platform::ui::Storyboard::storyboardWithName("Fourth");
        // Taking the destination from the list's "pushtorefunddetail" segue also checks the
        // storyboard wiring. A failed ASSERT here returns from `open` only, not from the calling
        // test.
        const auto* segue = file->segueFor("RefundListVC", "pushtorefunddetail");
        ASSERT_NE(segue, nullptr);
        screen = std::dynamic_pointer_cast<RefundDetailVC>(file->makeSegueDestination(*segue));
        ASSERT_NE(screen, nullptr);
        // The model is set before the push so that the screen already has it when its view loads.
        screen->refundOrderModel = given;
        navigation->pushViewController(screen, false);
        // Lets the push and layout finish before any test reads cells or frames.
        loop().runUntilIdle();
    }
    void close() {
        // Removing the root tears down the pushed screen. Clearing the request log lets the next
        // table case start counting from zero.
        window->setRootViewController(nullptr);
        loop().runUntilIdle();
        server.clearRequests();
    }

    // Returns the cell at the given index path cast to `Cell`. A missing or wrongly typed cell
    // records a failure naming section and row, but null is still returned, so callers that
    // dereference it need the cell to exist.
    template <typename Cell>
    std::shared_ptr<Cell> cell(long section, long row = 0) const {
        auto made = std::dynamic_pointer_cast<Cell>(
            screen->mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
        EXPECT_NE(made, nullptr) << section << "," << row;
        return made;
    }
    std::string statusShown() const {
        // Reads the label tagged 10003 in the toolbar container. It yields "?" when there is none,
        // so the comparison fails instead of dereferencing null.
        auto* label = dynamic_cast<platform::ui::Label*>(screen->toolbarCntrView->viewWithTag(10003));
        EXPECT_NE(label, nullptr);
        return label != nullptr ? label->text() : "?";
    }
    // Counts requests to the detail path only, ignoring any other request the fixture's server
    // recorded.
    std::size_t detailRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            count += request.path == kRefundOrderDetailPath ? 1 : 0;
        }
        return count;
    }
    void tapBar() { ASSERT_TRUE(ScreenDriver::tap(screen->toolbarCntrView.get())); }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<RefundDetailVC> screen;
};

// Each row pairs an appliDescribe value with the expected text for each audit state. A readable
// "0" to "3" decides the text by itself, and "3天" reads as 3. Text without a leading digit, such
// as "退款", reads as 0. A null, empty or other value such as "7" falls back to the audit state, and
// audit state 5 then gives empty text.
TEST_F(RefundDetailVCTest, TheStatusTextByAuditStateAndDescription) {
    // Columns: audit states 0, 1, 2 and 5. A missing audit state reads 0.
    struct Row {
        json describe;  // null: absent
        std::vector<const char*> texts;
    };
    const std::vector<Row> table = {
        {nullptr, {"待审核", "审核通过", "继续申请售后", ""}},
        {"", {"待审核", "审核通过", "继续申请售后", ""}},
        {"0", {"待审核", "待审核", "待审核", "待审核"}},
        {"1", {"审核通过", "审核通过", "审核通过", "审核通过"}},
        {"2", {"继续申请售后", "继续申请售后", "继续申请售后", "继续申请售后"}},
        {"3", {"已退款", "已退款", "已退款", "已退款"}},
        {"3天", {"已退款", "已退款", "已退款", "已退款"}},
        {"退款", {"待审核", "待审核", "待审核", "待审核"}},
        {"7", {"待审核", "审核通过", "继续申请售后", ""}},
    };
    // String and numeric states are mixed on purpose: "0" and 1 must map the same way as their
    // other form.
    const std::vector<json> audits = {"0", 1, "2", "5"};
    for (const Row& row : table) {
        for (std::size_t i = 0; i < audits.size(); ++i) {
            SCOPED_TRACE(row.describe.dump() + " / " + audits[i].dump());
            EXPECT_EQ(RefundDetailVC::statusText(
                          record({{"appliDescribe", row.describe}, {"auditState", audits[i]}})),
                      row.texts[i]);
        }
    }
    // An absent audit state gives the same text as state 0.
    EXPECT_EQ(RefundDetailVC::statusText(record({{"auditState", nullptr}})), "待审核");

    // On screen the description "3" overrides audit state 1. The 44-point toolbar must sit flush
    // with the bottom of the view.
    open(record({{"auditState", 1}, {"appliDescribe", "3"}}));
    EXPECT_EQ(statusShown(), "已退款");
    EXPECT_EQ(screen->toolbarCntrView->frame().size.height, 44);
    EXPECT_EQ(screen->toolbarCntrView->frame().origin.y + 44, screen->view()->bounds().size.height);
}

// The default case has three sections: two number rows, then shop, goods and fee rows, then a
// single reason row.
TEST_F(RefundDetailVCTest, TheRowsOfACase) {
    open(record());
    auto& table = *screen->mTableView;
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 3);
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);
    // Expected fixed heights for each index path; the header of section 1 is 15.
    const std::vector<std::pair<IndexPath, double>> heights = {{{0, 0}, 44},  {{0, 1}, 44}, {{1, 0}, 40},
                                                               {{1, 1}, 130}, {{1, 2}, 80}, {{2, 0}, 74}};
    for (const auto& [path, height] : heights) {
        EXPECT_EQ(table.heightForRow(path), height) << path.section << "," << path.row;
    }
    EXPECT_EQ(table.heightForHeader(1), 15);
    EXPECT_EQ(cell<vomo::RefundOrderNoTableViewCell>(0, 0)->orderNoLbl->text(), "订单号: A1");
    EXPECT_EQ(cell<vomo::RefundOrderNoTableViewCell>(0, 1)->orderNoLbl->text(), "退货号: AS7");
    auto shop = cell<vomo::OrderConfirmGoodsItemHeaderCell>(1, 0);
    EXPECT_EQ(shop->merchantNameLbl->text(), "青禾超市");
    EXPECT_TRUE(shop->confirmBtn->isHidden()) << "the shop row has no action here";
    ASSERT_EQ(cell<vomo::GoodsHorizontalTableViewCell>(1, 1)->modelArray().size(), 1u);
    EXPECT_EQ(cell<vomo::GoodsHorizontalTableViewCell>(1, 1)->modelArray()[0].prodName, "五花肉");
    auto reason = cell<vomo::RefundReasonTableViewCell>(2);
    EXPECT_EQ(reason->reasonLbl->text(), "商品与描述不符");
    EXPECT_EQ(reason->remarksLbl->text(), "五花肉偏瘦");
    close();

    // With no commodities field the goods row still exists but holds an empty array.
    open(record({{"aftersaleCommodities", nullptr}}));
    EXPECT_TRUE(cell<vomo::GoodsHorizontalTableViewCell>(1, 1)->modelArray().empty());
}

// Amounts print as ¥ with two decimals. A missing refund or coupon amount prints a bare "¥".
// Delivery is deliveryFeeTotal less discountDeliveryFeeTotal, e.g. 6 − 1 → "¥5.00" and 5 − 5 →
// "¥0.00", and both absent gives "¥0.00".
TEST_F(RefundDetailVCTest, TheAmounts) {
    struct Case {
        json more;
        const char* refund;
        const char* coupon;
        const char* delivery;
    };
    const std::vector<Case> table = {
        {json::object(), "¥12.00", "¥3.50", "¥5.00"},
        {{{"refundAmount", nullptr}, {"couponsFee", nullptr}}, "¥", "¥", "¥5.00"},
        {{{"deliveryFeeTotal", 5}, {"discountDeliveryFeeTotal", 5}}, "¥12.00", "¥3.50", "¥0.00"},
        // Taken in single precision, this fee less its discount would print a cent short.
        {{{"deliveryFeeTotal", 100000.13}, {"discountDeliveryFeeTotal", 0.1}},
         "¥12.00",
         "¥3.50",
         "¥100000.03"},
        {{{"deliveryFeeTotal", nullptr}, {"discountDeliveryFeeTotal", nullptr}}, "¥12.00", "¥3.50", "¥0.00"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.more.dump());
        open(record(c.more));
        auto fee = cell<vomo::RefundFeeTableViewCell>(1, 2);
        ASSERT_NE(fee, nullptr);
        EXPECT_EQ(fee->refundAmountLbl->text(), c.refund);
        EXPECT_EQ(fee->discountLbl->text(), c.coupon);
        EXPECT_EQ(fee->deliveryFeeLbl->text(), c.delivery);
        close();
    }
}

// Each caption is found by its text among the fee cell's content subviews. The check is that the
// caption shares the amount's vertical centre, ends before the amount starts, and that the amount
// fits inside the cell's height.
TEST_F(RefundDetailVCTest, EachAmountStandsAfterItsCaption) {
    open(record(json::object()));
    auto fee = cell<vomo::RefundFeeTableViewCell>(1, 2);
    ASSERT_NE(fee, nullptr);
    const std::pair<const platform::ui::Label*, const char*> lines[] = {
        {fee->refundAmountLbl.get(), "退款金额:"},
        {fee->discountLbl.get(), "优惠:"},
        {fee->deliveryFeeLbl.get(), "配送费:"}};
    for (const auto& [amount, words] : lines) {
        SCOPED_TRACE(words);
        const platform::ui::Label* caption = nullptr;
        for (const auto& view : fee->contentView().subviews()) {
            if (auto* label = dynamic_cast<const platform::ui::Label*>(view.get());
                label && label->text() == words)
                caption = label;
        }
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->frame().midY(), amount->frame().midY());
        // `sizeThatFits({0, 0})` gives the caption's natural width, so the amount must begin at or
        // right of the caption's text end.
        EXPECT_LE(caption->frame().minX() + caption->sizeThatFits({0, 0}).width, amount->frame().minX());
        EXPECT_LE(amount->frame().maxY(), fee->frame().height());
    }
}

// Only audit state 2, as string or number, gets the section-2 footer. Setting appliDescribe "3"
// shows that, unlike the status text, the description does not affect the footer.
TEST_F(RefundDetailVCTest, TheRefusalHintOnlyForAuditStateTwo) {
    const std::vector<std::pair<json, bool>> table = {{"2", true}, {2, true},    {"0", false},
                                                      {1, false},  {"3", false}, {nullptr, false}};
    for (const auto& [audit, hinted] : table) {
        SCOPED_TRACE(audit.dump());
        open(record({{"auditState", audit}, {"appliDescribe", "3"}}));
        auto& table = *screen->mTableView;
        auto footer = screen->viewForFooterInSection(table, 2);
        EXPECT_EQ(footer != nullptr, hinted);
        // Without a hint, section 2 reports `kNoHeight` rather than zero; section 0 never has a
        // footer.
        EXPECT_EQ(table.heightForFooter(2), hinted ? 160 : platform::ui::TableView::kNoHeight);
        EXPECT_EQ(table.heightForFooter(0), platform::ui::TableView::kNoHeight);
        EXPECT_EQ(screen->viewForFooterInSection(table, 1), nullptr);
        if (hinted) {
            ASSERT_EQ(footer->subviews().size(), 1u);
            auto* hint = dynamic_cast<platform::ui::Label*>(footer->subviews()[0].get());
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->text(), "售后申请被门店回绝，建议请与门店联系后再次");
            // The hint is the footer's single subview, placed 20 points from the footer's top.
            EXPECT_EQ(hint->frame().origin.y, 20);
        }
        close();
    }
}

// A reply is ready, yet for non-refused states the tap must send no request and push nothing, even
// with a description of "2".
TEST_F(RefundDetailVCTest, ABarTapIsIgnoredUnlessTheShopRefused) {
    server.reply(kRefundOrderDetailPath, refundDetailReply({{"code", "0"}, {"obj", {{"orderNo", "A1"}}}}));
    for (const json& audit : {json("0"), json(1), json(nullptr)}) {
        SCOPED_TRACE(audit.dump());
        open(record({{"auditState", audit}, {"appliDescribe", "2"}}));
        tapBar();
        loop().runUntilIdle();
        EXPECT_EQ(detailRequests(), 0u);
        EXPECT_EQ(navigation->topViewController(), screen);
        close();
    }
}

// The default refused case posts `{"orderNo":"A1"}` as form data. It then pushes ApplyforRefundVC
// holding the whole reply, its afterSaleReason array and the case's outlet name.
TEST_F(RefundDetailVCTest, ARefusedCaseFetchesTheOrderAgainThenOpensTheForm) {
    const json order = {
        {"code", "0"},
        {"obj",
         {{"orderNo", "A1"},
          {"feeTotal", 12},
          {"afterSaleReason", json::array({{{"reasonCode", "1"}, {"reasonText", "商品质量问题"}}})}}}};
    server.reply(kRefundOrderDetailPath, refundDetailReply(order));
    // Whatever the description says, the refusal decides.
    open(record({{"appliDescribe", "3"}}));
    tapBar();
    // The fetch is asynchronous, so the test polls until something is pushed over the detail.
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() != screen; }));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].form()["data"], R"({"orderNo":"A1"})");
    auto form = std::dynamic_pointer_cast<vomo::ApplyforRefundVC>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->dic, nullptr);
    EXPECT_EQ(*form->dic, order);
    ASSERT_NE(form->afterSaleReasonArr, nullptr);
    EXPECT_EQ(*form->afterSaleReasonArr, order["obj"]["afterSaleReason"]);
    EXPECT_EQ(form->outletName, "青禾超市");
}

// Each failing reply must leave the detail on top, with the expected `errorStatus` and label. For
// status 300, the error button fetches again and a good reply then opens the form. The login case
// (201) skips that retry.
TEST_F(RefundDetailVCTest, AFailedFetchOpensNoFormAndItsButtonFetchesAgain) {
    struct Case {
        const char* what;
        Reply answer;
        long status;
        const char* label;  // nullptr: the transport error's description
    };
    const std::vector<Case> table = {
        {"failure code", refundDetailReply({{"code", "-1"}, {"msg", "系统繁忙"}}), 300, "系统繁忙"},
        {"no obj", refundDetailReply({{"code", "0"}, {"msg", ""}}), 300, "数据加载失败"},
        {"obj without the order", refundDetailReply({{"code", "0"}, {"obj", {{"feeTotal", 1}}}}), 300,
         "数据加载失败"},
        {"login needed", refundDetailReply({{"code", "onlogin"}, {"msg", "请先登录"}}), 201, "请先登录"},
        {"no reply", Reply::text("", 500), 300, nullptr},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        server.reply(kRefundOrderDetailPath, c.answer);
        open(record());
        tapBar();
        // Waits until the request is counted and the error view is visible, then idles so nothing
        // else is pending before checking.
        ASSERT_TRUE(runUntil([&] { return detailRequests() == 1 && screen->errorTipView->isVisible(); }));
        loop().runUntilIdle();
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(screen->errorStatus, c.status);
        if (c.label != nullptr) {
            EXPECT_EQ(screen->errorLbl->text(), c.label);
        }
        if (c.status == 300) {
            // The good reply is registered before the button is tapped, so the second request
            // receives it.
            server.reply(kRefundOrderDetailPath,
                         refundDetailReply({{"code", "0"}, {"obj", {{"orderNo", "A1"}}}}));
            ASSERT_TRUE(screen->errorBtn->tap());
            ASSERT_TRUE(runUntil([&] { return navigation->topViewController() != screen; }));
            EXPECT_EQ(detailRequests(), 2u);
            EXPECT_NE(std::dynamic_pointer_cast<vomo::ApplyforRefundVC>(navigation->topViewController()),
                      nullptr);
        }
        close();
    }
}

}  // namespace
