// The same reply bytes through nlohmann's tree (`decode`) and through the faster parser's document
// (`decodeDocument`): equal outcomes and errors, equal readings and equal records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Location/SavedAddressList.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestRow.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/Values.h"

namespace vomo {
namespace {

namespace pf = platform::foundation;
using pf::JsonView;

/// Which parser the document path ends on: the faster one, or nlohmann's after a refusal.
enum class Path { Fast, Fallback, None };

// path is the parser the document side must end on; markers defaults to none, which most cases
// use.
struct DifferentialCase {
    const char* name;
    std::optional<std::string> text;
    Path path;
    unsigned markers = kNoMarker;
};

// Wraps the arrays in {"a":...}, so the depth is arrays + 1: nestedReply(511) is the 512-level
// case.
std::string nestedReply(int arrays) {
    return "0({\"a\":" + std::string(arrays, '[') + std::string(arrays, ']') + "})";
}

// One goods row with a mismatched value in most fields: a number text with trailing letters, -0, a
// boolean and a word text, arrays and objects inside, a null, the largest unsigned 64-bit value
// and a negative integer.
const std::string kGoodsRow =
    R"({"id":7,"description":"fresh","commoName":"Milk","price":"12.50abc","salePrice":12.5,)"
    R"("marketPrice":-0,"stock":0,"quantity":"3","limitBuyNum":true,"isLifeService":"yes",)"
    R"("images":["a.jpg",{"w":1}],"tag":{"b":2,"a":[null,1.5e3]},"promotionTag":null,"explanation":"x",)"
    R"("timeRemain":18446744073709551615,"secKillState":-42,"showPromotion":0.0,"words":["w",1,null]})";

// Fallback here covers integers past 64 bits in either direction and a leading byte-order mark. A
// number past a double, invalid UTF-8, lone surrogates, a raw control character and 513 levels
// give no reply on either path.
const std::vector<DifferentialCase>& differentialCases() {
    static const std::vector<DifferentialCase> cases = {
        {"goods page", "0({\"code\":\"0\",\"obj\":{\"rows\":[" + kGoodsRow + "," + kGoodsRow + ",7,null]}})",
         Path::Fast},
        {"addresses in a list",
         R"(0({"code":0,"obj":[{"province":"root1","provinceName":"Zhe","lat":"30.5","lng":120.25,)"
         R"("isdefault":"1","addressNo":12345678901234},{"city":"rootX","cityName":"Hz","lat":null}]}))",
         Path::Fast},
        {"addresses in a text", R"(0({"code":"0","obj":"[{\"city\":\"Hz\",\"lat\":\"1\"}]"}))", Path::Fast},
        {"a key given twice keeps the last",
         R"(0({"code":"1","msg":"a","code":"0","obj":{"rows":[{"id":1,"id":2,"price":5,"price":null}]}}))",
         Path::Fast},
        {"numbers as texts and texts as numbers",
         R"(0({"code":" 7 ","total":"12abc","f":"1.2.3","b":"true","n":-9223372036854775808,"z":-0.0,)"
         R"("tiny":1e-400,"big":1.7976931348623157e308,"u":"\u0000x"}))",
         Path::Fast},
        {"an integer past 64 bits", R"(0({"code":"0","obj":{"rows":[{"id":18446744073709551616}]}}))",
         Path::Fallback},
        {"a negative integer past 64 bits", R"(0({"code":-9223372036854775809}))", Path::Fallback},
        {"a number past a double", R"(0({"code":1e400}))", Path::None},
        {"a byte-order mark", "0(\xEF\xBB\xBF{\"code\":\"0\"})", Path::Fallback},
        {"invalid UTF-8", "0({\"msg\":\"\xff\"})", Path::None},
        {"a lone high surrogate", R"(0({"msg":"\ud800"}))", Path::None},
        {"a lone low surrogate", R"(0({"msg":"\udc00"}))", Path::None},
        {"a surrogate pair", R"(0({"msg":"\ud83d\ude00"}))", Path::Fast},
        {"a control character in a text", "0({\"msg\":\"a\x01\"})", Path::None},
        {"512 levels", nestedReply(511), Path::Fast},
        {"513 levels", nestedReply(512), Path::None},
        {"top-level array", "0([1,2])", Path::None},
        {"broken", "0({\"code\":)", Path::None},
        {"trailing text", "0({\"code\":1} x)", Path::None},
        {"too short", "0(", Path::None},
        {"no text", std::nullopt, Path::None},
        {"null gives nothing", "0(null)", Path::None, kNullGivesNothing},
        {"null without the marker", "0(null)", Path::None},
        {"empty object", "0({})", Path::Fast},
    };
    return cases;
}

/// What a record's table writes back: equal for equal records.
template <typename T>
nlohmann::json written(const T& record) {
    nlohmann::json out = nlohmann::json::object();
    pf::keyValuesInto(record, out);
    return out;
}

template <typename T>
nlohmann::json writtenList(const std::vector<std::shared_ptr<T>>& records) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& record : records) {
        out.push_back(written(*record));
    }
    return out;
}

// The keys the cases use, plus missing, which no case has, so the absent-key readings are compared
// too.
const std::vector<std::string> kReadKeys = {"code", "msg",  "obj", "total", "f",  "b",     "n",
                                            "z",    "tiny", "big", "u",     "id", "price", "missing"};

/// Every forgiving reading of `key` in `dict` through the view equals the tree's.
void expectSameReadings(JsonView view, const nlohmann::json& tree, const std::string& where) {
    for (const auto& key : kReadKeys) {
        SCOPED_TRACE(where + " key " + key);
        EXPECT_EQ(pf::hasKey(view, key), pf::hasKey(tree, key));
        EXPECT_EQ(pf::textForKey(view, key), pf::textForKey(tree, key));
        EXPECT_EQ(pf::stringForKey(view, key), pf::stringForKey(tree, key));
        EXPECT_EQ(pf::integerForKey(view, key), pf::integerForKey(tree, key));
        const double viewDouble = pf::doubleForKey(view, key);
        const double treeDouble = pf::doubleForKey(tree, key);
        // NaN never equals itself, so v != v detects it: the readings agree if they are equal or
        // both NaN.
        EXPECT_TRUE(viewDouble == treeDouble || (viewDouble != viewDouble && treeDouble != treeDouble));
        EXPECT_EQ(pf::floatForKey(view, key), pf::floatForKey(tree, key));
        EXPECT_EQ(pf::boolForKey(view, key), pf::boolForKey(tree, key));
        EXPECT_EQ(pf::description(pf::valueForKey(view, key)), pf::description(pf::valueForKey(tree, key)));
        EXPECT_EQ(pf::textEquals(pf::valueForKey(view, key), "0"),
                  pf::textEquals(pf::valueForKey(tree, key), "0"));
        // The view answers presence through isPresent(); the tree side gets a json reference back
        // and asks pf::isPresent.
        EXPECT_EQ(pf::dictionaryForKey(view, key).isPresent(),
                  pf::isPresent(pf::dictionaryForKey(tree, key)));
        // Arrays are compared by size only here; the test compares their rows one by one.
        EXPECT_EQ(pf::arrayForKey(view, key).size(), pf::arrayForKey(tree, key).size());
    }
}

/// No log listens, as in a shopper's app: a listening log sends every reply through nlohmann's tree.
class ReplyDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override { pf::setLogOutput(nullptr); }
    // Restores stderr so test suites run afterwards keep their log output.
    void TearDown() override { pf::setLogOutput(stderr); }
};

TEST_F(ReplyDocumentTest, TheDocumentPathMatchesTheTreePath) {
    for (const auto& c : differentialCases()) {
        SCOPED_TRACE(c.name);
        ReplyDecoder::Outcome tree = ReplyDecoder::decode(c.text, c.markers, "test");
        ReplyDecoder::DocumentOutcome document = ReplyDecoder::decodeDocument(c.text, c.markers, "test");

        // Both sides must agree on having a reply and an error before anything else is read; these
        // ASSERTs end the whole test at the first case that disagrees.
        ASSERT_EQ(document.document != nullptr, tree.reply != nullptr);
        ASSERT_EQ(document.error.has_value(), tree.error.has_value());
        if (tree.error) {
            EXPECT_EQ(document.error->domain, tree.error->domain);
            EXPECT_EQ(document.error->code, tree.error->code);
            EXPECT_EQ(document.error->description, tree.error->description);
        }
        // There is no reply on the tree side, so the case must be marked None and the document's
        // view must be absent too.
        if (!tree.reply) {
            EXPECT_EQ(c.path, Path::None);
            EXPECT_FALSE(document.reply().isPresent());
            continue;
        }
        const JsonView reply = document.reply();
        // tree() is null exactly when the view reads the fast parser's document; a Fallback reply
        // carries nlohmann's tree instead.
        EXPECT_EQ(reply.tree() == nullptr, c.path == Path::Fast);
        EXPECT_NE(c.path, Path::None);
        // toJson rebuilds a nlohmann value from the view, so the whole reply is compared before
        // the key-by-key readings.
        EXPECT_EQ(reply.toJson(), *tree.reply);
        EXPECT_EQ(pf::description(reply), pf::description(*tree.reply));

        expectSameReadings(reply, *tree.reply, "reply");
        // Cases without obj or rows still reach these lines, and their readings and row counts
        // must then agree on both sides. The next test backs this up by pinning actual values.
        const JsonView obj = pf::dictionaryForKey(reply, "obj");
        const nlohmann::json& treeObj = pf::dictionaryForKey(*tree.reply, "obj");
        expectSameReadings(obj, treeObj, "obj");
        const JsonView rows = pf::arrayForKey(obj, "rows");
        const nlohmann::json& treeRows = pf::arrayForKey(treeObj, "rows");
        ASSERT_EQ(rows.size(), treeRows.size());
        for (std::size_t i = 0; i < treeRows.size(); ++i) {
            // Each row, including the bare 7 and the null in the goods page, is read through the
            // same forgiving calls on both sides.
            expectSameReadings(pf::valueAtIndex(rows, i), pf::valueAtIndex(treeRows, i), "row");
        }

        // Records mapped from the rows, from the whole reply as one GoodsModel, and as addresses
        // must all write back equal. Addresses take one call on the view, but listInReply and then
        // addressesFromList on the tree.
        EXPECT_EQ(writtenList(pf::sharedObjectArrayWithKeyValuesArray<GoodsModel>(rows)),
                  writtenList(pf::sharedObjectArrayWithKeyValuesArray<GoodsModel>(treeRows)));
        EXPECT_EQ(written(pf::objectWithKeyValues<GoodsModel>(reply)),
                  written(pf::objectWithKeyValues<GoodsModel>(*tree.reply)));
        EXPECT_EQ(
            writtenList(SavedAddressList::addressesInReply(reply)),
            writtenList(SavedAddressList::addressesFromList(SavedAddressList::listInReply(*tree.reply))));
    }
}

TEST_F(ReplyDocumentTest, RecordsMapFromTheDocumentAsFromTheTree) {
    // The differential table above could pass with both sides empty; this pins what the records hold.
    const std::string text = "0({\"code\":\"0\",\"obj\":{\"rows\":[" + kGoodsRow + "]}})";
    ReplyDecoder::DocumentOutcome document = ReplyDecoder::decodeDocument(text, kNoMarker, "test");
    // A null tree proves the fast parser read this reply, so every value checked below comes from
    // that path.
    ASSERT_EQ(document.reply().tree(), nullptr);
    auto goods = pf::sharedObjectArrayWithKeyValuesArray<GoodsModel>(
        pf::arrayForKey(pf::dictionaryForKey(document.reply(), "obj"), "rows"));
    ASSERT_EQ(goods.size(), 1u);
    const nlohmann::json record = written(*goods[0]);
    // The numbers 7 and 0 are written back as the texts "7" and "0".
    EXPECT_EQ(record["id"], "7");
    EXPECT_EQ(record["description"], "fresh");
    EXPECT_EQ(record["stock"], "0");
    EXPECT_EQ(record["price"], 12.5);  // the leading number of the text
    EXPECT_EQ(record["images"], nlohmann::json::parse(R"(["a.jpg",{"w":1}])"));
    // 1.5e3 reads back as 1500.0, and the tag object compares equal whatever the key order in the
    // input.
    EXPECT_EQ(record["tag"], nlohmann::json::parse(R"({"a":[null,1500.0],"b":2})"));
    // The null promotionTag is left out of the record rather than written as null.
    EXPECT_FALSE(record.contains("promotionTag"));

    const std::string addresses =
        R"(0({"obj":[{"province":"root1","provinceName":"Zhe","lat":"30.5","lng":120.25}]}))";
    ReplyDecoder::DocumentOutcome list = ReplyDecoder::decodeDocument(addresses, kNoMarker, "test");
    auto saved = SavedAddressList::addressesInReply(list.reply());
    ASSERT_EQ(saved.size(), 1u);
    // province holds provinceName's Zhe, not the province field's root1, and the text "30.5" is
    // read as a double.
    EXPECT_EQ(saved[0]->province, "Zhe");
    EXPECT_DOUBLE_EQ(saved[0]->latitude, 30.5);
    EXPECT_DOUBLE_EQ(saved[0]->longitude, 120.25);
}

TEST_F(ReplyDocumentTest, LogLinesAreTheTreePaths) {
    // One reply that parses and one that fails, so the success lines and the failure lines are
    // both compared.
    for (const std::string text : {"0({\"code\":\"0\",\"b\":1,\"a\":[1.5]})", "0({\"code\":)"}) {
        std::vector<std::string> treeLines;
        {
            // Each capture lives only for its own decode, so the two line lists cannot mix.
            pf::LogCapture capture;
            (void)ReplyDecoder::decode(text, kNoMarker, "rq");
            treeLines = capture.lines();
        }
        pf::LogCapture capture;
        ReplyDecoder::DocumentOutcome outcome = ReplyDecoder::decodeDocument(text, kNoMarker, "rq");
        EXPECT_EQ(capture.lines(), treeLines) << text;
        EXPECT_FALSE(treeLines.empty());
        // Even with a capture listening, a parsed reply must still come from the fast document and
        // not from the tree.
        if (outcome.document) {
            EXPECT_EQ(outcome.reply().tree(), nullptr) << "logging still reads simdjson's document";
        }
    }
}

// The order is the point. second is parsed while first is still held, first is then dropped, and
// third is parsed while second is still alive; each must still read its own n.
TEST_F(ReplyDocumentTest, ADocumentOutlivesTheNextParseOnItsThread) {
    // Parsers are handed on between documents: one still held must keep its own values.
    ReplyDecoder::DocumentOutcome first =
        ReplyDecoder::decodeDocument("0({\"n\":\"first\"})", kNoMarker, "t");
    ReplyDecoder::DocumentOutcome second =
        ReplyDecoder::decodeDocument("0({\"n\":\"second\",\"pad\":[1,2,3,4,5,6,7,8]})", kNoMarker, "t");
    first = {};
    ReplyDecoder::DocumentOutcome third =
        ReplyDecoder::decodeDocument("0({\"n\":\"third\"})", kNoMarker, "t");
    EXPECT_EQ(pf::textForKey(second.reply(), "n"), "second");
    EXPECT_EQ(pf::textForKey(third.reply(), "n"), "third");
}

}  // namespace
}  // namespace vomo
