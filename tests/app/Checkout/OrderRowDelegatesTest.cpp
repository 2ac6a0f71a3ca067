/*
 * Checks three checkout rows as screens get them, dequeued by class name from a table that
 * registered each row's prototype. One Recorder stands in for all three delegate interfaces and
 * logs each callback with its sender, so one loop can drive every row through the same Row table
 * of lambdas. The first test taps each row's button with no delegate, then with a delegate already
 * released, then with a live one, and expects only the live one to be called. The second test
 * checks the tags, placeholders, layout offset and button border that a woken row carries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Checkout/CartDeliveryAddressCell2.h"
#include "app/Checkout/CartDeliveryAddressCell2Delegate.h"
#include "app/Checkout/SelectCouponCell.h"
#include "app/Checkout/SelectCouponCellDelegate.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace {

using platform::ui::Button;
using platform::ui::TableView;

/// One delegate for all three rows, recording which operation ran with which button.
struct Recorder : vomo::CartDeliveryAddressCell2Delegate,
                  vomo::SelectCouponCellDelegate,
                  vomo::OrderConfirmGoodsItemHeaderCellDelegate {
    // Each entry pairs the operation's label with the button passed in, so a test can check both
    // which callback ran and that the sender is the row's own button.
    std::vector<std::pair<std::string, const Button*>> calls;
    void cartDeliveryAddressCell2BtnClick(Button& sender) override { calls.emplace_back("address", &sender); }
    void selectCouponCellBtnClick(Button& sender) override { calls.emplace_back("coupon", &sender); }
    void orderConfirmGoodsItemHeaderCellBtnClick(Button& sender) override {
        calls.emplace_back("header", &sender);
    }
};

/// A row as the screens get it: dequeued from a table that registered its prototype (so it is awake).
struct Row {
    // Also the reuse identifier and the expected className(), since each prototype is registered
    // under its class name.
    const char* name;
    // Registers just this row's prototype, so each loop pass can start from an empty table.
    std::function<void(TableView&)> registerIn;
    // Reaches the row's tappable button through its concrete type; the pointer stays owned by the
    // cell.
    std::function<Button*(platform::ui::TableViewCell&)> button;
    // Takes the delegate as a shared_ptr, so the test can release its own reference right after
    // and see whether the row still reaches it.
    std::function<void(platform::ui::TableViewCell&, const std::shared_ptr<Recorder>&)> setDelegate;
};

// Throws std::bad_cast if the dequeued cell is not of the expected class, which fails the test
// rather than reading the wrong members.
template <class Cell>
Cell& as(platform::ui::TableViewCell& cell) {
    return dynamic_cast<Cell&>(cell);
}

const std::vector<Row>& rows() {
    using vomo::CartDeliveryAddressCell2;
    using vomo::OrderConfirmGoodsItemHeaderCell;
    using vomo::SelectCouponCell;
    // Built once on first call and shared by later calls; the order matches the expected labels in
    // the first test.
    static const std::vector<Row> all = {
        {"CartDeliveryAddressCell2", [](TableView& t) { CartDeliveryAddressCell2::registerPrototype(t); },
         [](auto& c) { return as<CartDeliveryAddressCell2>(c).saveDefaultAddrBtn.get(); },
         [](auto& c, const auto& d) { as<CartDeliveryAddressCell2>(c).delegate = d; }},
        {"SelectCouponCell", [](TableView& t) { SelectCouponCell::registerPrototype(t); },
         [](auto& c) { return as<SelectCouponCell>(c).useCouponBtn.get(); },
         [](auto& c, const auto& d) { as<SelectCouponCell>(c).delegate = d; }},
        {"OrderConfirmGoodsItemHeaderCell",
         [](TableView& t) { OrderConfirmGoodsItemHeaderCell::registerPrototype(t); },
         [](auto& c) { return as<OrderConfirmGoodsItemHeaderCell>(c).confirmBtn.get(); },
         [](auto& c, const auto& d) { as<OrderConfirmGoodsItemHeaderCell>(c).delegate = d; }},
    };
    return all;
}

TEST(OrderRowDelegatesTest, TapsReachOnlyADelegateThatIsSetAndStillThere) {
    const char* expected[] = {"address", "coupon", "header"};
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        SCOPED_TRACE(row.name);
        // A fresh table per row keeps one row's registration from satisfying another's dequeue.
        auto table = TableView::create();
        row.registerIn(*table);
        auto cell = table->dequeueReusableCellWithIdentifier(row.name);
        ASSERT_NE(cell, nullptr) << "registered under its class name";
        EXPECT_EQ(cell->className(), row.name);
        Button* button = row.button(*cell);

        button->tap();  // no delegate: nothing happens

        // The Recorder's only owner is dropped right after it is set, so the next tap must not
        // call into it.
        auto gone = std::make_shared<Recorder>();
        row.setDelegate(*cell, gone);
        gone.reset();
        button->tap();  // the screen has gone: nothing happens

        auto screen = std::make_shared<Recorder>();
        row.setDelegate(*cell, screen);
        button->tap();
        button->tap();
        // Two taps must give exactly two calls, so a handler hooked up more than once would show
        // up here.
        ASSERT_EQ(screen->calls.size(), 2u) << "one call per tap, however often the row woke";
        EXPECT_EQ(screen->calls[0].first, expected[i]);
        EXPECT_EQ(screen->calls[0].second, button);
    }
}

// All three prototypes share one table, so each dequeue must pick its row by identifier.
TEST(OrderRowDelegatesTest, WokenRowsCarryTheirTagsAndLooks) {
    auto table = TableView::create();
    vomo::CartDeliveryAddressCell2::registerPrototype(*table);
    vomo::SelectCouponCell::registerPrototype(*table);
    vomo::OrderConfirmGoodsItemHeaderCell::registerPrototype(*table);

    auto address = std::dynamic_pointer_cast<vomo::CartDeliveryAddressCell2>(
        table->dequeueReusableCellWithIdentifier("CartDeliveryAddressCell2"));
    EXPECT_EQ(address->checkImgV->tag, 9999);
    EXPECT_EQ(address->detailAddrTF->tag, 1000);
    EXPECT_EQ(address->nameTF->tag, 1001);
    EXPECT_EQ(address->phoneTF->tag, 1002);
    for (const auto& field : {address->detailAddrTF, address->nameTF, address->phoneTF}) {
        EXPECT_FALSE(field->placeholder.empty()) << "the driver finds a field by its placeholder";
    }
    // The name lines follow the offset the screen gives: up when the address lines are hidden.
    address->keyConstraint.constant = 11;
    address->setNeedsLayout();
    address->layoutIfNeeded();
    const double shown = address->nameTF->frame().origin.y;
    address->keyConstraint.constant = -20;
    address->setNeedsLayout();
    address->layoutIfNeeded();
    EXPECT_EQ(address->nameTF->frame().origin.y, shown - 31);

    auto coupon = std::dynamic_pointer_cast<vomo::SelectCouponCell>(
        table->dequeueReusableCellWithIdentifier("SelectCouponCell"));
    EXPECT_EQ(coupon->checkimgV->tag, 9999);
    EXPECT_TRUE(coupon->useCouponV->isHidden());

    auto header = std::dynamic_pointer_cast<vomo::OrderConfirmGoodsItemHeaderCell>(
        table->dequeueReusableCellWithIdentifier("OrderConfirmGoodsItemHeaderCell"));
    // A 0.5-wide red border with radius 4.
    EXPECT_EQ(header->confirmBtn->layer().borderWidth, 0.5);
    EXPECT_EQ(header->confirmBtn->layer().borderColor, platform::ui::Color::redColor());
    EXPECT_EQ(header->confirmBtn->layer().cornerRadius, 4);
}

}  // namespace
