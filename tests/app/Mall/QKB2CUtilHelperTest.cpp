/*
 * Tests QKB2CUtilHelper's static helpers against tables of cases: weekday names, mobile number
 * checks, MD5 and SHA-1 digests, address parameter lookup, picture type extraction, two-decimal
 * price text, colours from hexadecimal text and date reformatting. Each case prints its input on
 * failure.
 */
#include "app/Mall/QKB2CUtilHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ui::Color;
using vomo::QKB2CUtilHelper;

TEST(QKB2CUtilHelperTest, WeekdayNamesStartOnSunday) {
    const struct {
        long number;
        std::optional<std::string> name;
    } cases[] = {{0, std::nullopt}, {1, "周日"},       {2, "周一"},
                 {7, "周六"},       {8, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(QKB2CUtilHelper::getChineseWeek(c.number), c.name) << c.number;
}

TEST(QKB2CUtilHelperTest, MobileNumbersOfKnownPrefixesOnly) {
    const struct {
        const char* text;
        bool mobile;
    } cases[] = {
        {"13800138000", true},   {"17012345678", true},    {"13412345678", true},
        {"15012345678", true},   {"18812345678", true},    {"14512345678", false},
        {"15412345678", false},  {"18412345678", false},   {"12012345678", false},
        {"1380013800", false},   {"138001380000", false},  {"1380013 8000", false},
        {" 13800138000", false}, {"13800138000\n", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKB2CUtilHelper::validateMobile(c.text), c.mobile) << '"' << c.text << '"';
}

TEST(QKB2CUtilHelperTest, DigestsOfTheUtf8Bytes) {
    const struct {
        std::string text;
        const char* md5;
        const char* sha1;
    } cases[] = {
        {"abc", "900150983CD24FB0D6963F7D28E17F72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"中文商城", "742857E6F97CF3292E76C5331A6CEAC2", "b71f84821e75cd9015a51e8b01da7cd3f30cb3f7"},
        // MD5 stops at the first zero byte; SHA-1 takes every byte.
        {std::string("ab\0c", 4), "187EF4436122D1CC2F40DC2B92F0EBA0",
         "dbdd4f85d8a56500aa5c9c8a0d456f96280c92e5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QKB2CUtilHelper::md5(c.text), c.md5) << c.text;
        EXPECT_EQ(QKB2CUtilHelper::sha1(c.text), c.sha1) << c.text;
    }
}

TEST(QKB2CUtilHelperTest, AddressParameterIgnoresCaseAndStopsAtTheNextSeparator) {
    const struct {
        const char* name;
        const char* address;
        const char* value;
    } cases[] = {
        {"id", "a.html?ID=5&x=1", "5"},
        {"x", "http://h/p?a=1&x=2#top", "2"},
        {"y", "http://h/p?a=1&x=2#top", ""},
        {"x", "x==3|4", "3"},
        // Only a whole parameter name counts, and it is taken as written.
        {"d", "a.html?id=5", ""},
        {"a.b", "?axb=1", ""},
        {"(", "?(=1", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKB2CUtilHelper::parseURLParamsWithParamName(c.name, c.address), c.value)
            << c.name << " in " << c.address;
}

TEST(QKB2CUtilHelperTest, PictureTypeFromTheCharacterBeforeTheFirstKnownType) {
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"a.jpg", ".jpg"},  {"a.jpg_180x180.png", ".jpg_180x180.png"},
        {"pic.gif", " "},   {"b.JPEG", ".JPEG"},
        {"xpng", "xpng"},   {"png", " "},
        {"图png", "图png"}, {"a\npng", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKB2CUtilHelper::getImageTypeWithImageName(c.name), c.type) << c.name;
}

TEST(QKB2CUtilHelperTest, PriceTextHasTwoDecimals) {
    const struct {
        std::optional<double> number;
        const char* text;
    } cases[] = {{3, "3.00"}, {1234567.891, "1234567.89"}, {0.125, "0.12"}, {std::nullopt, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QKB2CUtilHelper::convertNumberToString(c.number), c.text);
}

TEST(QKB2CUtilHelperTest, ColourFromHexadecimalPairs) {
    const Color orange = Color::colorWithRed(1, 136 / 255.0, 0, 1);
    const struct {
        const char* text;
        Color colour;
    } cases[] = {
        {"#ff8800", orange},
        {" 0XFF8800 ", orange},
        {"ff8800", orange},
        {"\n0x#FF8800\t", orange},
        {"#ff8800aa", orange},
        // Too short for three pairs, or a pair with no leading digit: that component is 0.
        {"#f8", Color::colorWithRed(248 / 255.0, 0, 0, 1)},
        {"", Color::colorWithRed(0, 0, 0, 1)},
        {"zz8800", Color::colorWithRed(0, 136 / 255.0, 0, 1)},
        {"1g8800", Color::colorWithRed(1 / 255.0, 136 / 255.0, 0, 1)},
        {"红8800", Color::colorWithRed(0, 128 / 255.0, 0, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKB2CUtilHelper::colorWithHexString(c.text), c.colour) << '"' << c.text << '"';
}

TEST(QKB2CUtilHelperTest, DateRewrittenOrNil) {
    // The text is parsed with the first format and printed with the second.
    EXPECT_EQ(QKB2CUtilHelper::getDateWithDateString("2026-12-13 09:41:22", "yyyy-MM-dd HH:mm:ss",
                                                     "MM月dd日 HH:mm"),
              "12月13日 09:41");
    // Text that does not fit the input format gives no result.
    EXPECT_EQ(QKB2CUtilHelper::getDateWithDateString("2026/12/13", "yyyy-MM-dd", "MM-dd"), std::nullopt);
}

}  // namespace
