/*
 * Checks that showOrder sets the bottom cell's two labels: the order number as given, and the fee
 * with two decimals between ¥ and 元. A missing number shows empty and a missing fee reads as zero.
 */
#include "app/Order/MyOrderItemBottomCell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"

namespace {

using vomo::MyOrderItemBottomCell;

TEST(MyOrderItemBottomCellTest, NumberAndAmountOfAnOrder) {
    struct Case {
        std::optional<std::string> orderNo;
        std::optional<std::string> feeTotal;
        std::string number;
        std::string amount;
    };
    const std::vector<Case> cases = {
        {"O1001", "36.5", "O1001", "¥36.50元"},
        {"O1002", "0", "O1002", "¥0.00元"},
        {"O1003", "131072.01", "O1003", "¥131072.01元"},
        {std::nullopt, std::nullopt, "", "¥0.00元"},
    };
    // One cell serves every case, so each showOrder call must overwrite both labels left by the
    // previous order.
    MyOrderItemBottomCell cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        cell.showOrder(c.orderNo, c.feeTotal);
        EXPECT_EQ(cell.orderNoLbl->text(), c.number);
        EXPECT_EQ(cell.amountLbl->text(), c.amount);
    }
}

}  // namespace
