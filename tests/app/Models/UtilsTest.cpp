/*
 * Checks the Utils helpers: price text rounding, hex digests, distances between coordinates, HTML
 * flattening, query parameter lookup, JSON and date text conversion, image extensions, and the two
 * view animations recorded by the UI layer.
 */
#include "app/Models/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/ui/View.h"

namespace {

using vomo::Utils;

TEST(UtilsTest, PriceText) {
    struct Case {
        std::optional<double> number;
        const char* text;
    };
    // Prices get two decimals with ties going to the even digit, judged on the decimal value:
    // 0.125 gives 0.12 and 0.135 gives 0.14. 2.675 gives 2.68 even though its double lies just
    // below 2.675. 99.999 carries to 100.00, and no number gives an empty text.
    const Case cases[] = {
        {0.5, "0.50"},      {12, "12.00"},   {12345678.9, "12345678.90"},
        {0.125, "0.12"},    {0.135, "0.14"}, {2.675, "2.68"},
        {0, "0.00"},        {-3.5, "-3.50"}, {99.999, "100.00"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::convertNumberToString(c.number), c.text) << (c.number ? *c.number : -1);
    }
}

TEST(UtilsTest, Digests) {
    // MD5 digests are upper-case hex, SHA-1 digests are lower-case, and the Chinese text is hashed
    // as the bytes of its string.
    EXPECT_EQ(Utils::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Utils::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Utils::md5("价格"), "0E9FD9896867F16A2AC5E8256F279B0E");
    EXPECT_EQ(Utils::sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Utils::sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(UtilsTest, DistanceInMetresTruncated) {
    struct Case {
        double lat1, lat2, lng1, lng2;
        std::int32_t metres;
    };
    const Case cases[] = {
        {20.030119, 20.030119, 110.341239, 110.341239, 0},
        // Both latitudes come first; read as (lat1, lng1, lat2, lng2) this pair would be thousands of
        // kilometres apart.
        {20.030119, 20.04, 110.341239, 110.35, 1431},
        {20.04, 20.030119, 110.35, 110.341239, 1431},
        // One degree along the equator is 111319.49 m: truncated, not rounded.
        {0, 0, 0, 1, 111319},
        {0, 0, 1, 0, 111319},
        // Antipodal points: half the equator, no overflow and no failed arcsine.
        {-20, 20, 0, 180, 20037508},
    };
    for (const auto& c : cases) {
        // The argument order is both latitudes, then both longitudes. The equator cases imply a
        // sphere of radius 6378137 m: one degree is 111319.49 m, and half the circumference is
        // 20037508.34 m before truncation.
        EXPECT_EQ(Utils::distanceBetweenOrderByLat1(c.lat1, c.lat2, c.lng1, c.lng2), c.metres)
            << c.lat1 << " " << c.lat2 << " " << c.lng1 << " " << c.lng2;
    }
}

TEST(UtilsTest, DistanceOfUnreadableCoordinatesIsZero) {
    // A NaN or infinite coordinate gives a distance of 0 instead of a garbage integer.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Utils::distanceBetweenOrderByLat1(nan, 20, 110, 110), 0);
    EXPECT_EQ(Utils::distanceBetweenOrderByLat1(20, 20, 110, std::numeric_limits<double>::infinity()), 0);
}

TEST(UtilsTest, FlattenHTML) {
    struct Case {
        const char* html;
        bool trim;
        const char* text;
    };
    // A tag is any run from '<' to the next '>', including the empty "<>". A '<' with no later '>'
    // stays as text. Trimming removes newlines, tabs and the ideographic space as well as plain
    // spaces, and is done only when asked.
    const Case cases[] = {
        {"<p>one</p> <b>two</b>", false, "one two"},
        {"  a<br/>b  ", true, "ab"},
        {"  a<br/>b  ", false, "  ab  "},
        {"\n\u3000<div class=\"x\">营业中</div>\t", true, "营业中"},
        {"a < b", false, "a < b"},
        {"x<y", true, "x<y"},
        {"<>gap<>", false, "gap"},
        // A tag seen once is removed everywhere, even where the scan has not reached yet.
        {"<i>1</i><i>2</i>", false, "12"},
        {"plain text", true, "plain text"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::flattenHTML(c.html, c.trim), c.text) << c.html;
    }
}

TEST(UtilsTest, QueryParameter) {
    struct Case {
        const char* name;
        const char* url;
        const char* value;
    };
    // Names match case-insensitively but must be whole, so "uid" is not "id". The leading '?' is
    // optional. A value ends at '&', '#' or '|', and extra '=' signs before it are skipped. Empty
    // pairs and names without '=' are passed over, so a later pair can still match. An empty name
    // matches "=7".
    const Case cases[] = {
        {"id", "http://h/p?id=12&x=3", "12"},
        {"x", "http://h/p?id=12&x=3", "3"},
        {"ID", "http://h/p?id=12", "12"},
        {"id", "http://h/p?uid=12", ""},
        {"id", "id=7&a=1", "7"},
        {"a", "http://h/p?a=1#frag", "1"},
        {"a", "http://h/p?a=1|2", "1"},
        {"missing", "http://h/p?a=1", ""},
        {"a", "http://h/p?a==5&b=2", "5"},
        {"b", "http://h/p?a=1&&b=2", "2"},
        {"a", "http://h/p?a&a=9", "9"},
        {"a", "http://h/p?a=", ""},
        {"a", "http://h/p?a", ""},
        {"", "http://h/p?=7", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::parseURLParamsWithParamName(c.name, c.url), c.value) << c.name << " in " << c.url;
    }
}

TEST(UtilsTest, QueryParameterOfAVeryLongAddress) {
    const std::string value(200000, 'x');
    // A 200000-character value must come back whole, so the lookup has no length limit.
    EXPECT_EQ(Utils::parseURLParamsWithParamName("a", "http://h/p?a=" + value + "&b=1"), value);
}

TEST(UtilsTest, DictionaryToJsonReadsBack) {
    const nlohmann::json dict = {{"name", "青禾"}, {"n", 2}};
    // The text is pretty-printed, which gives it line breaks, keeps non-ASCII characters unescaped
    // and parses back to the same dictionary.
    const std::string text = Utils::dictionaryToJson(dict);
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("青禾"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(text, nullptr, false), dict);
}

TEST(UtilsTest, DateFromOnePatternToAnother) {
    struct Case {
        const char* date;
        const char* in;
        const char* out;
        std::optional<std::string> expected;
    };
    // Parsing is lenient on field width, so "2016-3-5" fits "yyyy-MM-dd", and a 12-hour time with
    // PM reads as 14:07. An impossible date such as 30 February, trailing characters or an empty
    // text give no result.
    const Case cases[] = {
        {"2016-03-05 14:07:09", "yyyy-MM-dd HH:mm:ss", "yyyy年M月d日 HH:mm", "2016年3月5日 14:07"},
        {"20160305", "yyyyMMdd", "yyyy-MM-dd", "2016-03-05"},
        {"2016-3-5", "yyyy-MM-dd", "MM/dd", "03/05"},
        {"2016-03-05 02:07 PM", "yyyy-MM-dd hh:mm a", "HH:mm", "14:07"},
        {"2016-02-30", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"2016-03-05x", "yyyy-MM-dd", "yyyy", std::nullopt},
        {"", "yyyy-MM-dd", "yyyy", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::getDateWithDateString(c.date, c.in, c.out), c.expected)
            << c.date << " | " << c.in << " -> " << c.out;
    }
}

TEST(UtilsTest, ImageType) {
    EXPECT_EQ(Utils::getImageTypeWithImageName("banner.png"), ".png");
    // The extension runs from the first dot, so "a.b.jpg" gives ".b.jpg", and a name with no dot
    // gives an empty text.
    EXPECT_EQ(Utils::getImageTypeWithImageName("a.b.jpg"), ".b.jpg");
    EXPECT_EQ(Utils::getImageTypeWithImageName("noextension"), "");
}

TEST(UtilsAnimationTest, ShowViewSlowlyFadesIn) {
    auto view = platform::ui::View::create();
    view->setAlpha(0.4);
    platform::ui::View::clearRecordedAnimations();
    // The alpha reaches 1 at once through a single recorded animation that carries the requested
    // duration.
    Utils::showViewSlowly(*view, 0.3);
    EXPECT_EQ(view->alpha(), 1.0);
    ASSERT_EQ(platform::ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.3);
}

TEST(UtilsAnimationTest, AlertPopIsAKeyFrameScaleKeptAtItsEnd) {
    auto view = platform::ui::View::create();
    // The pop is stored on the layer under an empty key, scales 1.2, then 1.05, then 1.0 at the
    // start, middle and end, and stays applied after it finishes because it fills forwards and is
    // not removed.
    Utils::imitateIOS7AlertViewAnimationWithView(*view, 0.2);
    const platform::ui::LayerAnimation* pop = view->layer().animationForKey("");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->keyPath, "transform");
    EXPECT_EQ(pop->duration, 0.2);
    EXPECT_EQ(pop->values, (std::vector<double>{1.2, 1.05, 1.0}));
    EXPECT_EQ(pop->keyTimes, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(pop->fillMode, platform::ui::LayerAnimation::FillMode::Forwards);
    EXPECT_FALSE(pop->removedOnCompletion);
}

}  // namespace
