/*
 * Tests ReplyDecoder on wrapped reply texts. unwrap strips the wrapper by characters. decode turns
 * an optional text and the request's marker bits into exactly one outcome: a reply object,
 * nothing, or the shared parse error, each with its own log lines. parseBounded rejects nesting
 * deeper than kMaxDepth and ignores brackets inside strings. A LogCapture per case checks which
 * lines decode writes under the request name.
 */
#include "app/Network/ReplyDecoder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Network/RequestRow.h"
#include "platform/foundation/LogCapture.h"

namespace vomo {
namespace {

using platform::foundation::LogCapture;

// The exact line decode logs on any parse failure; every failing case must produce it exactly
// once.
const std::string kParseFailureLine =
    "json解析失败：Error Domain=NSCocoaErrorDomain Code=3840 \"The data couldn't be read because it isn't in "
    "the correct format.\"";

TEST(ReplyDecoderTest, UnwrapDropsTwoCharactersInFrontAndOneBehind) {
    // Two characters go from the front and one from the back, and texts of three characters or
    // fewer leave nothing. In 中文xy the two CJK characters go whole and y goes from the back,
    // leaving x. In 0({})中 the last character dropped is 中, leaving {}).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0({\"a\":1})", "{\"a\":1}"},
        {"0(null)", "null"},
        {"0()", ""},
        {"ab", ""},
        {"", ""},
        {"中文xy", "x"},  // characters, not bytes
        {"0({})中", "{})"},
    };
    for (const auto& [text, unwrapped] : cases) {
        EXPECT_EQ(ReplyDecoder::unwrap(text), unwrapped) << text;
    }
}

enum class Expect { Reply, Nothing, ParseError };

// An absent text stands for a request with no text at all. markers is a bit set of RequestRow's
// k-constants joined with |.
struct DecodeCase {
    const char* name;
    std::optional<std::string> text;
    unsigned markers;
    Expect expect;
};

TEST(ReplyDecoderTest, EveryTextEndsInExactlyOneOutcome) {
    // Only kNullGivesNothing turns a null reply into Nothing; other markers leave null a parse
    // error. Anything that unwraps to a non-object fails, while an object with a failure code is
    // still a Reply, so decode judges the shape and not the code field.
    const std::vector<DecodeCase> cases = {
        {"success object", "0({\"code\":\"0\",\"obj\":{\"a\":[1,2]}})", kNoMarker, Expect::Reply},
        {"failure code is still a reply", "0({\"code\":\"-1\",\"msg\":\"no\"})", kNoMarker, Expect::Reply},
        {"no text", std::nullopt, kNoMarker, Expect::Nothing},
        {"no text, null marker", std::nullopt, kNullGivesNothing, Expect::Nothing},
        {"null with null marker", "0(null)", kNullGivesNothing, Expect::Nothing},
        {"null without marker", "0(null)", kNoMarker, Expect::ParseError},
        {"null with other markers", "0(null)", kCancelReported | kTailLogged, Expect::ParseError},
        {"object with other markers", "0({\"result\":\"ok\"})", kDeviceCode | kOwnEnding, Expect::Reply},
        {"bare text", "0(\"ok\")", kNoMarker, Expect::ParseError},
        {"bare number", "0(5)", kNoMarker, Expect::ParseError},
        {"top-level array", "0([1,2])", kNoMarker, Expect::ParseError},
        {"broken json", "0({\"code\":)", kNoMarker, Expect::ParseError},
        {"empty text", "", kNoMarker, Expect::ParseError},
        {"two characters", "0(", kNullGivesNothing, Expect::ParseError},
        {"wrapper only", "0()", kNoMarker, Expect::ParseError},
        {"unwrapped is not json", "<html>", kNoMarker, Expect::ParseError},
        {"invalid utf-8 inside", "0({\"a\":\"\xff\"})", kNoMarker, Expect::ParseError},
        {"no wrapper at all", "{\"code\":\"0\"}", kNoMarker, Expect::ParseError},
    };
    for (const DecodeCase& c : cases) {
        LogCapture log;
        ReplyDecoder::Outcome outcome = ReplyDecoder::decode(c.text, c.markers, "requestX");
        switch (c.expect) {
            case Expect::Reply:
                ASSERT_TRUE(outcome.reply) << c.name;
                EXPECT_TRUE(outcome.reply->is_object()) << c.name;
                EXPECT_FALSE(outcome.error.has_value()) << c.name;
                EXPECT_EQ(log.count("requestX->resultDic :" + outcome.reply->dump()), 1) << c.name;
                break;
            case Expect::Nothing:
                EXPECT_FALSE(outcome.reply) << c.name;
                EXPECT_FALSE(outcome.error.has_value()) << c.name;
                // No line containing json means the parse-failure line is absent.
                EXPECT_FALSE(log.contains("json")) << c.name;
                break;
            case Expect::ParseError:
                EXPECT_FALSE(outcome.reply) << c.name;
                ASSERT_TRUE(outcome.error.has_value()) << c.name;
                // Every failure carries the same value, parseError(), whatever went wrong in the
                // text.
                EXPECT_EQ(*outcome.error, ReplyDecoder::parseError()) << c.name;
                EXPECT_EQ(log.count(kParseFailureLine), 1) << c.name;
                EXPECT_FALSE(log.contains("->resultDic")) << c.name;
                break;
        }
        // Each case with a text logs the raw text once under ->responseStr, whatever its outcome;
        // without a text no such line appears.
        EXPECT_EQ(log.count("requestX->responseStr :" + c.text.value_or("")), c.text ? 1 : 0) << c.name;
    }
}

TEST(ReplyDecoderTest, ParsedReplyKeepsItsValues) {
    auto outcome = ReplyDecoder::decode(
        "0({\"code\":\"0\",\"msg\":\"成功\",\"obj\":{\"rows\":[{\"id\":7}]}})", kNoMarker, "requestX");
    ASSERT_TRUE(outcome.reply);
    // Unicode text and values nested three levels deep come through the parse unchanged.
    EXPECT_EQ((*outcome.reply)["msg"], "成功");
    EXPECT_EQ((*outcome.reply)["obj"]["rows"][0]["id"], 7);
}

TEST(ReplyDecoderTest, BoundedParseCountsContainersOutsideStringsOnly) {
    const auto nested = [](int depth) {
        const auto count = static_cast<std::size_t>(depth);
        return std::string(count, '[') + std::string(count, ']');
    };
    const std::string pastLimit = nested(ReplyDecoder::kMaxDepth + 1);
    struct Case {
        std::string text;
        bool parses;
    };
    // Depth counts brackets outside strings only. pastLimit quoted as a value parses. An escaped
    // quote or an escaped backslash must not flip the in-string state. A string that never closes
    // fails.
    const Case cases[] = {
        {R"({"a":[{"b":[]}]})", true},
        {nested(ReplyDecoder::kMaxDepth), true},
        {pastLimit, false},
        {"{\"a\":\"" + pastLimit + "\"}", true},
        {R"({"a":"\"[[["})", true},
        {R"({"a":"\\","b":[["c"]]})", true},
        {R"({"a":"never ends [[[)", false},
        {R"(}}}{)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Starts non-null, so a failure has to reset it to null rather than leave it as it was.
        nlohmann::json parsed = "left over";
        EXPECT_EQ(ReplyDecoder::parseBounded(c.text, parsed), c.parses) << c.text.substr(0, 40);
        if (!c.parses) {
            EXPECT_TRUE(parsed.is_null()) << c.text.substr(0, 40);
        }
    }
}

TEST(ReplyDecoderTest, DeeplyNestedReplyFailsToParseInsteadOfExhaustingTheStack) {
    // 100000 levels inside the wrapped object must end as a parse error with no reply, not as a
    // crash.
    std::string deep = "0({\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "})";
    auto outcome = ReplyDecoder::decode(deep, kNoMarker, "requestX");
    EXPECT_FALSE(outcome.reply);
    EXPECT_TRUE(outcome.error.has_value());

    // The reply's own object is the first level: the limit itself passes, one more fails.
    for (int lists : {100, ReplyDecoder::kMaxDepth - 1, ReplyDecoder::kMaxDepth}) {
        const auto count = static_cast<std::size_t>(lists);
        std::string nested = "0({\"a\":" + std::string(count, '[') + std::string(count, ']') + "})";
        LogCapture log;
        auto decoded = ReplyDecoder::decode(nested, kNoMarker, "requestX");
        // lists + 1 counts the wrapping object. kMaxDepth - 1 arrays give exactly kMaxDepth and
        // pass; kMaxDepth arrays give one more and fail with the error and the failure line.
        const bool fits = lists + 1 <= ReplyDecoder::kMaxDepth;
        EXPECT_EQ(decoded.reply != nullptr, fits) << lists;
        EXPECT_EQ(decoded.error.has_value(), !fits) << lists;
        EXPECT_EQ(log.count(kParseFailureLine), fits ? 0 : 1) << lists;
    }
}

}  // namespace
}  // namespace vomo
