#include "platform/ui/TextMetric.h"

#include <gtest/gtest.h>

#include "platform/ui/Utf8Text.h"

namespace platform::ui {
namespace {

TEST(TextMetric, AdvancesAndLineHeights) {
    struct Case {
        const char* text;
        double size;
        double width;
    };
    const Case cases[] = {
        {"", 14, 0},
        {"abc", 14, 21},
        {"青禾到家", 15, 60},
        {"¥12.5", 17, 42.5},            // "¥" is not full-width
        {"￥1", 10, 15},                // the full-width yen sign is
        {"★★★★★", 13, 32.5},            // stars are not full-width
        {"a 中", 10, 17.8},             // a space is narrower than a letter
        {"\xF0\xA0\x80\x80x", 12, 18},  // an ideograph outside the basic plane, then a Latin letter
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TextMetric::widthOfText(c.text, Font::systemFontOfSize(c.size)), c.width) << c.text;
    }
    EXPECT_EQ(TextMetric::lineHeight(14), 17);
    EXPECT_EQ(TextMetric::lineHeight(15), 18);
    EXPECT_EQ(TextMetric::lineHeight(13), 16);  // 15.6 rounds up
    EXPECT_EQ(TextMetric::lineHeight(10), 12);
    // Only the size counts: bold and named fonts measure the same.
    EXPECT_EQ(TextMetric::widthOfText("Ab中", Font::boldSystemFontOfSize(12)),
              TextMetric::widthOfText("Ab中", Font::fontWithName("Helvetica", 12)));
}

TEST(TextMetric, WrapsGreedilyAtSpacesAndAroundFullWidthCharacters) {
    const Font f = Font::systemFontOfSize(10);  // Latin 5 wide, CJK 10 wide, lines 12 high
    struct Case {
        const char* text;
        double maxWidth;
        Size expected;
    };
    const Case cases[] = {
        {"abc def", 32.8, {32.8, 12}},   // fits exactly on one line
        {"abc def", 30, {15, 24}},       // breaks at the space, which takes no room
        {"中文中文中文", 25, {20, 36}},  // breaks between ideographs
        {"abcdefgh", 20, {20, 24}},      // a word wider than the line breaks between letters
        {"ab\ncd", 100, {10, 24}},       // a newline always breaks
        {"ab中", 15, {10, 24}},          // a break before a full-width character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMetric::sizeOfText(c.text, f, c.maxWidth), c.expected)
            << c.text << " in " << c.maxWidth;
    }
    EXPECT_EQ(TextMetric::sizeOfText("中文中文中文", f, 25, 2), (Size{20, 24}));
}

TEST(TextMetric, BoundingRectKeepsTheLinesThatFitTheHeight) {
    const Font f = Font::systemFontOfSize(14);                            // 17 high lines
    const std::string text = "一二三四五六七八九十一二三四五六七八九十";  // 20 ideographs, 280 wide
    EXPECT_EQ(TextMetric::boundingRectWithSize(text, Size{140, 10000}, f), Rect(0, 0, 140, 34));
    EXPECT_EQ(TextMetric::boundingRectWithSize(text, Size{70, 40}, f), Rect(0, 0, 70, 34));
    EXPECT_EQ(TextMetric::boundingRectWithSize("", Size{70, 40}, f), Rect(0, 0, 0, 0));
}

TEST(TextMetric, BreakLinesNamesTheCharactersOfEachLine) {
    // Latin 5 wide, CJK 10 wide. Each line as its text, with its width: the renderer draws exactly these.
    struct Case {
        const char* text;
        double maxWidth;
        std::vector<std::pair<std::string, double>> lines;
    };
    const Case cases[] = {
        {"ab cd", 100, {{"ab cd", 22.8}}},
        {"ab cd", 12, {{"ab", 10}, {"cd", 10}}},                 // the space where it wrapped goes
        {"满59元免运费", 35, {{"满59元", 30}, {"免运费", 30}}},  // breaks beside a full-width character
        {"abcdefgh", 20, {{"abcd", 20}, {"efgh", 20}}},          // a word too wide breaks inside
        {"一\n\n二", 100, {{"一", 10}, {"", 0}, {"二", 10}}},    // every "\n" starts a line
        {"  ab", 100, {{"  ab", 15.6}}},                         // leading spaces count
    };
    for (const auto& c : cases) {
        const auto glyphs = TextMetric::glyphsOf(c.text, 10);
        const auto chars = Utf8Text::codePoints(c.text);
        const auto lines = TextMetric::breakLines(glyphs, c.maxWidth);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string text =
                Utf8Text::encode(std::vector<char32_t>(chars.begin() + static_cast<long>(lines[i].begin),
                                                       chars.begin() + static_cast<long>(lines[i].end)));
            EXPECT_EQ(text, c.lines[i].first) << c.text << " line " << i;
            EXPECT_DOUBLE_EQ(lines[i].width, c.lines[i].second) << c.text << " line " << i;
        }
        // The sizes come from the same lines.
        EXPECT_EQ(TextMetric::sizeOfGlyphs(glyphs, c.maxWidth).height,
                  12.0 * static_cast<double>(lines.size()))
            << c.text;
    }
    EXPECT_TRUE(TextMetric::breakLines({}, 100).empty());
}

TEST(Utf8Text, CountsAndEditsInUtf16Units) {
    EXPECT_EQ(Utf8Text::utf16Length("a中\xF0\x9F\x98\x80"), 4u);  // the emoji is a surrogate pair
    EXPECT_EQ(Utf8Text::replace("abcdef", TextRange{2, 2}, "X"), "abXef");
    EXPECT_EQ(Utf8Text::replace("abc", TextRange{3, 0}, "d"), "abcd");
    EXPECT_EQ(Utf8Text::replace("abc", TextRange{10, 5}, "d"), "abcd");
    EXPECT_EQ(Utf8Text::replace("a\xF0\x9F\x98\x80"
                                "b",
                                TextRange{2, 1}, ""),
              "ab");  // half a pair takes the whole character
    EXPECT_EQ(Utf8Text::prefixUtf16("ab\xF0\x9F\x98\x80"
                                    "c",
                                    3),
              "ab");  // never splits a character
    // Broken UTF-8 counts byte by byte and is not overrun.
    EXPECT_EQ(Utf8Text::codePoints("\xE4\xB8").size(), 2u);
    EXPECT_EQ(Utf8Text::codePoints("\xFF"
                                   "a")
                  .size(),
              2u);
}

}  // namespace
}  // namespace platform::ui
