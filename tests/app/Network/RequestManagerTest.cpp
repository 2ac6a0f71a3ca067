/*
 * Exercises RequestManager end to end against the fixture's TestServer: how a body in the callback
 * form "0(...)" becomes the object, null reply or error that a completion receives, and how
 * transport failures, cancellation, destruction and timeouts reach completions. It also pins the
 * exact address, header and log lines that go out. record() gives each request a completion that
 * writes into a shared Received, and waitFor() runs the loop until that completion has run and
 * then until idle, so a second call would also be counted. Cases share one manager and set the
 * server's reply per case.
 */
#include "app/Network/RequestManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/LogCapture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlError.h"
#include "tests/app/Network/ManagerFixture.h"

namespace vomo {
namespace {

using platform::foundation::Error;
using platform::foundation::LogCapture;
using test::TestServer;

/// What one completion received, and how often it ran.
struct Received {
    // Counts every call, so a completion that runs twice fails the checks for exactly one call.
    int calls = 0;
    // Stays null unless the manager delivered a value, so the checks can tell an object from
    // nothing.
    nlohmann::json reply;
    std::optional<Error> error;
};

// Fixture whose helpers let one test send many requests in turn and check each completion on its
// own.
class RequestManagerTest : public test::ManagerFixture {
  protected:
    /// A completion that records into a fresh `Received`.
    std::pair<std::shared_ptr<Received>, Completion> record() {
        // Held by a shared pointer, so every copy of the completion writes into the same record,
        // and the record lives as long as any copy does.
        auto received = std::make_shared<Received>();
        Completion completion = [received](const nlohmann::json& reply, const std::optional<Error>& error) {
            ++received->calls;
            received->reply = reply;
            received->error = error;
        };
        return {received, completion};
    }

    /// Runs the loop until `received` has been called, then until nothing is left to run.
    void waitFor(const std::shared_ptr<Received>& received) {
        // An ASSERT inside a void helper leaves only the helper, so the test goes on and its own
        // checks report the missing call.
        ASSERT_TRUE(runUntil([&] { return received->calls > 0; }));
        // Draining the loop after the first call lets a second, unwanted call show up in calls
        // before the test checks it.
        loop().runUntilIdle();
    }
};

// A success body in the callback form, with an object under obj.
const char* const kOk = "0({\"code\":\"0\",\"msg\":\"\",\"obj\":{\"a\":1}})";

// One request per row kind, each answered with one body: what the completion gets.
TEST_F(RequestManagerTest, RepliesReachTheCompletionByTheRowsMarkers) {
    // Reply means an object and no error. Nothing means a null reply and no error. ParseError
    // means a null reply and an error with the domain and code checked below.
    enum class Want { Reply, Nothing, ParseError };
    struct Case {
        const char* name;
        std::function<void(RequestManager&, Completion)> send;
        std::string path;
        TestServer::Reply reply;
        Want want;
    };
    // The cities request is the reference. userInfo, records and shareInfo are requests that treat
    // some bodies differently, as the cases show.
    auto cities = [](RequestManager& m, Completion c) { m.requestGetSupportCitiesCompletion(std::move(c)); };
    auto userInfo = [](RequestManager& m, Completion c) { m.requestGetUserInfoCompletion(std::move(c)); };
    auto records = [](RequestManager& m, Completion c) {
        m.requestXnKeFuMessageByPageNo("1", "10", std::move(c));
    };
    auto shareInfo = [](RequestManager& m, Completion c) {
        m.requestShareCouponInfoCompletion(std::move(c));
    };
    const std::string citiesPath = "/dezi/panoinfo/appGetUpshopCitys.ihtml";
    const std::string userPath = "/dezi/member/getmemberdetailinfo.ihtml";
    const std::string recordsPath = "/xn/record/getRecord.ihtml";
    const std::string sharePath = "/dezi/app/coupons/getShareCouponInfo.ihtml";
    // A "-1" code still arrives as a reply, not as an error. An empty body or undecodable bytes
    // give nothing. "0(null)" gives nothing for records but a parse error for cities. A top-level
    // array or a bare string is a parse error.
    const std::vector<Case> cases = {
        {"success", cities, citiesPath, TestServer::Reply::text(kOk), Want::Reply},
        {"failure code is a reply", cities, citiesPath,
         TestServer::Reply::text("0({\"code\":\"-1\",\"msg\":\"x\"})"), Want::Reply},
        {"json content type", cities, citiesPath, TestServer::Reply::json(kOk), Want::Reply},
        {"empty body", cities, citiesPath, TestServer::Reply::text(""), Want::Nothing},
        {"bytes that do not decode", cities, citiesPath,
         TestServer::Reply::bytes("0({\"a\":\"\xff\xfe\"})", "text/plain; charset=utf-8"), Want::Nothing},
        {"unparsable, user info", userInfo, userPath, TestServer::Reply::text("0(oops)"), Want::ParseError},
        {"unparsable, not marked", cities, citiesPath, TestServer::Reply::text("0(oops)"), Want::ParseError},
        {"short body", cities, citiesPath, TestServer::Reply::text("0("), Want::ParseError},
        {"null, null gives nothing", records, recordsPath, TestServer::Reply::text("0(null)"), Want::Nothing},
        {"null, not marked", cities, citiesPath, TestServer::Reply::text("0(null)"), Want::ParseError},
        {"bare value, form post", shareInfo, sharePath, TestServer::Reply::text("0(\"x\")"),
         Want::ParseError},
        {"object, form post", shareInfo, sharePath, TestServer::Reply::text(kOk), Want::Reply},
        {"array at the top", cities, citiesPath, TestServer::Reply::text("0([1])"), Want::ParseError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registered before the send, and only for this path, so each case gets exactly its own
        // body.
        server.replyOnce(c.path, c.reply);
        auto [received, completion] = record();
        c.send(*manager, completion);
        waitFor(received);
        EXPECT_EQ(received->calls, 1);
        switch (c.want) {
            case Want::Reply:
                EXPECT_TRUE(received->reply.is_object());
                EXPECT_FALSE(received->error.has_value());
                break;
            case Want::Nothing:
                EXPECT_TRUE(received->reply.is_null());
                EXPECT_FALSE(received->error.has_value());
                break;
            case Want::ParseError:
                EXPECT_TRUE(received->reply.is_null());
                ASSERT_TRUE(received->error.has_value());
                EXPECT_EQ(received->error->domain, "NSCocoaErrorDomain");
                EXPECT_EQ(received->error->code, 3840);
                break;
        }
    }
}

// Statuses 500, 603 and 404 and a closed connection all end in an error with a null reply. The 500
// and 404 bodies are valid success bodies, so the status decides the outcome rather than the body.
TEST_F(RequestManagerTest, TransportFailuresReachTheCompletionAsErrors) {
    struct Case {
        const char* name;
        TestServer::Reply reply;
        std::function<void(const Error&)> check;
    };
    const std::vector<Case> cases = {
        {"status 500", TestServer::Reply::text("0({\"code\":\"0\"})", 500),
         [](const Error& e) {
             // Checked first so that the substr below cannot start before the beginning of the
             // text.
             ASSERT_GE(e.description.size(), 5u);
             EXPECT_EQ(e.description.substr(e.description.size() - 5), "(500)");
             EXPECT_EQ(e.description.rfind("Request failed: ", 0), 0u);
         }},
        {"status 603", TestServer::Reply::text("", 603),
         [](const Error& e) { EXPECT_NE(e.description.find("603"), std::string::npos); }},
        {"status 404", TestServer::Reply::text("0({\"code\":\"0\"})", 404),
         [](const Error& e) { EXPECT_NE(e.description.find("(404)"), std::string::npos); }},
        {"connection closed", TestServer::Reply::closed(),
         [](const Error& e) { EXPECT_EQ(e.domain, platform::net::kUrlErrorDomain); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the cities path, which the same request is sent to below.
        server.replyOnce("/dezi/panoinfo/appGetUpshopCitys.ihtml", c.reply);
        auto [received, completion] = record();
        manager->requestGetSupportCitiesCompletion(completion);
        waitFor(received);
        EXPECT_EQ(received->calls, 1);
        EXPECT_TRUE(received->reply.is_null());
        ASSERT_TRUE(received->error.has_value());
        c.check(*received->error);
    }
}

// The server holds all three requests without answering. The test waits until it has seen all
// three, so cancel() acts on requests in flight. Afterwards the cities and home-floor completions
// never run, while the delivery-type completion gets kUrlErrorCancelled.
TEST_F(RequestManagerTest, CancelSilencesRunningRequestsExceptThoseThatReportIt) {
    server.setDefaultReply(TestServer::Reply::silence());
    auto [first, firstCompletion] = record();
    auto [second, secondCompletion] = record();
    auto [delivery, deliveryCompletion] = record();
    manager->requestGetSupportCitiesCompletion(firstCompletion);
    manager->requestHomeFloorLatitude(20.02f, 110.3f, secondCompletion);
    manager->requestSetDeliveryTypeByDeliveryType("1", "9", deliveryCompletion);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 3; }));

    manager->cancel();
    // Waiting for the delivery completion also drains the loop, so late calls to the other two
    // completions would already be counted.
    waitFor(delivery);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 0);
    EXPECT_EQ(delivery->calls, 1);
    ASSERT_TRUE(delivery->error.has_value());
    EXPECT_EQ(delivery->error->code, platform::net::kUrlErrorCancelled);
    // Lets the server answer the held requests so that the fixture can shut it down.
    server.releaseSilent();
}

// The manager is destroyed while its request is held. The reply is then released and the loop
// drained, and the completion must still not run.
TEST_F(RequestManagerTest, DestroyingTheManagerCallsNoCompletion) {
    server.setDefaultReply(TestServer::Reply::silence());
    auto [received, completion] = record();
    manager->requestSetDeliveryTypeByDeliveryType("1", "9", completion);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    manager.reset();
    server.releaseSilent();
    loop().runUntilIdle();
    EXPECT_EQ(received->calls, 0);
}

// The short default is in force only while manager() runs and is restored at once, yet this
// manager still times out. So a manager keeps the timeout it was created with, and other managers
// keep the earlier default.
TEST_F(RequestManagerTest, IdleRequestTimesOutWithThePlatformsTimeoutError) {
    double previous = platform::net::HttpClient::defaultTimeout();
    platform::net::HttpClient::setDefaultTimeout(0.3);
    auto shortManager = RequestManager::manager();
    platform::net::HttpClient::setDefaultTimeout(previous);

    server.setDefaultReply(TestServer::Reply::silence());
    auto [received, completion] = record();
    shortManager->requestGetSupportCitiesCompletion(completion);
    waitFor(received);
    ASSERT_TRUE(received->error.has_value());
    EXPECT_EQ(received->error->code, platform::net::kUrlErrorTimedOut);
    EXPECT_TRUE(received->reply.is_null());
    server.releaseSilent();
}

// The exact address that reaches the back end for the values that matter: starred text escaped twice,
// coordinates in single precision, absent texts, delimiters inside values.
TEST_F(RequestManagerTest, ValuesArriveEscapedExactlyOnTheWire) {
    // The reply is fixed; only the request target that the server received is compared.
    server.setDefaultReply(TestServer::Reply::text(kOk));
    struct Case {
        const char* name;
        std::function<void(RequestManager&, Completion)> send;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"chinese city, single-precision coordinates",
         [](RequestManager& m, Completion c) {
             // The city name arrives escaped twice, each '%' written again as %25. 110.3f prints
             // as "110.300003" because the single-precision value is formatted with six decimals.
             m.requestMerchantsByCity("海口", 20.02f, 110.3f, "1", "1000", c);
         },
         "/dezi/panoinfo/"
         "searchOutlets.ihtml?callback=0&data=%7B%22cityName%22:%22%25E6%25B5%25B7%25E5%258F%25A3%22,"
         "%22latitude%22:%2220.020000%22,%22longitude%22:%22110.300003%22,%22pageNo%22:%221%22,%22pageSize%"
         "22:"
         "%221000%22%7D"},
        {"blank in a starred value, blank in a plain one",
         [](RequestManager& m, Completion c) {
             // The blank in queryWord becomes %20 and then %2520, while the sort values pass
             // through unchanged.
             m.requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword("7", "1", "10", "a b", "price",
                                                                          "asc", c);
         },
         "/mall/panocommodity/"
         "searchShopProduct.ihtml?callback=0&data=%7B%22outletId%22:%227%22,%22pageNo%22:%221%22,"
         "%22recsPerPage%22:%2210%22,%22queryWord%22:%22a%2520b%22,%22sortFieldName%22:%22price%22,%"
         "22sortType%22:"
         "%22asc%22%7D"},
        {"quote and ampersand in plain values",
         [](RequestManager& m, Completion c) { m.requestCancelOrdersWithOrderNo("9", "a\"b", "x&y=z", c); },
         "/dezi/order/trade/"
         "orderCancelOper.ihtml?callback=0&data=%7B%22orderNo%22:%229%22,%22cancelReason%22:"
         "%22a%5C%22b%22,%22remark%22:%22x%26y%3Dz%22%7D"},
        {"absent text",
         [](RequestManager& m, Completion c) { m.requestAddToCartByProdNo("P1", std::nullopt, "2", "0", c); },
         "/dezi/cart2/addprotocart.ihtml?callback=0&data=%7B%22proNo%22:%22P1%22,%22picUrl%22:%22(null)%22,"
         "%22num%22:%222%22,%22sellType%22:%220%22%7D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that requestCount and lastRequest see only this case's request.
        server.clearRequests();
        auto [received, completion] = record();
        c.send(*manager, completion);
        waitFor(received);
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.lastRequest().method, "GET");
        EXPECT_EQ(server.lastRequest().target, c.target);
    }
}

// The ASSERT_GT keeps substr in range and requires some agent text before the suffix.
TEST_F(RequestManagerTest, EveryRequestCarriesTheUserAgentSuffix) {
    server.setDefaultReply(TestServer::Reply::text(kOk));
    auto [received, completion] = record();
    manager->requestGetSupportCitiesCompletion(completion);
    waitFor(received);
    std::string agent = server.lastRequest().header("User-Agent");
    const std::string suffix = "BrowserMatch \"^iOS/8\\.\" nokeepalive";
    ASSERT_GT(agent.size(), suffix.size());
    EXPECT_EQ(agent.substr(agent.size() - suffix.size()), suffix);
}

// The full sequence for one request is the params tail, the address with the same tail, the raw
// body and the parsed object printed compactly.
TEST_F(RequestManagerTest, ARequestLogsItsAddressReplyAndResultAsWholeLines) {
    const std::string body = "0({\"code\":\"0\",\"obj\":[]})";
    server.setDefaultReply(TestServer::Reply::text(body));
    LogCapture log;
    auto [received, completion] = record();
    manager->requestMerchantsByCity("sy", 1.5f, 2.5f, "1", "1000", completion);
    waitFor(received);
    const std::string tail =
        "&data=%7B%22cityName%22:%22sy%22,%22latitude%22:%221.500000%22,%22longitude%22:%222.500000%22,"
        "%22pageNo%22:%221%22,%22pageSize%22:%221000%22%7D";
    const std::vector<std::string> expected = {
        "requestMerchantsByCity->params :" + tail,
        "requestMerchantsByCity->urlStr :" + server.baseUrl() +
            "/dezi/panoinfo/searchOutlets.ihtml?callback=0" + tail,
        "requestMerchantsByCity->responseStr :" + body,
        "requestMerchantsByCity->resultDic :{\"code\":\"0\",\"obj\":[]}",
    };
    EXPECT_EQ(log.lines(), expected);
}

// This request's completion takes the error first and the reply second. In every outcome it runs
// once, with an object only on success and an error only on transport or parse failure; an empty
// body gives neither.
TEST_F(RequestManagerTest, ErrorFirstCompletionGetsTheErrorFirstInEveryOutcome) {
    struct Case {
        const char* name;
        TestServer::Reply reply;
        bool wantReply;
        bool wantError;
    };
    const std::vector<Case> cases = {
        {"reply", TestServer::Reply::text("0({\"result\":\"ok\"})"), true, false},
        {"transport failure", TestServer::Reply::text("", 500), false, true},
        {"parse failure", TestServer::Reply::text("0(<)"), false, true},
        {"no text", TestServer::Reply::text(""), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path starts with two slashes to match the target this request sends, so the per-case
        // reply is the one used.
        server.replyOnce("//dezi/app/index_page/toCommodityCateSetPage.ihtml", c.reply);
        int calls = 0;
        std::optional<Error> error;
        nlohmann::json reply;
        manager->requestSellerCollectionByLatitude(
            20.02f, 110.3f, "C1", "C2", [&](const std::optional<Error>& e, const nlohmann::json& r) {
                ++calls;
                error = e;
                reply = r;
            });
        ASSERT_TRUE(runUntil([&] { return calls > 0; }));
        loop().runUntilIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reply.is_object(), c.wantReply);
        EXPECT_EQ(error.has_value(), c.wantError);
    }
}

}  // namespace
}  // namespace vomo
