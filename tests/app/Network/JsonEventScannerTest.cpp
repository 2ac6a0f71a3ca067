/*
 * Checks ReplyDecoder::parseBounded against nlohmann's parser, and JsonEventScanner on its own. A
 * fixed list of sample texts, and randomly edited copies of each, go through both parsers. Both
 * must accept a text and build the same tree, down to number kind and the sign of zero, or both
 * must reject it and leave the decoder's output null. A counting handler checks that scan stops at
 * the first refused event. Deep nesting checks that the scanner finishes where the decoder's depth
 * limit rejects.
 */
#include "app/Network/JsonEventScanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/Network/ReplyDecoder.h"

namespace vomo {
namespace {

using nlohmann::json;

/// Equal to the last detail nlohmann's own equality ignores: the kind of each number (1 unsigned is not
/// 1 signed nor 1.0) and the sign of a zero.
bool sameTree(const json& a, const json& b) {
    // Comparing the type first is what separates number_unsigned, number_integer and number_float,
    // which nlohmann's own == compares by value alone, so 1 and 1.0 differ here.
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size()) {
                return false;
            }
            // Walks both objects in step: nlohmann's default object is a sorted std::map, so equal
            // key sets come out in the same order, and a key mismatch at any position means the
            // trees differ.
            for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
                if (it.key() != other.key() || !sameTree(it.value(), other.value())) {
                    return false;
                }
            }
            return true;
        }
        case json::value_t::array: {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!sameTree(a[i], b[i])) {
                    return false;
                }
            }
            return true;
        }
        // 0.0 == -0.0 holds under IEEE rules, so signbit is checked as well: a parsed -0.0, as in
        // the sample [0.0,-0.0], must stay negative.
        case json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            return x == y && std::signbit(x) == std::signbit(y);
        }
        // Null, booleans, strings and both integer kinds reach here with their type already
        // matched, so nlohmann's == is exact for them.
        default:
            return a == b;
    }
}

/// The decoder's parse against nlohmann's own parse of the same text: both accept it and build the same
/// tree, or both reject it.
void expectAsNlohmann(const std::string& text) {
    // With allow_exceptions false, parse returns a discarded value instead of throwing, so
    // nlohmann's verdict is read from is_discarded().
    const json expected = json::parse(text, nullptr, false);
    json parsed;
    const bool accepted = ReplyDecoder::parseBounded(text, parsed);
    // On a disagreement the ASSERT leaves this helper, so no tree comparison runs on a text that
    // only one side accepted.
    ASSERT_EQ(accepted, !expected.is_discarded()) << "text: " << text;
    if (accepted) {
        EXPECT_TRUE(sameTree(parsed, expected))
            << "text: " << text << "\nparsed: " << parsed.dump() << "\nexpected: " << expected.dump();
    } else {
        EXPECT_TRUE(parsed.is_null()) << "text: " << text;
    }
}

// Built once on first use and shared by both tests, and the second test also mutates each entry.
// Entries made with std::string(pointer, length) keep an embedded NUL byte that a plain literal
// would end at. The empty text and the texts cut short compare how each parser rejects missing
// input.
const std::vector<std::string>& scannerSamples() {
    static const std::vector<std::string> texts = {
        // Values and containers.
        R"({"code":"0","msg":"ok","list":[{"cityName":"上海","cityCode":"021"},{"cityName":"北京"}]})",
        R"({})",
        R"([])",
        R"( { "a" : [ 1 , 2 , [ ] , { } ] } )",
        "\t\r\n[null,true,false]\n",
        R"("text")",
        "1",
        "null",
        R"({"a":1,"a":2})",
        R"({"":""})",
        R"([[[[[]]]]])",
        // Numbers: which kind, and where they stop being integers.
        "[0,-0,1,-1,18446744073709551615,18446744073709551616,9223372036854775807,-9223372036854775808]",
        "[-9223372036854775809,0.0,-0.0,1.5,-1.5e3,1E2,1e+2,1e-2,2.5E-308,1e-400,123456789012345678901234]",
        "[1e308,1.7976931348623157e308]",
        "1e309",
        "-1e400",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[+1]",
        "[1e]",
        "[1e+]",
        "[0x10]",
        "[1.5.2]",
        "[--1]",
        "[-01]",
        "[1ee2]",
        "[Infinity]",
        "[NaN]",
        // Strings: escapes, surrogates, UTF-8 as it stands.
        R"(["\"\\\/\b\f\n\r\t","\u0041\u00e9\u4E0A\uffff","\u0000","\ud83d\ude00"])",
        R"(["\ud83d"])",
        R"(["\ude00"])",
        R"(["\ud83d\u0041"])",
        R"(["\ud83dx"])",
        R"(["\u12"])",
        R"(["\u12G4"])",
        R"(["\x"])",
        R"(["\'"])",
        "[\"tab\there\"]",
        "[\"nl\nhere\"]",
        "[\"\x7F\"]",
        "[\"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xC1\xBF\"]",
        "[\"\xE0\x9F\xBF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF0\x8F\xBF\xBF\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF5\x80\x80\x80\"]",
        "[\"\xFF\"]",
        "[\"\x80\"]",
        "[\"\xE4\xB8\"]",
        "[\"\xE4\xB8\"",
        "[\"abc",
        "\"\\",
        "[\"\\u",
        // Byte-order mark, white space and what may follow the value.
        "\xEF\xBB\xBF{\"a\":1}",
        "\xEF\xBB{}",
        "\xEF{}",
        " \xEF\xBB\xBF{}",
        "{} ",
        "{} x",
        "{}{}",
        "{},",
        std::string("{}\0", 3),
        std::string("[\"a\0b\"]", 7),
        "\f{}",
        "",
        // Broken structure.
        "{",
        "}",
        "[",
        "]",
        R"({"a"})",
        R"({"a":})",
        R"({"a" 1})",
        R"({a:1})",
        R"({"a":1,})",
        R"([1,])",
        R"([,1])",
        R"({"a":1 "b":2})",
        R"([1 2])",
        R"({"a":1]})",
        R"([1})",
        "tru",
        "nul",
        "falsey",
        "true false",
        "[true,]",
        R"({,})",
        R"({"a":[}])",
        "[[]",
        "[]]",
    };
    return texts;
}

TEST(JsonEventScannerTest, DecoderParsesAndRejectsExactlyAsNlohmann) {
    for (const std::string& text : scannerSamples()) {
        expectAsNlohmann(text);
    }
}

// mt19937's sequence is fixed by the C++ standard, so every run on every platform makes the same
// mutated texts, and a failing text printed by expectAsNlohmann can be replayed.
TEST(JsonEventScannerTest, MutatedRepliesParseAndFailAsWithNlohmann) {
    // Every sample with bytes changed, cut or repeated at random places, with a fixed seed: the texts a
    // broken or hostile reply brings, near the valid ones.
    std::mt19937 random(20261213);
    // Bytes an edit may write: JSON punctuation, white space, digits, number and literal letters,
    // high bytes and a NUL. sizeof - 1 drops only the literal's own terminator, so the NUL and the
    // u after it stay in the alphabet.
    static constexpr char kBytes[] =
        "{}[],:\"\\/ \t\n0123456789-+.eEtrufalsn\x80\xBF\xC3\xE4\xED\xF0\xFF\x00u";
    const std::string alphabet(kBytes, sizeof kBytes - 1);
    for (const std::string& sample : scannerSamples()) {
        for (int round = 0; round < 60; ++round) {
            std::string text = sample;
            const int edits = 1 + static_cast<int>(random() % 3);
            // Stops editing once an erase or resize has emptied the text, since random() %
            // text.size() would then divide by zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                switch (random() % 4) {
                    case 0:
                        text[at] = alphabet[random() % alphabet.size()];
                        break;
                    case 1:
                        text.erase(at, 1 + random() % 3);
                        break;
                    case 2:
                        text.insert(at, 1, alphabet[random() % alphabet.size()]);
                        break;
                    default:
                        // Cuts the text at 'at', keeping 0 to size-1 bytes, like a reply that
                        // stops in the middle of a value.
                        text.resize(at);
                        break;
                }
            }
            expectAsNlohmann(text);
        }
    }
}

/// Counts the events and refuses the one it is told to.
struct RefusingHandler {
    int refuseAt = -1;
    int events = 0;
    // Post-increment compares the index before counting it. With refuseAt 2 the first two events
    // pass, the third returns false, and events ends at 3.
    bool take() { return events++ != refuseAt; }
    bool null() { return take(); }
    bool boolean(bool) { return take(); }
    bool number_integer(std::int64_t) { return take(); }
    bool number_unsigned(std::uint64_t) { return take(); }
    bool number_float(double, const std::string&) { return take(); }
    bool string(std::string&) { return take(); }
    bool key(std::string&) { return take(); }
    bool start_object(std::size_t) { return take(); }
    bool end_object() { return take(); }
    bool start_array(std::size_t) { return take(); }
    bool end_array() { return take(); }
};

TEST(JsonEventScannerTest, StopsAtTheFirstEventTheHandlerRefuses) {
    const std::string text = R"({"a":[1,-2,3.5,"s",true,null],"b":{}})";
    RefusingHandler all;
    ASSERT_TRUE(JsonEventScanner::scan(text, all));
    // The 14 events are start_object, key a, start_array, the six values, end_array, key b,
    // start_object, end_object and the last end_object.
    EXPECT_EQ(all.events, 14);
    for (int refuse = 0; refuse < all.events; ++refuse) {
        RefusingHandler handler;
        handler.refuseAt = refuse;
        // scan must return false once a callback does, and events equal to refuse + 1 shows that
        // no callback ran after the refused one.
        EXPECT_FALSE(JsonEventScanner::scan(text, handler)) << refuse;
        EXPECT_EQ(handler.events, refuse + 1) << refuse;
    }
}

TEST(JsonEventScannerTest, NestingFarPastTheDecodersLimitNeitherOverflowsNorParses) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    RefusingHandler handler;
    // The scanner must get through 100000 levels without exhausting the stack and call the text
    // valid. Rejecting it is left to parseBounded's depth limit.
    EXPECT_TRUE(JsonEventScanner::scan(deep, handler));
    json parsed;
    EXPECT_FALSE(ReplyDecoder::parseBounded(deep, parsed));
    // These are bare arrays with no wrapping object, so kMaxDepth brackets are exactly kMaxDepth
    // levels and must still parse.
    const std::string limit =
        std::string(ReplyDecoder::kMaxDepth, '[') + std::string(ReplyDecoder::kMaxDepth, ']');
    EXPECT_TRUE(ReplyDecoder::parseBounded(limit, parsed));
}

}  // namespace
}  // namespace vomo
