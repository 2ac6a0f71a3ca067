/*
 * Checks that malformed addresses, data and methods get a JSONP error reply with code "-1" and a
 * logged line while the server keeps answering. It also checks that a path with doubled slashes
 * still reaches its page and that unescaped & and + inside the data tail reach the stored field
 * intact. Every check reads only the reply body, the status or the captured log.
 */
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using RouterTest = BackendTest;

// Each case pairs an address with a piece that the error message must contain. For an unknown page
// that piece is its path, for a missing, mistyped or unparsable field its name, and for data that
// is not a JSON object or will not unescape a fixed message.
TEST_F(RouterTest, BadInputGetsAnErrorReplyAndALogLineAndNeverStopsTheServer) {
    login(kNewMember);
    struct Case {
        std::string what;
        std::string address;
        std::string msgHolds;
    };
    // Cases written out by hand carry their own percent-escapes (%7B, %5B, %22), and the broken
    // sequences %E6%ZZ and %7B%2 exercise unescaping failures in a field and in the address
    // itself.
    std::vector<Case> cases = {
        {"unknown path", "dezi/no/such/page.ihtml?callback=0", "/dezi/no/such/page.ihtml"},
        {"unknown path without query", "favicon.ico", "/favicon.ico"},
        {"data that is not JSON", "dezi/member/deletememberaddress.ihtml?callback=0&data=%7Bnot%20json",
         "请求数据格式错误"},
        {"data that is a JSON array", "dezi/member/deletememberaddress.ihtml?callback=0&data=%5B1,2%5D",
         "请求数据格式错误"},
        {"data that is a bare word", "dezi/member/deletememberaddress.ihtml?callback=0&data=null",
         "请求数据格式错误"},
        {"missing field", page("dezi/member/deletememberaddress", nlohmann::json::object()), "addressNo"},
        {"field of the wrong type", page("dezi/member/deletememberaddress", {{"addressNo", {{"a", 1}}}}),
         "addressNo"},
        {"list where a text belongs", page("dezi/member/updatedefaultmemberaddress", {{"id", {1, 2}}}), "id"},
        {"number that does not parse",
         page("dezi/appStartInfo/index",
              {{"appVersion", "1"}, {"deviceType", "2"}, {"longitude", "east"}, {"latitude", "1"}}),
         "longitude"},
        {"broken escape in a pre-escaped field",
         page("dezi/member/savememberaddress", {{"province", "%E6%ZZ"},
                                                {"city", "a"},
                                                {"district", "a"},
                                                {"address", "a"},
                                                {"realName", "a"},
                                                {"cellphone", "1"},
                                                {"lat", "1"},
                                                {"lng", "1"}}),
         "province"},
        {"broken escape in the address", "dezi/member/getmemberaddress.ihtml?callback=0&data=%7B%2",
         "编码错误"},
        // Read level by level, such data would take more stack than a request thread has.
        {"data nested deeper than any request's",
         "dezi/member/deletememberaddress.ihtml?callback=0&data=%7B%22addressNo%22:" +
             std::string(20000, '[') + std::string(20000, ']') + "%7D",
         "请求数据格式错误"},
    };
    // A whole number is its digits alone, whitespace on neither side.
    for (const char* num : {" 5", "5 ", "\t5", "5\n", " 5 ", "5x", ""}) {
        // Each of these seven spellings must be refused with "num" in the message, while the plain
        // "5" sent at the end of the test is accepted.
        cases.push_back({"quantity \"" + std::string(num) + "\"",
                         page("dezi/cart2/addprotocart",
                              {{"proNo", "P100101"}, {"picUrl", ""}, {"num", num}, {"sellType", "1"}}),
                         "num"});
    }
    // A LogCapture is made for each case, so the log check looks at what was captured during that
    // one request.
    for (const auto& c : cases) {
        platform::foundation::LogCapture log;
        auto result = get(c.address);
        ASSERT_TRUE(result) << c.what;
        // A reply for callback=0 is "0(" + JSON + ")". For example, "0({...})" has 8 characters,
        // and substr(2, 8 - 3) keeps the 5 characters of "{...}".
        ASSERT_EQ(result->body.rfind("0(", 0), 0u) << c.what << ": " << result->body;
        // With exceptions turned off, a body that is not JSON parses to a discarded value rather
        // than throwing, so the is_object assertion fails and names the case.
        auto reply = nlohmann::json::parse(result->body.substr(2, result->body.size() - 3), nullptr, false);
        ASSERT_TRUE(reply.is_object()) << c.what;
        EXPECT_EQ(reply["code"], "-1") << c.what;
        EXPECT_NE(reply["msg"].get<std::string>().find(c.msgHolds), std::string::npos)
            << c.what << ": " << reply;
        EXPECT_TRUE(log.contains("vomo-backend:")) << c.what;
    }
    // After every bad request, a plain page and the same cart request with "5" still answer "0".
    // This shows the server is still up and that the quantity check accepts a well-formed number.
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "0") << "the server still answers";
    EXPECT_EQ(getJsonp(page("dezi/cart2/addprotocart",
                            {{"proNo", "P100101"}, {"picUrl", ""}, {"num", "5"}, {"sellType", "1"}}))["code"],
              "0");
}

// getmemberaddress is sent as a POST. The reply names the page's full .ihtml path, and the log
// names the method.
TEST_F(RouterTest, AKnownPathAskedWithTheWrongMethodNamesIt) {
    platform::foundation::LogCapture log;
    auto reply = postJsonp(page("dezi/member/getmemberaddress"), {{"x", "1"}});
    EXPECT_EQ(reply["code"], "-1");
    EXPECT_NE(reply["msg"].get<std::string>().find("/dezi/member/getmemberaddress.ihtml"), std::string::npos);
    EXPECT_TRUE(log.contains("unsupported method POST"));
}

// Unlike the other addresses given to get, this one carries its own leading slash, and the help
// centre page must still come back with status 200 and its title.
TEST_F(RouterTest, PathsWithDoubledSlashesReachTheirPage) {
    auto result = get("/wap/helpcenter.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find("<title>帮助中心</title>"), std::string::npos);
}

// The JSON is dumped before appEscape, so the &, = and + of "A&B=1+2" are not percent-escaped as
// data, and a tavikCode with + and / follows the tail. Reading back the single saved address shows
// that the field was stored whole.
TEST_F(RouterTest, UnescapedAmpersandsAndPlusSignsStayInsideTheDataTail) {
    login(kNewMember);
    // A data tail formed by the app keeps & and + unescaped; a device code may follow it.
    const std::string address = "dezi/member/savememberaddress.ihtml?callback=0" +
                                appEscape("&data=" +
                                          nlohmann::json{{"province", "P"},
                                                         {"city", "C"},
                                                         {"district", "D"},
                                                         {"address", "A&B=1+2"},
                                                         {"realName", "N"},
                                                         {"cellphone", "13800138000"},
                                                         {"lat", "20.0"},
                                                         {"lng", "110.3"}}
                                              .dump() +
                                          "&tavikCode=ab+/c==");
    EXPECT_EQ(getJsonp(address)["code"], "0");
    auto rows = getJsonp(page("dezi/member/getmemberaddress"))["obj"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["address"], "A&B=1+2");
}

}  // namespace
}  // namespace vomo::test
