/*
 * Tests the encoder's pieces one by one: escaping a value, escaping a JSON string, building the
 * data JSON, the query tail, the full address and the form fields. Most tests build a RequestRow
 * by hand with designated initialisers and compare exact strings. One round-trip test decodes the
 * query the way the back end does, to show that no typed value can add parameters or JSON keys.
 */
#include "app/Network/RequestEncoder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vomo {
namespace {

/// Decodes %XX escapes once, as the back end decodes an address.
std::string unescapeOnce(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it. A trailing "%4" is copied as typed,
        // and '+' never becomes a space. Example: "%2520" becomes "%20", so starred values need a
        // second call to reach the space.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Turns the two hex digits into one byte, so multibyte UTF-8 is rebuilt byte by byte.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(RequestEncoderTest, ValuesAreEscapedLikeThePlatformWithQueryDelimitersHidden) {
    // Letters, digits and -._~!$'()*,/:;@ are kept. &, =, + and ? are escaped so that a value
    // cannot end its parameter. A space becomes %20 rather than +, and the embedded NUL, kept by
    // the three-character string, becomes %00.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcXYZ019", "abcXYZ019"},         {"-._~!$'()*,/:;@", "-._~!$'()*,/:;@"},
        {"a&b=c+d?e", "a%26b%3Dc%2Bd%3Fe"}, {"a b", "a%20b"},
        {"\"{}%#\\", "%22%7B%7D%25%23%5C"}, {"海口", "%E6%B5%B7%E5%8F%A3"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [input, escaped] : cases) {
        EXPECT_EQ(RequestEncoder::escapeValue(input), escaped) << input;
    }
}

TEST(RequestEncoderTest, JsonEscapingKeepsOrdinaryTextAndEscapesQuotesBackslashesAndControls) {
    // Non-ASCII text and spaces pass through unchanged.
    EXPECT_EQ(RequestEncoder::jsonEscape("海口 abc-1"), "海口 abc-1");
    EXPECT_EQ(RequestEncoder::jsonEscape("a\"b\\c"), "a\\\"b\\\\c");
    EXPECT_EQ(RequestEncoder::jsonEscape("l1\nl2\tx\r\x01"), "l1\\nl2\\tx\\r\\u0001");
}

TEST(RequestEncoderTest, DataJsonIsCompactWithEveryValueQuotedInKeyOrder) {
    // The kind decides how each argument is written. Starred values are escaped, Float uses six
    // decimals, Long is written as an integer, and Text is JSON-escaped.
    std::vector<DataKey> keys = {{"cityName", ValueKind::Starred},
                                 {"lat", ValueKind::Float},
                                 {"num", ValueKind::Long},
                                 {"picUrl"},
                                 {"word", ValueKind::Text}};
    std::vector<RequestArgument> arguments = {std::optional<std::string>("a b"), 20.02f, 12L, std::nullopt,
                                              std::optional<std::string>("x\"y")};
    // Every value is quoted, numbers included, and keys keep the vector's order. By default a
    // missing value becomes "(null)". Passing "" as the fourth argument makes each missing value
    // an empty string, as the second call shows.
    EXPECT_EQ(RequestEncoder::dataJson(keys, arguments, RequestEncoder::Placement::Form),
              R"j({"cityName":"a%20b","lat":"20.020000","num":"12","picUrl":"(null)","word":"x\"y"})j");
    EXPECT_EQ(RequestEncoder::dataJson(keys, {std::nullopt, 1.0f, 0L, std::nullopt, std::nullopt},
                                       RequestEncoder::Placement::Form, ""),
              R"j({"cityName":"","lat":"1.000000","num":"0","picUrl":"","word":""})j");
}

TEST(RequestEncoderTest, QueryTailEscapesStarredValuesTwiceAndPlainValuesOnce) {
    RequestRow row{.selector = "requestX:completion:",
                   .path = "dezi/x",
                   .keys = {{"cityName", ValueKind::Starred}, {"queryWord"}, {"latitude", ValueKind::Float}}};
    // The starred value is escaped into the JSON and then escaped again with the whole text, so 海口
    // goes from %E6%B5%B7... to %25E6%25B5%25B7.... queryWord is escaped only in the second pass,
    // giving a%20b. Colons and commas stay literal.
    std::string tail = RequestEncoder::queryTail(
        row, {std::optional<std::string>("海口"), std::optional<std::string>("a b"), 20.02f});
    EXPECT_EQ(tail,
              "&data=%7B%22cityName%22:%22%25E6%25B5%25B7%25E5%258F%25A3%22,%22queryWord%22:%22a%20b%22,"
              "%22latitude%22:%2220.020000%22%7D");
}

TEST(RequestEncoderTest, DeviceCodeFollowsTheDataWithItsBase64DelimitersEscaped) {
    RequestRow row{
        .selector = "requestX:completion:", .path = "x", .keys = {{"orderNo"}}, .markers = kDeviceCode};
    // The code follows the data as tavikCode only when the row's markers hold kDeviceCode. Its '+'
    // and '=' are escaped and its '/' is kept, following the rules of escapeValue.
    EXPECT_EQ(RequestEncoder::queryTail(row, {std::optional<std::string>("9")}, "ab+/c="),
              "&data=%7B%22orderNo%22:%229%22%7D&tavikCode=ab%2B/c%3D");
    // Without the marker, the code argument is ignored.
    row.markers = kNoMarker;
    EXPECT_EQ(RequestEncoder::queryTail(row, {std::optional<std::string>("9")}, "ab+/c="),
              "&data=%7B%22orderNo%22:%229%22%7D");
}

// Whatever a shopper types, the back end (decoding the address once, and starred values a second time)
// reads back exactly the value, and the query keeps exactly its own parameters.
TEST(RequestEncoderTest, NoValueCanBreakTheJsonOrTheQuery) {
    const std::vector<std::string> nasty = {
        "plain", "a b",     "x\"y",        "back\\slash",          "a&b=c",   "1+1", "why?", "#tag", "100%",
        "%2520", "海口 市", "line\nbreak", "}\",\"injected\":\"1", "&data={}"};
    RequestRow row{.selector = "requestX:completion:",
                   .path = "x",
                   .keys = {{"starred", ValueKind::Starred}, {"plain"}}};
    for (const std::string& value : nasty) {
        // Both keys get the same value, and the empty third argument passes no device code.
        std::string tail = RequestEncoder::queryTail(row, {value, value}, {});
        ASSERT_EQ(tail.rfind("&data=", 0), 0u);
        std::string query = tail.substr(1);
        // A raw '&', '#' or '+' would let the back end split the query, cut it at a fragment, or
        // read a space.
        ASSERT_EQ(query.find('&'), std::string::npos) << value;
        ASSERT_EQ(query.find('#'), std::string::npos) << value;
        ASSERT_EQ(query.find('+'), std::string::npos) << value;
        // substr(5) skips "data=". One decode yields the JSON text, and the starred value still
        // needs the second decode below.
        std::string data = unescapeOnce(query.substr(5));
        nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << value << " -> " << data;
        // Exactly two keys, so a value such as }","injected":"1 cannot add a field.
        ASSERT_EQ(parsed.size(), 2u) << value;
        EXPECT_EQ(unescapeOnce(parsed["starred"].get<std::string>()), value);
        EXPECT_EQ(parsed["plain"].get<std::string>(), value);
    }
}

TEST(RequestEncoderTest, AddressAddsTheCommonEndingUnlessTheRowHasItsOwn) {
    RequestRow plain{.selector = "a:", .path = "dezi/a"};
    RequestRow own{.selector = "b:", .path = "/deziMall/b.ihtml", .markers = kOwnEnding};
    // A row without kOwnEnding gets ".ihtml?callback=0" and then the tail. A row with it keeps its
    // path as given and gets no tail, so its leading "/" after the base's "/" gives "//".
    EXPECT_EQ(RequestEncoder::address("http://h/", plain, ""), "http://h/dezi/a.ihtml?callback=0");
    EXPECT_EQ(RequestEncoder::address("http://h/", plain, "&data=1"),
              "http://h/dezi/a.ihtml?callback=0&data=1");
    EXPECT_EQ(RequestEncoder::address("http://h/", own, ""), "http://h//deziMall/b.ihtml");
}

TEST(RequestEncoderTest, FormFieldsTakeArgumentsInOrderAndFixedValuesAsTheyAre) {
    RequestRow row{.selector = "c:",
                   .verb = Verb::PostForm,
                   .path = "c.ihtml",
                   .keys = {{"outletId", ValueKind::Starred},
                            {"latitude", ValueKind::Number},
                            {"pageNo"},
                            {"callback", ValueKind::Text, "0"}}};
    // Arguments fill the keys in order. The callback key has the fixed value "0" and takes no
    // argument. "a b&" is escaped once to a%20b%26, the Number 20.02 is written as "20.02", and a
    // missing value becomes an empty string.
    auto fields = RequestEncoder::formFields(row, {std::optional<std::string>("a b&"), 20.02, std::nullopt});
    std::vector<std::pair<std::string, std::string>> expected = {
        {"outletId", "a%20b%26"}, {"latitude", "20.02"}, {"pageNo", ""}, {"callback", "0"}};
    EXPECT_EQ(fields, expected);
    // A PostForm row gets an empty query tail, because its values travel in the form.
    EXPECT_EQ(RequestEncoder::queryTail(row, {std::optional<std::string>("1"), 1.0, std::nullopt}), "");
}

}  // namespace
}  // namespace vomo
