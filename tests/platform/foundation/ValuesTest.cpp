/*
 * Tests define the lenient JSON readers. integerValue, boolValue, doubleValue and floatValue turn
 * text, numbers, booleans and null into numbers by reading the leading number of a text and
 * clamping at the type's range. description and textEquals give every value a display text. The
 * key and index lookups return an absent value instead of throwing, so they can be chained through
 * missing or wrongly typed parts of a reply.
 */
#include "platform/foundation/Values.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;
using namespace platform::foundation;

// Results clamp at these bounds instead of wrapping.
constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

TEST(ValuesTest, IntegerValueOfText) {
    struct Case {
        const char* text;
        long long expected;
    };
    // Parsing skips leading white space, takes an optional sign directly before the digits and
    // stops at the first non-digit. So 1.9 and 1e3 give 1, a sign followed by a space gives 0, and
    // 0x10 gives 0. Values past the long long range clamp, so 9223372036854775808 gives kMax.
    const Case cases[] = {
        {"12", 12},
        {" 5000", 5000},
        {"  -6abc", -6},
        {"+7", 7},
        {"1.9", 1},
        {"5000.9", 5000},
        {"1e3", 1},
        {"0x10", 0},
        {"onlogin", 0},
        {"true", 0},
        {"", 0},
        {"-", 0},
        {"\t\n 42 ", 42},
        {"- 4", 0},
        {"007", 7},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"99999999999999999999999", kMax},
        {"-9223372036854775808", kMin},
        {"-9223372036854775809", kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integerValue(std::string_view(c.text)), c.expected) << "text: \"" << c.text << "\"";
        // A JSON string follows exactly the same rule as the raw text.
        EXPECT_EQ(integerValue(json(c.text)), c.expected) << "json text: \"" << c.text << "\"";
    }
}

TEST(ValuesTest, IntegerValueOfOtherValues) {
    struct Case {
        json value;
        long long expected;
    };
    // Doubles truncate toward zero (3.9 to 3, -3.9 to -3) and clamp when too large, as does the
    // largest unsigned 64-bit integer. true is 1, and null, arrays and objects are 0.
    const Case cases[] = {
        {json(3.9), 3},     {json(-3.9), -3},      {json(25), 25},
        {json(-1), -1},     {json(true), 1},       {json(false), 0},
        {json(nullptr), 0}, {json::array({1}), 0}, {json::object({{"a", 1}}), 0},
        {json(1e30), kMax}, {json(-1e30), kMin},   {json(18446744073709551615ull), kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integerValue(c.value), c.expected) << c.value.dump();
    }
}

TEST(ValuesTest, BoolValue) {
    struct Case {
        json value;
        bool expected;
    };
    // The cases fit this rule: after white space, a text starting with t, T, y or Y is true.
    // Otherwise an optional sign and leading zeros are skipped, and a digit from 1 to 9 makes it
    // true, so 000002 is true and 00 is false. Numbers are true when nonzero, so 0.5 is true.
    const Case cases[] = {
        {json("true"), true}, {json("yes"), true},    {json("YES"), true},    {json("T"), true},
        {json("01"), true},   {json(" +9"), true},    {json("-1"), true},     {json("000002"), true},
        {json("0"), false},   {json("no"), false},    {json("false"), false}, {json(""), false},
        {json("  "), false},  {json("00"), false},    {json("x1"), false},    {json(0.5), true},
        {json(0), false},     {json(2), true},        {json(0.0), false},     {json(true), true},
        {json(false), false}, {json(nullptr), false}, {json::array(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(boolValue(c.value), c.expected) << c.value.dump();
    }
}

TEST(ValuesTest, DoubleAndFloatValue) {
    struct Case {
        json value;
        double expected;
    };
    // Only the leading decimal number counts: 1.2.3 stops at the second dot, 1e with no exponent
    // digits reads as 1, and hex, inf and nan read as 0. A too large exponent gives infinity,
    // while a too small one gives 0.
    const Case cases[] = {
        {json("1.2.3"), 1.2},
        {json("105"), 105},
        {json("7.1.2"), 7.1},
        {json("abc"), 0},
        {json(" -2.5x"), -2.5},
        {json(".5"), 0.5},
        {json("5."), 5},
        {json("1e3"), 1000},
        {json("1e"), 1},
        {json("0x10"), 0},
        {json("inf"), 0},
        {json("nan"), 0},
        {json(12.5), 12.5},
        {json(7), 7},
        {json(true), 1},
        {json(nullptr), 0},
        {json("1e999"), std::numeric_limits<double>::infinity()},
        {json("1e-999"), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doubleValue(c.value), c.expected) << c.value.dump();
    }
    // Texts are read straight into single precision: the price rule depends on it.
    EXPECT_EQ(floatValue(json("2.005")), 2.005f);
    EXPECT_EQ(floatValue(json(110.35)), 110.35f);
    EXPECT_EQ(floatValue(json(nullptr)), 0.0f);
}

TEST(ValuesTest, DescriptionIsTheFormatTextOfAnyValue) {
    struct Case {
        json value;
        const char* expected;
    };
    // Integral doubles print without a fraction (350.0 gives 350), negative zero gives 0, and
    // other doubles use their shortest form (0.1, 31.2304). Booleans give 1 and 0, null gives
    // (null), and arrays give compact JSON.
    const Case cases[] = {
        {json("text"), "text"},
        {json(""), ""},
        {json(0), "0"},
        {json(-1), "-1"},
        {json(25), "25"},
        {json(12.5), "12.5"},
        {json(350.0), "350"},
        {json(0.1), "0.1"},
        {json(31.2304), "31.2304"},
        {json(-0.0), "0"},
        {json(true), "1"},
        {json(false), "0"},
        {json(nullptr), "(null)"},
        {json::array({1, "a"}), "[1,\"a\"]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(description(c.value), c.expected) << c.value.dump();
    }
}

TEST(ValuesTest, TextComparesNumbersByTheirDecimalText) {
    struct Case {
        json value;
        const char* text;
        bool expected;
    };
    // Numbers and booleans compare through their description text. Null never matches, not even
    // the text (null), objects never match, and no trimming is done, so 200 with a trailing space
    // differs from 200.
    const Case cases[] = {
        {json("0"), "0", true},           {json(0), "0", true},         {json(-1), "-1", true},
        {json(12.5), "12.5", true},       {json("200 "), "200", false}, {json("onlogin"), "onlogin", true},
        {json(nullptr), "(null)", false}, {json(nullptr), "", false},   {json::object(), "{}", false},
        {json(true), "1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textEquals(c.value, c.text), c.expected) << c.value.dump() << " vs " << c.text;
    }
}

TEST(ValuesTest, LookupsNeverThrowAndReadNullAsAbsent) {
    const json reply = json::parse(R"({
        "code": 0, "msg": "ok", "none": null, "stock": 12,
        "obj": {"list": [{"id": "a"}, null], "name": "n"},
        "arr": [1, 2]
    })");

    // A key holding null counts as absent, and any non-object value has no keys.
    EXPECT_TRUE(hasKey(reply, "code"));
    EXPECT_FALSE(hasKey(reply, "none"));
    EXPECT_FALSE(hasKey(reply, "missing"));
    EXPECT_FALSE(hasKey(json("text"), "code"));

    EXPECT_EQ(stringForKey(reply, "msg"), "ok");
    // A number reads as its text, while null and an object give nullopt.
    EXPECT_EQ(stringForKey(reply, "stock"), "12");
    EXPECT_EQ(stringForKey(reply, "none"), std::nullopt);
    EXPECT_EQ(stringForKey(reply, "obj"), std::nullopt);
    EXPECT_EQ(textForKey(reply, "missing"), "");
    EXPECT_EQ(description(valueForKey(reply, "missing")), "(null)");

    // Lookups nest; each step yields an absent value when its input is absent or of the wrong
    // type.
    const json& list = arrayForKey(dictionaryForKey(reply, "obj"), "list");
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(textForKey(valueAtIndex(list, 0), "id"), "a");
    EXPECT_FALSE(isPresent(valueAtIndex(list, 1)));
    // Index 2 is past the end of the two-element list and reads as absent, just like the null at
    // index 1.
    EXPECT_FALSE(isPresent(valueAtIndex(list, 2)));

    // Wrong types read as absent, and lookups on absent values chain without failing.
    EXPECT_FALSE(isPresent(dictionaryForKey(reply, "arr")));
    EXPECT_FALSE(isPresent(arrayForKey(reply, "obj")));
    EXPECT_FALSE(isPresent(arrayForKey(dictionaryForKey(reply, "msg"), "list")));
    EXPECT_FALSE(isPresent(valueAtIndex(reply, 0)));
    EXPECT_EQ(integerForKey(reply, "none"), 0);
    EXPECT_FALSE(boolForKey(reply, "none"));
    EXPECT_EQ(integerForKey(reply, "stock"), 12);
    EXPECT_EQ(doubleForKey(reply, "missing"), 0.0);
    EXPECT_EQ(floatForKey(reply, "stock"), 12.0f);

    // Parsing with exceptions off yields a discarded value, which the helpers also treat as
    // absent.
    const json discarded = json::parse("{", nullptr, false);
    EXPECT_FALSE(isPresent(discarded));
    EXPECT_FALSE(hasKey(discarded, "a"));
}

}  // namespace
