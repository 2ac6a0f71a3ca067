/*
 * Checks the price texts built by MoneyText: amounts keep two decimals even when large, and the
 * delivery fee is the fee minus the discount, printed with no trailing zeros.
 */
#include "app/Models/MoneyText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using vomo::MoneyText;

TEST(MoneyTextTest, AmountsKeepTheirCentsAtAnySize) {
    EXPECT_EQ(MoneyText::listAmount(12.5), "¥12.50元");
    EXPECT_EQ(MoneyText::amount(30.5), "¥30.50");
    EXPECT_EQ(MoneyText::payable(0), "应付金额:¥0.00元");
    // A single-precision value would turn this into 123456792.00.
    EXPECT_EQ(MoneyText::payable(123456789.01), "应付金额:¥123456789.01元");
}

TEST(MoneyTextTest, TheDeliveryFeeIsTheExactDifferenceOfTwoReplyAmounts) {
    struct Case {
        json fee;
        json discount;
        const char* text;
    };
    // Amounts may come as numbers or texts, and a missing one reads as 0. 0.3 - 0.1 prints as 0.2
    // rather than a binary remainder, and 8 - 3 prints as 5 with no decimal part.
    const Case cases[] = {
        {8, 3, "+¥5"},           {"6", "1.5", "+¥4.5"}, {0.3, 0.1, "+¥0.2"},
        {json(), json(), "+¥0"}, {"5", json(), "+¥5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoneyText::deliveryFee(c.fee, c.discount), c.text) << c.fee << " - " << c.discount;
    }
}

}  // namespace
