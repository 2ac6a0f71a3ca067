/*
 * Checks MallRequestFrame, which sends one mall request described by a MallRequestRow and reports
 * its outcome to a completion of one of seven shapes. The row gives the path, the query or form
 * values and how each is escaped, and the test that decides whether a reply passed. It also says
 * where records and the part are found, and whether to alert or log. MallShapes turns a typed
 * completion into the Handler that send calls. The fixture's server answers one path per outcome,
 * and recorder writes each call as one text line, so every outcome is compared as a string.
 */
#include "app/Mall/MallRequestFrame.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "app/Mall/MallShapes.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlError.h"
#include "platform/ui/AlertView.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;
using platform::ui::AlertView;

/// A record that shows which element it was made from.
struct Named {
    // Absent when the element has no text under "n".
    std::optional<std::string> n;
    static Named initWithAttributes(const json& attributes) {
        return Named{platform::foundation::stringForKey(attributes, "n")};
    }
    // Used by the frame's log line for records, which prints (<Named a>, <Named b>).
    std::string description() const { return "<Named " + n.value_or("(null)") + ">"; }
};

// A reply object with a result key shows as R plus that result, so the passing reply reads Rtrue
// whatever other keys it has; other values are dumped as JSON, so the part shows as {"p":1}.
std::string show(const json& value) {
    if (value.is_null())
        return "nil";
    if (value.is_object() && value.contains("result"))
        return "R" + value["result"].dump();
    return value.dump();
}

// An error shows as E plus its code, for example E3840 for the parse failure; no error shows as
// nil.
std::string show(const MallError& error) {
    return error ? "E" + std::to_string(error->code) : "nil";
}

// Absent records show as nil and an empty list as [], so the two stay apart in the expectations; a
// record without n shows as ?.
std::string show(const MallRecords<Named>& records) {
    if (!records)
        return "nil";
    std::string out = "[";
    for (std::size_t i = 0; i < records->size(); ++i)
        out += (i ? "," : "") + (*records)[i].n.value_or("?");
    return out + "]";
}

/// A row of `shape` on the path of one outcome; its records are the "list" elements, its part "part".
MallRequestRow rowFor(MallShape shape, const std::string& outcome) {
    MallRequestRow row;
    row.method = "requestTestCompletion:";
    // The path has no leading slash; the frame puts it after the server base and a slash, so the
    // server sees /o/<outcome>.
    row.path = "o/" + outcome + "?jsonpCallback=0";
    // Records come from the reply's "list" array and the part from its "part" key, both of which
    // the passing reply has.
    row.recordsFrom = MallRecordsFrom::Array;
    row.recordsPath = "list";
    row.listName = "list";
    row.partKey = "part";
    row.shape = shape;
    return row;
}

/// The handler of `shape` that writes its arguments into `calls`, one line per call.
MallRequestFrame::Handler recorder(const MallRequestRow& row, std::vector<std::string>& calls) {
    // put holds calls by reference, so calls must outlive the request; callsOf keeps it alive
    // until the requests settle.
    auto put = [&calls](std::string line) { calls.push_back(std::move(line)); };
    switch (row.shape) {
        case MallShape::ReplyError:
            return MallShapes::replyError(
                [put](const json& r, const MallError& e) { put(show(r) + " " + show(e)); });
        case MallShape::RecordsError:
            return MallShapes::recordsError<Named>(
                row,
                [put](const MallRecords<Named>& l, const MallError& e) { put(show(l) + " " + show(e)); });
        case MallShape::ErrorReply:
            return MallShapes::errorReply(
                [put](const MallError& e, const json& r) { put(show(e) + " " + show(r)); });
        case MallShape::RecordsErrorReply:
            return MallShapes::recordsErrorReply<Named>(
                row, [put](const MallRecords<Named>& l, const MallError& e, const json& r) {
                    put(show(l) + " " + show(e) + " " + show(r));
                });
        case MallShape::ReplyRecordsError:
            return MallShapes::replyRecordsError<Named>(
                row, [put](const json& r, const MallRecords<Named>& l, const MallError& e) {
                    put(show(r) + " " + show(l) + " " + show(e));
                });
        case MallShape::RecordsPartError:
            return MallShapes::recordsPartError<Named>(
                row, [put](const MallRecords<Named>& l, const json& p, const MallError& e) {
                    put(show(l) + " " + show(p) + " " + show(e));
                });
        // The cart shape gets its three lists and its cart value from a split function. Here these
        // are all records, a list of the first one, a list of the rest, and the reply's "part",
        // giving [a,b] [a] [b] nil {"p":1} for the passing reply.
        case MallShape::Cart:
            return MallShapes::cart<Named>(
                [put](const MallRecords<Named>& all, const MallRecords<Named>& other,
                      const MallRecords<Named>& sea, const MallError& e, const json& cart) {
                    put(show(all) + " " + show(other) + " " + show(sea) + " " + show(e) + " " + show(cart));
                },
                [row](const json& reply) {
                    auto all = MallShapes::records<Named>(row, reply);
                    // Splitting at begin()+1 needs at least one record, as the passing reply's two
                    // records give.
                    std::vector<Named> first(all.begin(), all.begin() + 1);
                    std::vector<Named> rest(all.begin() + 1, all.end());
                    return std::tuple<MallRecords<Named>, MallRecords<Named>, MallRecords<Named>, json>(
                        all, first, rest, platform::foundation::valueForKey(reply, "part"));
                });
    }
    // An empty handler for a shape outside the switch.
    return {};
}

class MallRequestFrameTest : public MallFixture {
  protected:
    // Each path stands for one outcome: no text, unparsable text, a passing reply, a failed result
    // and an HTTP 500. mall() gives the JSON text inside 0( and ); as the log test's responseStr
    // lines show.
    void SetUp() override {
        MallFixture::SetUp();
        server.reply("/o/notext", TestServer::Reply::text(""));
        server.reply("/o/parse", mall("oops"));
        server.reply("/o/passed",
                     mall(R"({"result":true,"list":[{"n":"a"},{"n":"b"}],"part":{"p":1},"message":"x"})"));
        server.reply("/o/failed", mall(R"({"result":false,"message":"没有了"})"));
        // The status 500 is what makes this the transport outcome, E-1011 in the table below.
        server.reply("/o/transport", TestServer::Reply::text("down", 500));
    }

    /// The calls of the completion of one request of `row`.
    std::vector<std::string> callsOf(const MallRequestRow& row,
                                     const std::vector<MallArgument>& arguments = {}) {
        std::vector<std::string> calls;
        // The manager's own HTTP client is used so that manager->cancel() reaches the request.
        MallRequestFrame::send(manager->httpClient(), row, arguments, recorder(row, calls));
        EXPECT_TRUE(settleRequests());
        return calls;
    }
};

// Every shape is called exactly once for each outcome, with the arguments the table lists in the
// order notext, parse, passed, failed, transport. Traced for RecordsErrorReply: no text gives all
// nil; unparsable text gives only the parse error; a passing reply gives records [a,b] and the
// reply; a failed result gives an empty list with the reply and no error; the 500 gives an empty
// list and its error.
TEST_F(MallRequestFrameTest, EveryShapePassesWhatItsOutcomeGives) {
    const std::vector<std::string> outcomes = {"notext", "parse", "passed", "failed", "transport"};
    // Where shapes differ: ReplyError drops the reply of a failed result; RecordsPartError puts a
    // failed reply in the part slot and gives nil records on a transport error; ReplyRecordsError
    // gives a nil reply but an empty list on a transport error.
    const std::vector<std::pair<MallShape, std::vector<std::string>>> cases = {
        {MallShape::ReplyError, {"nil nil", "nil E3840", "Rtrue nil", "nil nil", "nil E-1011"}},
        {MallShape::RecordsError, {"nil nil", "nil E3840", "[a,b] nil", "[] nil", "[] E-1011"}},
        {MallShape::ErrorReply, {"nil nil", "E3840 nil", "nil Rtrue", "nil Rfalse", "E-1011 nil"}},
        {MallShape::RecordsErrorReply,
         {"nil nil nil", "nil E3840 nil", "[a,b] nil Rtrue", "[] nil Rfalse", "[] E-1011 nil"}},
        {MallShape::ReplyRecordsError,
         {"nil nil nil", "nil nil E3840", "Rtrue [a,b] nil", "Rfalse [] nil", "nil [] E-1011"}},
        {MallShape::RecordsPartError,
         {"nil nil nil", "nil nil E3840", R"([a,b] {"p":1} nil)", "[] Rfalse nil", "nil nil E-1011"}},
        {MallShape::Cart,
         {"nil nil nil nil nil", "nil nil nil E3840 nil", R"([a,b] [a] [b] nil {"p":1})",
          "[] [] [] nil Rfalse", "[] [] [] E-1011 nil"}},
    };
    for (const auto& [shape, expected] : cases) {
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            const auto calls = callsOf(rowFor(shape, outcomes[i]));
            ASSERT_EQ(calls.size(), 1u) << static_cast<int>(shape) << " " << outcomes[i];
            EXPECT_EQ(calls[0], expected[i]) << static_cast<int>(shape) << " " << outcomes[i];
        }
    }
}

// A request cancelled through its manager while in flight calls no completion of any shape, even
// after its reply is released.
TEST_F(MallRequestFrameTest, ACancelledRequestOfAnyShapeCallsNothing) {
    server.reply("/o/held", TestServer::Reply::heldBack(mall(R"({"result":true})")));
    for (MallShape shape :
         {MallShape::ReplyError, MallShape::RecordsError, MallShape::ErrorReply, MallShape::RecordsErrorReply,
          MallShape::ReplyRecordsError, MallShape::RecordsPartError, MallShape::Cart}) {
        const MallRequestRow row = rowFor(shape, "held");
        std::vector<std::string> calls;
        MallRequestFrame::send(manager->httpClient(), row, {}, recorder(row, calls));
        const std::size_t before = server.requestCount();
        // Waiting until the server has counted the request makes the cancel hit a request in
        // flight rather than one not yet sent.
        ASSERT_TRUE(runUntil([&] { return server.requestCount() > before; }));
        manager->cancel();
        // Only now does the held reply go out, after the cancel.
        server.releaseHeld();
        ASSERT_TRUE(settleRequests());
        EXPECT_TRUE(calls.empty()) << static_cast<int>(shape);
    }
}

// Reply text loses two characters at each end before JSON parsing, counted as characters so that
// multibyte characters at the ends are removed whole. Text under four characters is a parse
// failure, and empty text gives nothing at all. JSON that is not an object passes no test but is
// not an error either.
TEST_F(MallRequestFrameTest, RepliesAreUnwrappedByTwoCharactersOnEachSide) {
    const MallRequestRow row = rowFor(MallShape::ErrorReply, "x");
    MallRequestRow nullRow = row;
    nullRow.nullIsNothing = true;
    struct Case {
        const char* text;
        const MallRequestRow* row;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"(0({"result":true});)", &row, "nil Rtrue"},
        {R"(寿({"result":true})。)", &row, "nil Rtrue"},  // characters, not bytes
        {"0()", &row, "E3840 nil"},                       // under four characters
        {"", &row, "nil nil"},                            // no text at all
        {"0(5);", &row, "nil nil"},                       // not an object: fails the test, passed on as nil
        {"0([1,2]);", &row, "nil nil"},
        {"0(null);", &row, "nil nil"},
        {"0(null);", &nullRow, "nil nil"},  // the parse-failure arguments with no error
        {"0({\"result\":);", &row, "E3840 nil"},
    };
    for (const Case& c : cases) {
        server.replyOnce("/o/x", TestServer::Reply::bytes(c.text, "application/javascript"));
        const auto calls = callsOf(*c.row);
        ASSERT_EQ(calls.size(), 1u) << c.text;
        EXPECT_EQ(calls[0], c.expected) << c.text;
    }
    // The "null" check gives the parse-failure arguments: nil records, not the empty list of a failed test.
    MallRequestRow recordsRow = rowFor(MallShape::RecordsError, "x");
    recordsRow.nullIsNothing = true;
    server.replyOnce("/o/x", mall("null"));
    EXPECT_EQ(callsOf(recordsRow), std::vector<std::string>{"nil nil"});
    recordsRow.nullIsNothing = false;
    server.replyOnce("/o/x", mall("null"));
    EXPECT_EQ(callsOf(recordsRow), std::vector<std::string>{"[] nil"});
}

// passes reads the key its test names. Result passes on true, "yes", "1" or 1 and fails on false,
// "0", null, an array or no result. Code200 needs a code of exactly "200" or 200, so "200 " and
// "2000" fail. CodePresent takes any non-null code, even "-1" or 0, and None passes any object. A
// reply that is not an object fails every test, None on null included.
TEST(MallReplyTest, TestsReadTheirKeysAsTheRowSays) {
    struct Case {
        MallTest test;
        const char* reply;
        bool passes;
    };
    const std::vector<Case> cases = {
        {MallTest::Result, R"({"result":true})", true},
        {MallTest::Result, R"({"result":"yes"})", true},
        {MallTest::Result, R"({"result":"1"})", true},
        {MallTest::Result, R"({"result":1})", true},
        {MallTest::Result, R"({"result":false})", false},
        {MallTest::Result, R"({"result":"0"})", false},
        {MallTest::Result, R"({"result":null})", false},
        {MallTest::Result, R"({"result":[1]})", false},
        {MallTest::Result, R"({"code":"200"})", false},
        {MallTest::Code200, R"({"code":"200"})", true},
        {MallTest::Code200, R"({"code":200})", true},
        {MallTest::Code200, R"({"code":"200 "})", false},
        {MallTest::Code200, R"({"code":"2000"})", false},
        {MallTest::Code200, R"({"code":["200"]})", false},
        {MallTest::Code200, R"({"result":true})", false},
        {MallTest::CodePresent, R"({"code":"-1"})", true},
        {MallTest::CodePresent, R"({"code":0})", true},
        {MallTest::CodePresent, R"({"code":null})", false},
        {MallTest::CodePresent, R"({"result":true})", false},
        {MallTest::None, R"({"result":false})", true},
        {MallTest::None, R"({})", true},
        {MallTest::None, "7", false},
        {MallTest::Result, "true", false},
        {MallTest::None, "null", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MallRequestFrame::passes(c.test, json::parse(c.reply)), c.passes)
            << static_cast<int>(c.test) << " " << c.reply;
    }
}

// An alert appears only for a row with alert set whose reply failed its test. It carries the fixed
// title, the reply's message and one fixed button, with no delegate, and the completion still gets
// its usual failed-test arguments.
TEST_F(MallRequestFrameTest, OnlyAnAlertRowShowsItsFailureAndOnlyOnAFailedTest) {
    MallRequestRow row = rowFor(MallShape::RecordsError, "failed");
    // Without the alert flag the failed reply shows nothing.
    callsOf(row);
    EXPECT_TRUE(AlertView::shownAlerts().empty());

    row.alert = true;
    EXPECT_EQ(callsOf(row), std::vector<std::string>{"[] nil"});
    ASSERT_EQ(AlertView::shownAlerts().size(), 1u);
    const auto alert = AlertView::shownAlerts()[0];
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "没有了");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(alert->delegate(), nullptr);

    // For the other four outcomes no alert is added, with or without the flag; the count stays at
    // the one from the failed reply.
    for (const char* outcome : {"passed", "parse", "transport", "notext"}) {
        callsOf(rowFor(MallShape::RecordsError, outcome));
        MallRequestRow quiet = rowFor(MallShape::RecordsError, outcome);
        quiet.alert = true;
        callsOf(quiet);
        EXPECT_EQ(AlertView::shownAlerts().size(), 1u) << outcome;
    }
}

// Query values follow the row's path, which already holds ?jsonpCallback=0, as &key=value pairs in
// row order. EscapedTwice percent-escapes the value and then escapes the result again, and Escaped
// does it once. Text puts the value in raw, Number writes the integer, and Fixed writes the row's
// own value without taking an argument.
TEST_F(MallRequestFrameTest, AddressesCarryThePathAsItStandsAndEscapeEachPass) {
    MallRequestRow row;
    row.method = "requestSearchCompletion:";
    row.path = "/mall/search.ihtml?jsonpCallback=0";
    row.query = {{"keyword", MallValue::EscapedTwice},
                 {"word", MallValue::Escaped},
                 {"plain", MallValue::Text},
                 {"pageNo", MallValue::Number},
                 {"sort", MallValue::Fixed, "desc"}};
    // The frame joins base and path with a slash even though this path starts with one, so the
    // expected URL has a doubled slash.
    const std::string base = server.baseUrl() + "/";
    struct Case {
        std::vector<MallArgument> arguments;
        std::string query;
    };
    // Four arguments feed five query items because the Fixed sort takes none. In the first case
    // the space becomes %20 when escaped once and %2520 when escaped twice, as word and keyword
    // show.
    const std::vector<Case> cases = {
        {{std::string("牛奶 2"), std::string("牛奶 2"), std::string("milk"), 3L},
         "&keyword=%25E7%2589%259B%25E5%25A5%25B6%25202&word=%E7%89%9B%E5%A5%B6%202&plain=milk&pageNo=3&sort="
         "desc"},
        // An ampersand, equals sign, plus or question mark cannot start another pair.
        {{std::string("A&B"), std::string("a=b+c?d#e"), std::string("x"), 1L},
         "&keyword=A%2526B&word=a%3Db%2Bc%3Fd%23e&plain=x&pageNo=1&sort=desc"},
        // Absent texts go in as "(null)", escaped as any text is.
        {{std::nullopt, std::nullopt, std::nullopt, 0L},
         "&keyword=(null)&word=(null)&plain=(null)&pageNo=0&sort=desc"},
        // Ordinary values travel unchanged by either pass.
        {{std::string("milk-2_x.y~"), std::string("a/b:c;d@e,f"), std::string("ok"), 12L},
         "&keyword=milk-2_x.y~&word=a/b:c;d@e,f&plain=ok&pageNo=12&sort=desc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MallRequestFrame::request(row, c.arguments).url,
                  base + "/mall/search.ihtml?jsonpCallback=0" + c.query);
    }

    // Sent, the doubled slash after the host arrives as it stands.
    server.reply("/mall/search.ihtml", mall(R"({"result":true})"));
    row.shape = MallShape::ReplyError;
    // Sending needs a shape, so ReplyError is set; the second case's arguments are reused.
    callsOf(row, cases[1].arguments);
    EXPECT_EQ(server.lastRequest().target, "//mall/search.ihtml?jsonpCallback=0" + cases[1].query);
}

// A Text value with a space and non-ASCII characters cannot form a URL, so the request fails
// unsent with empty records and E-1000. Escaped, the same value is sent and the passing reply
// gives [a,b].
TEST_F(MallRequestFrameTest, AValueThatBreaksTheAddressFailsUnsent) {
    MallRequestRow row = rowFor(MallShape::RecordsError, "passed");
    row.query = {{"word", MallValue::Text}};
    EXPECT_EQ(callsOf(row, {std::string("牛奶 2")}), std::vector<std::string>{"[] E-1000"});
    EXPECT_EQ(server.requestCount(), 0u);
    // Escaped, the same value goes.
    row.query = {{"word", MallValue::Escaped}};
    EXPECT_EQ(callsOf(row, {std::string("牛奶 2")}), std::vector<std::string>{"[a,b] nil"});
    EXPECT_EQ(server.requestCount(), 1u);
}

// With formPost the values go in a POST body and the target keeps only the row's path. The Fixed
// field takes no argument, so two arguments fill content and name, and the absent name is sent as
// (null). form() reads the body back as raw text, ampersand and spaces included.
TEST_F(MallRequestFrameTest, AFormPostSendsItsFieldsInTheBody) {
    MallRequestRow row = rowFor(MallShape::ReplyError, "passed");
    row.formPost = true;
    row.query = {{"content", MallValue::Text}, {"type", MallValue::Fixed, "2"}, {"name", MallValue::Text}};
    EXPECT_EQ(callsOf(row, {std::string("坏了 & 退"), std::nullopt}), std::vector<std::string>{"Rtrue nil"});
    const auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/o/passed?jsonpCallback=0");
    EXPECT_EQ(seen.form(), (std::map<std::string, std::string>{
                               {"content", "坏了 & 退"}, {"type", "2"}, {"name", "(null)"}}));
}

// An htmlOnly row refuses the mall's usual reply type with E-1016 but takes an HTML reply. An
// ordinary row takes either, and requests after an htmlOnly one take any type again.
TEST_F(MallRequestFrameTest, OnlyTheHtmlOnlyRequestRefusesOtherContentTypes) {
    MallRequestRow feedback = rowFor(MallShape::ReplyError, "passed");
    feedback.htmlOnly = true;
    EXPECT_EQ(callsOf(feedback), std::vector<std::string>{"nil E-1016"});
    server.replyOnce("/o/html", TestServer::Reply::html(R"(0({"result":true});)"));
    EXPECT_EQ(callsOf(rowFor(MallShape::ReplyError, "html")), std::vector<std::string>{"Rtrue nil"});
    feedback.path = "o/html?jsonpCallback=0";
    server.replyOnce("/o/html", TestServer::Reply::html(R"(0({"result":true});)"));
    EXPECT_EQ(callsOf(feedback), std::vector<std::string>{"Rtrue nil"});
    // The requests after it take any type again.
    EXPECT_EQ(callsOf(rowFor(MallShape::ReplyError, "passed")), std::vector<std::string>{"Rtrue nil"});
}

// A request writes its log lines in a fixed order under its label, the row's method without the
// trailing colon: the URL, the raw response text, the parsed reply and then the records'
// descriptions. Unparsable text ends with the JSON parse error line instead, and a row may name
// its own label and fewer lines.
TEST_F(MallRequestFrameTest, LogLinesComeInTheFramesOrderUnderTheRequestsLabel) {
    std::vector<std::string> lines;
    auto mallLines = [&] {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.rfind("requestTest", 0) == 0 || line.rfind("json", 0) == 0)
                out.push_back(line);
        return out;
    };
    const std::string url = server.baseUrl() + "/o/passed?jsonpCallback=0";
    {
        platform::foundation::LogCapture log;
        callsOf(rowFor(MallShape::RecordsError, "passed"));
        lines = log.lines();
    }
    const std::string text =
        R"(0({"result":true,"list":[{"n":"a"},{"n":"b"}],"part":{"p":1},"message":"x"});)";
    // The parsed reply is dumped with its keys sorted, as nlohmann::json objects keep them, not in
    // the order received.
    EXPECT_EQ(
        mallLines(),
        (std::vector<std::string>{
            "requestTestCompletion->urlStr :" + url, "requestTestCompletion->responseStr :" + text,
            R"(requestTestCompletion->resultDic :{"list":[{"n":"a"},{"n":"b"}],"message":"x","part":{"p":1},"result":true})",
            "requestTestCompletion->list :(<Named a>, <Named b>)"}));
    {
        platform::foundation::LogCapture log;
        callsOf(rowFor(MallShape::RecordsError, "parse"));
        lines = log.lines();
    }
    EXPECT_EQ(mallLines(),
              (std::vector<std::string>{
                  "requestTestCompletion->urlStr :" + server.baseUrl() + "/o/parse?jsonpCallback=0",
                  "requestTestCompletion->responseStr :0(oops);",
                  "json解析失败：Error Domain=NSCocoaErrorDomain Code=3840 \"The data couldn't be read "
                  "because it isn't in the correct format.\""}));
    // A failed test writes no records line; a request may name fewer lines.
    MallRequestRow quiet = rowFor(MallShape::RecordsError, "failed");
    // kMallLogResult keeps just the parsed-reply line, and a failed test writes no records line
    // anyway; logLabel replaces the method name as the label.
    quiet.logLines = kMallLogResult;
    quiet.logLabel = "requestTestLabel";
    {
        platform::foundation::LogCapture log;
        callsOf(quiet);
        lines = log.lines();
    }
    EXPECT_EQ(mallLines(), std::vector<std::string>{
                               R"(requestTestLabel->resultDic :{"message":"没有了","result":false})"});
}

// An empty completion does not stop the frame: the request still goes out and the records line is
// still logged.
TEST_F(MallRequestFrameTest, ARequestWithoutACompletionStillRunsAndLogs) {
    platform::foundation::LogCapture log;
    MallRequestRow row = rowFor(MallShape::RecordsError, "passed");
    MallRequestFrame::send(manager->httpClient(), row, {},
                           MallShapes::recordsError<Named>(row, MallRecordsErrorCompletion<Named>{}));
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(log.contains("requestTestCompletion->list :(<Named a>, <Named b>)"));
}

}  // namespace
}  // namespace vomo::test
