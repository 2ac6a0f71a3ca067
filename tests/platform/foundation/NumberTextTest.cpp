/*
 * Tests fix the text forms used for prices and amounts. formatFloat prints a float with six
 * decimals after widening it to double. priceText rounds a JSON number or numeric text to two
 * decimals, half to even, on its shortest decimal form. decimalDifference subtracts two JSON
 * values exactly and prints the result without trailing zeros or an exponent.
 */
#include "platform/foundation/NumberText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using namespace platform::foundation;

TEST(NumberTextTest, FormatFloatWidensSinglePrecision) {
    struct Case {
        float value;
        const char* expected;
    };
    // Widening exposes the float's binary error: 110.3f is stored as slightly more than 110.3, so
    // six decimals show 110.300003, while 110.35f is slightly less and shows 110.349998.
    const Case cases[] = {
        {20.02f, "20.020000"},   {110.3f, "110.300003"}, {31.2304f, "31.230400"}, {121.4737f, "121.473701"},
        {110.35f, "110.349998"}, {0.0f, "0.000000"},     {-1.5f, "-1.500000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFloat(c.value), c.expected) << c.value;
    }
}

TEST(NumberTextTest, PriceTextRoundsHalfEvenOnTheShortestForm) {
    struct Case {
        json value;
        const char* expected;
    };
    // Half-even on the shortest form: 0.125 keeps 0.12 because 2 is even, 0.135 and 2.675 go up
    // because 3 and 7 are odd, and 0.005 stays 0.00. 0.0051 goes up because it is above half. Tiny
    // negatives give 0.00 without a sign, texts are read from their leading number, and
    // non-numbers give an empty string.
    const Case cases[] = {
        {json(0.5), "0.50"},           {json(12), "12.00"},    {json(12345678.9), "12345678.90"},
        {json(0.125), "0.12"},         {json(0.135), "0.14"},  {json(2.675), "2.68"},
        {json(1.015), "1.02"},         {json(0.995), "1.00"},  {json(99.999), "100.00"},
        {json(0.001), "0.00"},         {json(-0.001), "0.00"}, {json(-3.7), "-3.70"},
        {json(3.7), "3.70"},           {json(0), "0.00"},      {json(1e21), "1000000000000000000000.00"},
        {json(1.23e-5), "0.00"},       {json(0.0051), "0.01"}, {json(0.005), "0.00"},
        {json("2.675"), "2.68"},       {json("9.9"), "9.90"},  {json("abc"), ""},
        {json(" 12.345abc"), "12.34"}, {json(nullptr), ""},    {json::object(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(priceText(c.value), c.expected) << c.value.dump();
    }
    // A plain double argument follows the same rule as its JSON form.
    EXPECT_EQ(priceText(2.675), "2.68");
}

TEST(NumberTextTest, DecimalDifferenceIsExactAndPlain) {
    struct Case {
        json a;
        json b;
        const char* expected;
    };
    // Null and non-numeric text count as zero, so null minus 2.5 gives -2.5 and abc minus 2 gives
    // -2. 0.3 minus 0.1 gives exactly 0.2, and 1e21 minus 1 is written out in full as 21 nines.
    const Case cases[] = {
        {json(8), json(3), "5"},
        {json(6), json(1.5), "4.5"},
        {json(nullptr), json(nullptr), "0"},
        {json("8"), json(nullptr), "8"},
        {json(nullptr), json("2.5"), "-2.5"},
        {json(0.3), json(0.1), "0.2"},
        {json("10.00"), json("2.50"), "7.5"},
        {json(1.5), json(6), "-4.5"},
        {json(1e21), json(1), "999999999999999999999"},
        {json("1e-7"), json(0), "0.0000001"},
        {json(3), json(3), "0"},
        {json("abc"), json(2), "-2"},
        {json(0.05), json(0), "0.05"},
        {json(0), json(0.05), "-0.05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalDifference(c.a, c.b), c.expected) << c.a.dump() << " - " << c.b.dump();
    }
}

}  // namespace
