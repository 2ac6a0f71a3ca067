#include "app/Checkout/CommitOrderState.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/CommitOrderStateCell1.h"
#include "app/Checkout/CommitOrderStateCell2.h"
#include "app/Checkout/SelectPayTypeTableVC.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Order/MyOrdersVC.h"
#include "app/Order/OrderScreens.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "tests/app/Common/CartFixture.h"

namespace {

using nlohmann::json;
using platform::ui::NavigationController;
using platform::ui::ScreenDriver;
using vomo::CommitOrderState;

/// 2016-06-01 12:00:00 in China.
constexpr double kOrderTime = 1464753600;

class CommitOrderStateTest : public vomo::test::CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        vomo::OrderScreens::registerInterfaceFiles();
        // 8 × 3600 = 28800 seconds east of UTC; `TearDown` passes nullopt so later tests get the
        // default zone back.
        platform::foundation::DateFormatter::setDefaultTimeZone(8 * 3600);
    }
    void TearDown() override {
        platform::foundation::DateFormatter::setDefaultTimeZone(std::nullopt);
        CartFixture::TearDown();
    }

    /// The four tabs of the app, the result page pushed over the cart tab's root as the commit does.
    std::shared_ptr<CommitOrderState> show(const json& obj) {
        // Each call builds fresh tabs and stacks, so cases in one loop never share a navigation
        // stack.
        cartTab = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        myTab = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        tabs = std::make_shared<platform::ui::TabBarController>();
        tabs->setViewControllers({std::make_shared<platform::ui::ViewController>(), cartTab,
                                  std::make_shared<platform::ui::ViewController>(), myTab});
        // Index 1 is `cartTab`, where the page is pushed; index 3 is `myTab`, used by the
        // nothing-due test.
        tabs->setSelectedIndex(1);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        auto third = platform::ui::Storyboard::storyboardWithName("Third");
        const auto* segue = third->segueFor("OrderConfirm", "pushtocommitorderstate");
        EXPECT_NE(segue, nullptr);
        auto page = std::dynamic_pointer_cast<CommitOrderState>(third->makeSegueDestination(*segue));
        // Mirrors a commit reply: code, message, the order object under test, and the order time
        // in seconds.
        page->dic = {{"code", "0"}, {"msg", "下单成功"}, {"obj", obj}, {"orderTime", kOrderTime}};
        // A confirmation in between, as the stack is while the commit reply arrives.
        cartTab->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
        cartTab->pushViewController(page, false);
        // Letting the loop go idle and then laying out makes the table's cells available to
        // `cellForRowAtIndexPath`.
        loop().runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
    // Section 1 holds the four detail rows; each row is read as title and description joined by
    // one space.
    std::string row(CommitOrderState& page, long index) {
        auto cell = std::dynamic_pointer_cast<vomo::CommitOrderStateCell2>(
            page.mTableView->cellForRowAtIndexPath({1, index}));
        EXPECT_NE(cell, nullptr);
        return cell ? cell->titleLbl->text() + " " + cell->descLbl->text() : std::string();
    }

    std::shared_ptr<NavigationController> cartTab;
    std::shared_ptr<NavigationController> myTab;
};

TEST_F(CommitOrderStateTest, TheRowsAndTheFooterFollowThePaymentTypeAndTheAmount) {
    struct Case {
        const char* name;
        json obj;
        std::string amount;
        std::string payment;
        std::string button;  // empty: none
    };
    // `feeTotal` may be a string or a number and always shows with two decimals (33.5 → ¥33.50,
    // 123456789.01 stays fixed-point). `paymentType` "4" and 4 both mean online payment. Type 9
    // shows no method and no button. Only online payment gets a button: "去付款" when money is due,
    // "到我的订单中查看" at zero.
    const std::vector<Case> cases = {
        {"online, due",
         {{"orderNo", "VO1"}, {"feeTotal", "33.5"}, {"paymentType", "4"}},
         "¥33.50",
         "在线支付",
         "去付款"},
        {"online, nothing due",
         {{"orderNo", "VO1"}, {"feeTotal", 0}, {"paymentType", 4}},
         "¥0.00",
         "在线支付",
         "到我的订单中查看"},
        {"cash on delivery",
         {{"orderNo", "VO1"}, {"feeTotal", 123456789.01}, {"paymentType", "2"}},
         "¥123456789.01",
         "货到付款",
         ""},
        {"in the shop",
         {{"orderNo", "VO1"}, {"feeTotal", "8"}, {"paymentType", "3"}},
         "¥8.00",
         "到店支付",
         ""},
        {"unknown type", {{"orderNo", "VO1"}, {"feeTotal", "8"}, {"paymentType", "9"}}, "¥8.00", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = show(c.obj);
        auto& table = *page->mTableView;
        ASSERT_EQ(table.numberOfSections(), 2);
        EXPECT_EQ(table.numberOfRowsInSection(1), 4);
        // Section 0 is the single 100-point header row; the detail rows are 44 points each.
        EXPECT_DOUBLE_EQ(table.heightForRow({0, 0}), 100);
        EXPECT_DOUBLE_EQ(table.heightForRow({1, 0}), 44);
        EXPECT_EQ(row(*page, 0), "订单号: VO1");
        EXPECT_EQ(row(*page, 1), "生成时间: 2016-06-01 12:00:00");
        EXPECT_EQ(row(*page, 2), "订单金额: " + c.amount);
        EXPECT_EQ(row(*page, 3), "支付方式: " + c.payment);
        // The footer keeps its 70 points even in cases with no footer view.
        EXPECT_DOUBLE_EQ(table.heightForFooter(1), 70);
        if (c.button.empty()) {
            EXPECT_EQ(table.footerView(1), nullptr);
        } else {
            ASSERT_NE(table.footerView(1), nullptr);
            ASSERT_NE(page->payButton, nullptr);
            EXPECT_EQ(page->payButton->currentTitle(), c.button);
        }
    }
}

TEST_F(CommitOrderStateTest, TheRemarkShowsOnlyWhenThereIsOne) {
    struct Case {
        json remark;
        bool shown;
    };
    // Three inputs: a remark with text is shown, an empty string is hidden, and a missing key
    // (null here, so `payRemark` is not set) is hidden.
    const std::vector<Case> cases = {{"请在11:00前完成支付", true}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remark.dump());
        json obj = {{"paymentType", "2"}};
        if (!c.remark.is_null()) {
            obj["payRemark"] = c.remark;
        }
        auto page = show(obj);
        auto cell = std::dynamic_pointer_cast<vomo::CommitOrderStateCell1>(
            page->mTableView->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(!cell->alertSeckillLbl->isHidden(), c.shown);
        EXPECT_EQ(cell->alertSeckillLbl->text(), c.shown ? c.remark.get<std::string>() : "");
        // Nothing missing shows as "(null)".
        EXPECT_EQ(row(*page, 0), "订单号: ");
        // With no `feeTotal`, only the "¥" sign remains in the amount row.
        EXPECT_EQ(row(*page, 2), "订单金额: ¥");
    }
}

TEST_F(CommitOrderStateTest, PayingOpensThePaymentPageWithTheAmountDue) {
    // 33.5 due by online payment, so the button is "去付款".
    auto page = show({{"orderNo", "VO202605200001"}, {"feeTotal", "33.5"}, {"paymentType", "4"}});
    ASSERT_TRUE(ScreenDriver::tap(page->payButton.get()));
    loop().runUntilIdle();
    auto payment = std::dynamic_pointer_cast<vomo::SelectPayTypeTableVC>(cartTab->topViewController());
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(payment->orderNo, "VO202605200001");
    // The price handed on carries two decimals and no currency sign.
    EXPECT_EQ(payment->price, "33.50");
}

TEST_F(CommitOrderStateTest, NothingDueOpensTheOrderListOnTheLastTab) {
    // The string "0.00" counts as nothing due, just like the number 0.
    auto page = show({{"orderNo", "VO1"}, {"feeTotal", "0.00"}, {"paymentType", "4"}});
    const auto root = cartTab->viewControllers().front();
    ASSERT_TRUE(ScreenDriver::tap(page->payButton.get()));
    ASSERT_TRUE(settle());
    // The tap switches to the last tab and pushes the order list over its root. The cart tab is
    // popped back to its original root, removing both the confirmation and this page.
    EXPECT_EQ(tabs->selectedIndex(), 3);
    ASSERT_EQ(myTab->viewControllers().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::MyOrdersVC>(myTab->topViewController()), nullptr);
    ASSERT_EQ(cartTab->viewControllers().size(), 1u);
    EXPECT_EQ(cartTab->viewControllers().front(), root);
}

}  // namespace
