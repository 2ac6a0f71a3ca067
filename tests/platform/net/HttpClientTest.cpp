/*
 * Runs HttpClient against a local TestServer, and a HostileServer that misbehaves on purpose,
 * inside the LoopTest main loop. Requests go through send or get, which record what the completion
 * handed over in a shared Result; waitFor turns the loop until that completion has run. The tests
 * check what reaches the server (method, target, headers, form body, cookies) and how replies map
 * to success or UrlError codes. They also cover timeouts, deadlines, size limits, content types,
 * charsets and cancellation, including cancelling or destroying a client from inside its own
 * completion. The shared CookieStore is emptied around each fixture test so cookies never pass
 * from one test to the next.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/CookieStore.h"
#include "platform/net/UrlError.h"
#include "tests/support/HostileServer.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TestServer.h"

namespace platform::net {
namespace {

using foundation::Error;
using vomo::test::TestServer;

/// What one completion call handed over.
struct Result {
    // How many times the completion ran; tests expect exactly one.
    int calls = 0;
    HttpResponse response;
    std::optional<Error> error;
    // The thread the completion ran on, compared with the test's own thread.
    std::thread::id thread;
};

class HttpClientTest : public vomo::test::LoopTest {
  protected:
    // CookieStore::shared() outlives every test, so it is emptied both before and after.
    void SetUp() override {
        LoopTest::SetUp();
        CookieStore::shared().deleteAllCookies();
    }
    void TearDown() override {
        CookieStore::shared().deleteAllCookies();
        LoopTest::TearDown();
    }

    // The completion holds the Result through its own shared_ptr copy, so it can still record into
    // it after this function returns.
    std::shared_ptr<Result> send(HttpClient& client, HttpRequest request) {
        auto result = std::make_shared<Result>();
        client.send(std::move(request),
                    [result](const HttpResponse& response, const std::optional<Error>& error) {
                        ++result->calls;
                        result->response = response;
                        result->error = error;
                        result->thread = std::this_thread::get_id();
                    });
        return result;
    }

    std::shared_ptr<Result> get(HttpClient& client, const std::string& url) {
        HttpRequest request;
        request.url = url;
        return send(client, std::move(request));
    }

    // Turns the main loop until the completion has run at least once; the caller's assertion fails
    // when runUntil reports false.
    bool waitFor(const std::shared_ptr<Result>& result) {
        return runUntil([&] { return result->calls > 0; });
    }

    // Declared before client, so the client is destroyed first, while the server is still up.
    TestServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, SuccessHandsOverBodyHeadersAndTextOnTheMainThread) {
    TestServer::Reply reply = TestServer::Reply::json("0({\"code\":\"0\"})");
    reply.headers = {{"X-Trace", "abc"}};
    server.reply("/deziMall/home.ihtml", reply);

    // The query's percent escapes and bare ':' must reach the server untouched.
    auto result = get(client, server.url("/deziMall/home.ihtml?data=%7B%22a%22:1%7D&tavikCode=x"));
    ASSERT_TRUE(waitFor(result));

    EXPECT_EQ(result->calls, 1);
    EXPECT_EQ(result->thread, std::this_thread::get_id());
    EXPECT_FALSE(result->error.has_value());
    EXPECT_EQ(result->response.statusCode, 200);
    EXPECT_EQ(result->response.body, "0({\"code\":\"0\"})");
    EXPECT_EQ(result->response.text, std::optional<std::string>("0({\"code\":\"0\"})"));
    // Header lookup ignores case.
    EXPECT_EQ(result->response.header("x-trace"), "abc");
    EXPECT_EQ(result->response.header("Content-Type"), "application/json; charset=utf-8");

    ASSERT_EQ(server.requestCount(), 1u);
    TestServer::Request seen = server.lastRequest();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.target, "/deziMall/home.ihtml?data=%7B%22a%22:1%7D&tavikCode=x");
    // A default User-Agent and Accept-Language are sent even though none were set.
    EXPECT_EQ(seen.header("User-Agent"), client.header("User-Agent"));
    EXPECT_FALSE(seen.header("User-Agent").empty());
    EXPECT_FALSE(seen.header("Accept-Language").empty());
}

TEST_F(HttpClientTest, AddressesAreSentAsWritten) {
    // Double slashes, empty query parts and dot segments are not normalized; each target reaches
    // the server byte for byte.
    for (const std::string target :
         {"//deziMall/shop//list.ihtml?a=1&&b=", "/dezi/./x/../y?q=%2F%20", "/p?d=%E4%B8%8A!$'()*+,;=:@"}) {
        auto result = get(client, server.url(target));
        ASSERT_TRUE(waitFor(result));
        EXPECT_EQ(server.lastRequest().target, target);
    }
}

TEST_F(HttpClientTest, HeadersSetOnTheClientHoldForEveryLaterRequest) {
    // Extends the default User-Agent with quotes and backslashes to show the value is sent
    // unchanged.
    std::string userAgent = client.header("User-Agent") + ",BrowserMatch \"^iOS/8\\.\" nokeepalive";
    client.setHeader("User-Agent", userAgent);
    client.setHeader("X-Token", "t1");

    for (int i = 0; i < 2; ++i) {
        auto result = get(client, server.url("/a"));
        ASSERT_TRUE(waitFor(result));
        EXPECT_EQ(server.lastRequest().header("User-Agent"), userAgent);
        EXPECT_EQ(server.lastRequest().header("X-Token"), "t1");
    }

    // An empty value removes the header rather than sending it empty.
    client.setHeader("X-Token", "");
    auto result = get(client, server.url("/a"));
    ASSERT_TRUE(waitFor(result));
    EXPECT_FALSE(server.lastRequest().hasHeader("X-Token"));

    // A new client starts from the defaults, since headers belong to each client.
    HttpClient other;
    auto fromOther = get(other, server.url("/a"));
    ASSERT_TRUE(waitFor(fromOther));
    EXPECT_NE(server.lastRequest().header("User-Agent"), userAgent);
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsFailsWithReasonAndNumber) {
    struct Case {
        int status;
        std::string text;
    };
    // The description is "Request failed: " plus a reason and the number. 603 gets a generic
    // server-error reason, and a 302 with no Location header fails like the other non-2xx
    // statuses.
    const std::vector<Case> cases = {
        {500, "Request failed: internal server error (500)"},
        {603, "Request failed: server error (603)"},
        {404, "Request failed: not found (404)"},
        {302, "Request failed: found (302)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.replyOnce("/fail", TestServer::Reply::text("busy", c.status));
        auto result = get(client, server.url("/fail"));
        ASSERT_TRUE(waitFor(result));
        ASSERT_TRUE(result->error.has_value());
        EXPECT_EQ(result->error->description, c.text);
        EXPECT_EQ(result->error->domain, kUrlErrorDomain);
        EXPECT_EQ(result->error->code, kUrlErrorBadServerResponse);
        EXPECT_EQ(result->response.statusCode, c.status);
        // A failed reply's status and body are still handed over.
        EXPECT_EQ(result->response.body, "busy");
    }
}

TEST_F(HttpClientTest, TwoHundredRangeIsSuccessWhateverTheContentType) {
    for (int status : {200, 201, 204, 299}) {
        SCOPED_TRACE(status);
        // This client names no acceptable types, so image/png passes; the 204 reply carries no
        // body.
        server.replyOnce("/ok", TestServer::Reply::bytes(status == 204 ? "" : "x", "image/png", status));
        auto result = get(client, server.url("/ok"));
        ASSERT_TRUE(waitFor(result));
        EXPECT_FALSE(result->error.has_value());
        EXPECT_EQ(result->response.statusCode, status);
    }
}

TEST_F(HttpClientTest, ReplyThatStaysSilentFailsWithTheIdleTimeout) {
    client.setTimeout(0.3);
    server.reply("/silent", TestServer::Reply::silence());

    auto result = get(client, server.url("/silent"));
    ASSERT_TRUE(waitFor(result));

    ASSERT_TRUE(result->error.has_value());
    EXPECT_EQ(result->error->code, kUrlErrorTimedOut);
    EXPECT_EQ(result->error->domain, kUrlErrorDomain);
    EXPECT_FALSE(result->error->description.empty());
    // On a loaded machine the server may read the request only after the client has given up on it.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() > 0; }));
    // Exactly one request is made; nothing is retried after the timeout.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, SlowReplyWithinTheIdleTimeoutSucceeds) {
    client.setTimeout(2);
    TestServer::Reply slow = TestServer::Reply::text("late");
    // The 0.3-second delay is well inside the 2-second idle timeout.
    slow.delaySeconds = 0.3;
    server.reply("/slow", slow);

    auto result = get(client, server.url("/slow"));
    ASSERT_TRUE(waitFor(result));
    EXPECT_FALSE(result->error.has_value());
    EXPECT_EQ(result->response.body, "late");
}

TEST_F(HttpClientTest, RequestTimeoutOverridesTheClients) {
    client.setTimeout(30);
    server.reply("/silent", TestServer::Reply::silence());
    HttpRequest request;
    request.url = server.url("/silent");
    // The request's 0.3 seconds wins over the client's 30.
    request.timeoutSeconds = 0.3;

    auto result = send(client, request);
    ASSERT_TRUE(runUntil([&] { return result->calls > 0; }, 5));
    ASSERT_TRUE(result->error.has_value());
    EXPECT_EQ(result->error->code, kUrlErrorTimedOut);
}

TEST_F(HttpClientTest, DefaultTimeoutAppliesToClientsMadeAfterwards) {
    double saved = HttpClient::defaultTimeout();
    EXPECT_EQ(saved, 20);
    HttpClient::setDefaultTimeout(0.3);
    // The default is read when a client is made, so shortened keeps 0.3 although the default is
    // restored on the next line.
    HttpClient shortened;
    HttpClient::setDefaultTimeout(saved);
    server.reply("/silent", TestServer::Reply::silence());

    auto result = get(shortened, server.url("/silent"));
    ASSERT_TRUE(runUntil([&] { return result->calls > 0; }, 5));
    ASSERT_TRUE(result->error.has_value());
    EXPECT_EQ(result->error->code, kUrlErrorTimedOut);
}

TEST_F(HttpClientTest, CancelEndsEveryRunningRequestOnceWithCancelled) {
    server.reply("/silent", TestServer::Reply::silence());
    auto first = get(client, server.url("/silent"));
    auto second = get(client, server.url("/silent"));
    // Both requests must be on the wire, so the cancel hits running transfers rather than queued
    // ones.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 2; }));

    client.cancel();
    ASSERT_TRUE(runUntil([&] { return first->calls > 0 && second->calls > 0; }));
    for (const auto& result : {first, second}) {
        ASSERT_TRUE(result->error.has_value());
        EXPECT_EQ(result->error->code, kUrlErrorCancelled);
        EXPECT_EQ(result->error->domain, kUrlErrorDomain);
    }

    // The client still works, and nothing more arrives for the cancelled requests.
    server.releaseSilent();
    server.reply("/after", TestServer::Reply::text("fine"));
    auto after = get(client, server.url("/after"));
    ASSERT_TRUE(waitFor(after));
    EXPECT_FALSE(after->error.has_value());
    // Releasing the held replies later must not produce a second completion for either request.
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
}

TEST_F(HttpClientTest, CancelReachesRequestsNotYetStartedAndOnlyThisClients) {
    HttpClient other;
    server.reply("/silent", TestServer::Reply::silence());
    server.reply("/quick", TestServer::Reply::text("quick"));
    // Sent and cancelled before the loop turns, so this request has not started; the other
    // client's identical request must still succeed.
    auto queued = get(client, server.url("/quick"));
    auto others = get(other, server.url("/quick"));
    client.cancel();

    ASSERT_TRUE(runUntil([&] { return queued->calls > 0 && others->calls > 0; }));
    ASSERT_TRUE(queued->error.has_value());
    EXPECT_EQ(queued->error->code, kUrlErrorCancelled);
    EXPECT_FALSE(others->error.has_value());
    EXPECT_EQ(others->response.body, "quick");
}

TEST_F(HttpClientTest, CancellingOneRequestEndsThatOneOnlyAndOnlyOnce) {
    server.reply("/silent", TestServer::Reply::silence());
    server.reply("/quick", TestServer::Reply::text("quick"));
    // requestsInFlight counts across all clients, so the test compares against the value it
    // started with.
    const std::size_t before = HttpClient::requestsInFlight();
    auto cancelled = std::make_shared<Result>();
    HttpRequest silent;
    silent.url = server.url("/silent");
    // The id returned by send is what cancels this one request.
    const std::uint64_t id =
        client.send(silent, [cancelled](const HttpResponse&, const std::optional<Error>& error) {
            ++cancelled->calls;
            cancelled->error = error;
        });
    auto kept = get(client, server.url("/silent"));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 2; }));

    client.cancel(id);
    ASSERT_TRUE(waitFor(cancelled));
    ASSERT_TRUE(cancelled->error.has_value());
    EXPECT_EQ(cancelled->error->code, kUrlErrorCancelled);
    EXPECT_EQ(kept->calls, 0);
    // Only the cancelled request has left the count; the kept one is still running.
    EXPECT_EQ(HttpClient::requestsInFlight(), before + 1);

    // A request that has had its answer is not told again.
    auto quick = get(client, server.url("/quick"));
    ASSERT_TRUE(waitFor(quick));
    // Cancelling an id that has already been answered does nothing.
    client.cancel(id);
    server.releaseSilent();
    ASSERT_TRUE(waitFor(kept));
    // Runs anything still posted to the loop, so a stray second completion would show up in the
    // counts below.
    loop().runUntilIdle();
    // kept ends however the released reply ends it, but not as cancelled.
    EXPECT_NE(kept->error->code, kUrlErrorCancelled);
    EXPECT_EQ(cancelled->calls, 1);
    EXPECT_EQ(quick->calls, 1);
    EXPECT_FALSE(quick->error.has_value());
    EXPECT_EQ(HttpClient::requestsInFlight(), before);
}

TEST_F(HttpClientTest, RequestsCountAsInFlightUntilTheirCompletionHasRun) {
    const std::size_t before = HttpClient::requestsInFlight();
    server.reply("/silent", TestServer::Reply::silence());
    server.reply("/quick", TestServer::Reply::text("quick"));
    std::size_t seenInCompletion = 0;
    HttpRequest quick;
    quick.url = server.url("/quick");
    client.send(quick, [&](const HttpResponse&, const std::optional<Error>&) {
        seenInCompletion = HttpClient::requestsInFlight();
    });
    auto silent = get(client, server.url("/silent"));
    // Both count as soon as send returns, before any network work.
    EXPECT_EQ(HttpClient::requestsInFlight(), before + 2);
    ASSERT_TRUE(runUntil([&] { return HttpClient::requestsInFlight() == before + 1; }));
    // Only the silent request is left while quick's completion runs.
    EXPECT_EQ(seenInCompletion, before + 1) << "a running completion no longer counts itself";

    client.cancel();
    EXPECT_EQ(HttpClient::requestsInFlight(), before + 1) << "a cancelled request counts until it is told";
    ASSERT_TRUE(waitFor(silent));
    EXPECT_EQ(HttpClient::requestsInFlight(), before);

    {
        // Destroying the client with its request pending must drop its share of the count at once.
        HttpClient shortLived;
        get(shortLived, server.url("/silent"));
        EXPECT_EQ(HttpClient::requestsInFlight(), before + 1);
    }
    EXPECT_EQ(HttpClient::requestsInFlight(), before) << "a destroyed client owes nothing";
    server.releaseSilent();
}

TEST_F(HttpClientTest, DestroyingTheClientCallsNoneOfItsCompletions) {
    server.reply("/silent", TestServer::Reply::silence());
    std::shared_ptr<Result> abandoned;
    {
        HttpClient shortLived;
        abandoned = get(shortLived, server.url("/silent"));
        // The request must reach the server before the client goes, so there is something in
        // flight to drop.
        ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    }
    server.releaseSilent();
    // A full round trip on another client gives any stray completion time to arrive.
    auto later = get(client, server.url("/other"));
    ASSERT_TRUE(waitFor(later));
    EXPECT_EQ(abandoned->calls, 0);
}

TEST_F(HttpClientTest, ACompletionMayDestroyItsClientSendAgainOrCancelTheRest) {
    server.reply("/quick", TestServer::Reply::text("quick"));
    server.reply("/held", TestServer::Reply::heldBack(TestServer::Reply::text("held")));
    enum class Then { DestroyTheClient, SendAgain, CancelTheRest };
    struct Case {
        const char* what;
        Then then;
        std::vector<std::string> told;  // each completion's name and body or error code, in order
    };
    const std::vector<Case> cases = {
        {"destroy the client", Then::DestroyTheClient, {"first quick"}},
        {"send again", Then::SendAgain, {"first quick", "again quick", "second held", "third held"}},
        {"cancel the rest", Then::CancelTheRest, {"first quick", "second -999", "third -999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's requests carry its own query: a request a destroyed client had already sent may
        // reach the server only while a later case runs.
        const std::string tag = "?case=" + std::to_string(&c - cases.data());
        // Counts how many of this case's held requests have reached the server.
        const auto heldArrived = [&] {
            const auto all = server.requests();
            return std::count_if(all.begin(), all.end(),
                                 [&](const auto& r) { return r.target == "/held" + tag; });
        };
        const std::size_t before = HttpClient::requestsInFlight();
        auto owned = std::make_unique<HttpClient>();
        std::vector<std::string> told;
        // Each completion made here appends its name and either the body or the error code to
        // told.
        auto tell = [&told](std::string name) {
            return [&told, name](const HttpResponse& response, const std::optional<Error>& error) {
                told.push_back(name + " " + (error ? std::to_string(error->code) : response.body));
            };
        };
        HttpRequest quick;
        quick.url = server.url("/quick" + tag);
        HttpRequest held;
        held.url = server.url("/held" + tag);
        // The first completion acts on its own client while the two held requests are still
        // pending.
        owned->send(quick, [&](const HttpResponse& response, const std::optional<Error>& error) {
            tell("first")(response, error);
            switch (c.then) {
                case Then::DestroyTheClient:
                    // The client is destroyed inside its own completion; the held requests must
                    // never report.
                    owned.reset();
                    break;
                case Then::SendAgain:
                    owned->send(quick, tell("again"));
                    break;
                case Then::CancelTheRest:
                    // The two held requests then report cancellation.
                    owned->cancel();
                    break;
            }
        });
        owned->send(held, tell("second"));
        owned->send(held, tell("third"));
        ASSERT_TRUE(runUntil([&] { return !told.empty(); }));
        if (c.then == Then::SendAgain) {
            // Both held requests must have come before they are let go.
            ASSERT_TRUE(runUntil([&] { return told.size() == 2 && heldArrived() == 2; }));
        }
        // Lets every held reply go at once.
        server.releaseHeld();
        // The count returning to its start means every request has been answered or dropped.
        ASSERT_TRUE(runUntil([&] { return HttpClient::requestsInFlight() == before; }));
        loop().runUntilIdle();
        // The held replies, let go together, may come in either order.
        std::sort(told.begin() + std::min<std::ptrdiff_t>(2, std::ssize(told)), told.end());
        // Sorting starts at index 2, or at the end when fewer entries exist, so the first two
        // entries keep their order.
        EXPECT_EQ(told, c.told);
        // Empties the server's log so the next case's held count starts at zero.
        server.clearRequests();
    }
}

TEST_F(HttpClientTest, ReplyAndCancelCrossingInOneTurnAnswerEachRequestOnce) {
    // Replies that arrive together are handed over in one turn; the first completion cancels the client
    // while the others' answers may already be on their way.
    server.reply("/quick", TestServer::Reply::text("quick"));
    HttpRequest quick;
    quick.url = server.url("/quick");
    // Repeated rounds give the four replies more chances to arrive in the same turn.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> calls(4, 0);
        std::vector<long> codes(4, 0);
        for (int i = 0; i < 4; ++i) {
            client.send(quick, [&, i](const HttpResponse&, const std::optional<Error>& error) {
                ++calls[static_cast<std::size_t>(i)];
                codes[static_cast<std::size_t>(i)] = error ? error->code : 200;
                // Every completion cancels, and the first to run must turn the other three into
                // cancellations even if their replies have already arrived.
                client.cancel();
            });
        }
        ASSERT_TRUE(runUntil([&] { return std::count(calls.begin(), calls.end(), 0) == 0; }));
        loop().runUntilIdle();
        EXPECT_EQ(calls, std::vector<int>(4, 1));
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 200), 1) << "the first one told cancels the rest";
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kUrlErrorCancelled), 3);
    }
}

TEST_F(HttpClientTest, ATurnOfTheLoopNeverWaitsForTheNetwork) {
    server.reply("/silent", TestServer::Reply::silence());
    auto result = get(client, server.url("/silent"));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    for (int turn = 0; turn < 100; ++turn) {
        loop().runOnce();
    }
    loop().runUntilIdle();
    // Advancing the manual clock 30 seconds, past the 20-second default timeout, must not block or
    // end the silent request; the real time taken stays under 5 seconds.
    advance(30);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 5) << "turns and the manual clock waited for a silent server";
    EXPECT_EQ(result->calls, 0);
    // Ends the silent request so nothing is left running.
    client.cancel();
    ASSERT_TRUE(waitFor(result));
    server.releaseSilent();
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithCannotConnect) {
    std::string url;
    {
        // The server is destroyed at the end of this block, so its address has nobody listening.
        TestServer gone;
        url = gone.url("/nobody");
    }
    auto result = get(client, url);
    ASSERT_TRUE(waitFor(result));
    ASSERT_TRUE(result->error.has_value());
    EXPECT_EQ(result->error->code, kUrlErrorCannotConnectToHost);
    EXPECT_EQ(result->error->domain, kUrlErrorDomain);
}

TEST_F(HttpClientTest, ConnectionClosedWithoutAReplyFailsAsLost) {
    server.reply("/drop", TestServer::Reply::closed());
    auto result = get(client, server.url("/drop"));
    ASSERT_TRUE(waitFor(result));
    ASSERT_TRUE(result->error.has_value());
    EXPECT_EQ(result->error->code, kUrlErrorNetworkConnectionLost);
}

TEST_F(HttpClientTest, InvalidAddressFailsWithoutSendingAnything) {
    struct Case {
        std::string url;
        long code;
    };
    const std::string base = server.baseUrl();
    // An unescaped non-ASCII character, space, quote, angle bracket, brace or '|', or a bad
    // percent escape, makes the address bad, as do empty, relative and hostless addresses. A
    // scheme the client does not handle gets its own code.
    const std::vector<Case> cases = {
        {base + "/search?city=上海", kUrlErrorBadURL},
        {base + "/search?q=a b", kUrlErrorBadURL},
        {base + "/search?q=\"x\"", kUrlErrorBadURL},
        {base + "/search?q=<x>", kUrlErrorBadURL},
        {base + "/search?q=%zz", kUrlErrorBadURL},
        {base + "/search?q={x}|y", kUrlErrorBadURL},
        {"", kUrlErrorBadURL},
        {"/relative/path", kUrlErrorBadURL},
        {"http:///nohost", kUrlErrorBadURL},
        {"ftp://127.0.0.1/file", kUrlErrorUnsupportedURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto result = get(client, c.url);
        EXPECT_EQ(result->calls, 0) << "the completion waits for the main loop";
        ASSERT_TRUE(waitFor(result));
        EXPECT_EQ(result->calls, 1);
        ASSERT_TRUE(result->error.has_value());
        EXPECT_EQ(result->error->code, c.code);
        EXPECT_EQ(result->error->domain, kUrlErrorDomain);
        EXPECT_FALSE(result->error->description.empty());
    }
    // None of these requests reached the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, BodyIsDecodedInTheCharsetTheReplyNames) {
    struct Case {
        std::string name;
        std::string body;
        std::string contentType;
        std::optional<std::string> text;
    };
    // Bytes are decoded with the charset named in Content-Type, quoted or not and in any letter
    // case, and UTF-8 is used when none is named. Bytes that are invalid in that charset, and an
    // empty body, leave text empty while body keeps the raw bytes.
    const std::vector<Case> cases = {
        {"gbk", "\xC4\xE3\xBA\xC3", "text/html; charset=GBK", "你好"},
        {"quoted latin-1", "caf\xE9", "text/plain; charset=\"ISO-8859-1\"", "café"},
        {"utf-8 when none is named", "你好", "text/plain", "你好"},
        {"bytes that are not utf-8", "\xC4\xE3\xBA", "text/plain", std::nullopt},
        {"bytes that are not gbk", "\xC4", "text/plain; charset=gbk", std::nullopt},
        {"empty body", "", "text/plain; charset=utf-8", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce("/text", TestServer::Reply::bytes(c.body, c.contentType));
        auto result = get(client, server.url("/text"));
        ASSERT_TRUE(waitFor(result));
        EXPECT_FALSE(result->error.has_value());
        EXPECT_EQ(result->response.body, c.body);
        EXPECT_EQ(result->response.text, c.text);
    }
}

TEST_F(HttpClientTest, PostSendsTheFormUrlEncodedInKeyOrder) {
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/deziMall/outlet/index/shopHome.ihtml");
    // The values include a space, JSON punctuation, '&' and non-ASCII text, all of which must be
    // escaped.
    request.form = {{"outletId", "12 3"}, {"callback", "0"}, {"data", "{\"name\":\"粥&饭\"}"}};

    auto result = send(client, request);
    ASSERT_TRUE(waitFor(result));

    TestServer::Request seen = server.lastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/deziMall/outlet/index/shopHome.ihtml");
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
    std::map<std::string, std::string> expected = {
        {"outletId", "12 3"}, {"callback", "0"}, {"data", "{\"name\":\"粥&饭\"}"}};
    EXPECT_EQ(seen.form(), expected);
    // Keys are sorted (callback, data, outletId), and the space is sent as %20.
    EXPECT_EQ(seen.body, "callback=0&data=%7B%22name%22%3A%22%E7%B2%A5%26%E9%A5%AD%22%7D&outletId=12%203");
}

TEST_F(HttpClientTest, PostWithAnEmptyFormSendsAnEmptyBody) {
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/empty");
    auto result = send(client, request);
    ASSERT_TRUE(waitFor(result));
    EXPECT_EQ(server.lastRequest().method, "POST");
    // A POST without a form still goes out as POST, with an empty body.
    EXPECT_EQ(server.lastRequest().body, "");
}

TEST_F(HttpClientTest, AKeptHandleSendsEachRequestAsItsOwnMethodHeadersAndRedirects) {
    // Finished handles are kept for the next request of the client; nothing of one request may reach the
    // next one sent on the same handle, in either order.
    TestServer::Reply moved = TestServer::Reply::text("", 302);
    moved.headers = {{"Location", "/a"}};
    server.reply("/moved", moved);
    struct Step {
        std::string method;
        std::vector<std::pair<std::string, std::string>> form;
        std::vector<std::pair<std::string, std::string>> headers;
        bool followRedirects = true;
        std::string target;
        std::string seenTarget;
        std::string seenBody;
    };
    // Consecutive steps change method, headers, form and redirect setting, so anything a kept
    // handle carried over would show. The first step follows the 302 to /a, and the third does
    // not, so the server sees /moved.
    const std::vector<Step> steps = {
        {"GET", {}, {{"X-One", "1"}}, true, "/moved", "/a", ""},
        {"POST", {{"k", "v"}}, {}, true, "/form", "/form", "k=v"},
        {"GET", {}, {}, false, "/moved", "/moved", ""},
        {"DELETE", {}, {}, true, "/gone", "/gone", ""},
        {"GET", {}, {}, true, "/b?x=1", "/b?x=1", ""},
        {"POST", {}, {{"X-Two", "2"}}, true, "/empty", "/empty", ""},
        {"GET", {}, {}, true, "/c", "/c", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.method + " " + step.target);
        HttpRequest request;
        request.method = step.method;
        request.url = server.url(step.target);
        request.form = step.form;
        request.headers = step.headers;
        request.followRedirects = step.followRedirects;
        auto result = send(client, request);
        ASSERT_TRUE(waitFor(result));
        TestServer::Request seen = server.lastRequest();
        EXPECT_EQ(seen.method, step.method);
        EXPECT_EQ(seen.target, step.seenTarget);
        EXPECT_EQ(seen.body, step.seenBody);
        // Only steps 0 and 5 carry these header lists, so each comparison is true for that step
        // alone.
        EXPECT_EQ(seen.hasHeader("X-One"), step.headers == steps[0].headers);
        EXPECT_EQ(seen.hasHeader("X-Two"), step.headers == steps[5].headers);
        // Content-Type is sent only for POST, even with an empty form.
        EXPECT_EQ(seen.hasHeader("Content-Type"), step.method == "POST");
        EXPECT_FALSE(seen.hasHeader("Expect"));
        EXPECT_EQ(seen.header("User-Agent"), client.header("User-Agent"));
    }
}

TEST_F(HttpClientTest, OnlyAcceptedContentTypesSucceedOnceTheClientNamesThem) {
    client.setAcceptableContentTypes({"text/html"});
    // The two one-shot replies are served in turn: HTML first, then JSON.
    server.replyOnce("/feedback", TestServer::Reply::html("<p>ok</p>"));
    server.replyOnce("/feedback", TestServer::Reply::json("{}"));

    auto html = get(client, server.url("/feedback"));
    ASSERT_TRUE(waitFor(html));
    EXPECT_FALSE(html->error.has_value());

    auto json = get(client, server.url("/feedback"));
    ASSERT_TRUE(waitFor(json));
    ASSERT_TRUE(json->error.has_value());
    EXPECT_EQ(json->error->code, kUrlErrorCannotDecodeContentData);
    // The error names the refused type, and the body is still handed over.
    EXPECT_NE(json->error->description.find("application/json"), std::string::npos);
    EXPECT_EQ(json->response.body, "{}");
}

TEST_F(HttpClientTest, ARequestsOwnContentTypesHoldForThatRequestAlone) {
    // The client accepts any type; one request narrows it to HTML, and the next is back to the client's.
    server.reply("/feedback", TestServer::Reply::json("{}"));
    HttpRequest narrowed;
    narrowed.url = server.url("/feedback");
    narrowed.acceptableContentTypes = std::vector<std::string>{"text/html"};
    auto refused = send(client, narrowed);
    ASSERT_TRUE(waitFor(refused));
    ASSERT_TRUE(refused->error.has_value());
    EXPECT_EQ(refused->error->code, kUrlErrorCannotDecodeContentData);

    auto taken = get(client, server.url("/feedback"));
    ASSERT_TRUE(waitFor(taken));
    EXPECT_FALSE(taken->error.has_value());

    // A request may also widen a client that names types: an empty list accepts any.
    client.setAcceptableContentTypes({"text/html"});
    HttpRequest widened;
    widened.url = server.url("/feedback");
    // An empty list, unlike an unset one, accepts any type even though the client names types.
    widened.acceptableContentTypes = std::vector<std::string>{};
    auto any = send(client, widened);
    ASSERT_TRUE(waitFor(any));
    EXPECT_FALSE(any->error.has_value());
}

TEST_F(HttpClientTest, CookieSetByOneReplyIsSentByAnotherClientsNextRequest) {
    TestServer::Reply login = TestServer::Reply::text("ok");
    // Two Set-Cookie headers, one of them scoped to /deziMall.
    login.headers = {{"Set-Cookie", "JSESSIONID=abc123; Path=/; HttpOnly"},
                     {"Set-Cookie", "city=sh; Path=/deziMall"}};
    server.replyOnce("/sso/login", login);

    auto first = get(client, server.url("/sso/login"));
    ASSERT_TRUE(waitFor(first));
    // The login request itself carries no cookies yet.
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));

    HttpClient other;
    auto mall = get(other, server.url("/deziMall/home.ihtml"));
    ASSERT_TRUE(waitFor(mall));
    // The other client reads the same shared store; the /deziMall cookie comes first, having the
    // longer path.
    EXPECT_EQ(server.lastRequest().header("Cookie"), "city=sh; JSESSIONID=abc123");

    auto elsewhere = get(other, server.url("/dezi/list"));
    ASSERT_TRUE(waitFor(elsewhere));
    // Outside /deziMall only the cookie with path / is sent.
    EXPECT_EQ(server.lastRequest().header("Cookie"), "JSESSIONID=abc123");
}

TEST_F(HttpClientTest, HandSetCookieHeaderGoesFirstAndOnlyFromItsClient) {
    Cookie stored;
    stored.name = "JSESSIONID";
    stored.value = "fromStore";
    // A host-only cookie on the server's own host.
    stored.domain = "127.0.0.1";
    CookieStore::shared().setCookie(stored);
    Cookie extra = stored;
    extra.name = "lang";
    extra.value = "zh";
    CookieStore::shared().setCookie(extra);

    // The hand-set value goes first and replaces the stored cookie of the same name; stored
    // cookies with other names follow.
    client.setHeader("Cookie", "JSESSIONID=manual");
    auto withManual = get(client, server.url("/mall"));
    ASSERT_TRUE(waitFor(withManual));
    EXPECT_EQ(server.lastRequest().header("Cookie"), "JSESSIONID=manual; lang=zh");

    HttpClient other;
    auto plain = get(other, server.url("/mall"));
    ASSERT_TRUE(waitFor(plain));
    EXPECT_EQ(server.lastRequest().header("Cookie"), "JSESSIONID=fromStore; lang=zh");
}

TEST_F(HttpClientTest, HostileRepliesEndInTheirErrorWithinTheirBoundAndTheNextRequestStillWorks) {
    vomo::test::HostileServer hostile;
    struct Case {
        const char* what;
        const char* path;
        double deadlineSeconds;  // 0: the client's
        long code;               // 0: success
        double atLeastSeconds;
        double withinSeconds;
    };
    // Each path makes the server misbehave in one way. atLeastSeconds and withinSeconds bracket
    // how long the client may take to end the request.
    const Case cases[] = {
        {"normal reply", "/ok", 0, 0, 0, 5},
        {"redirect ring", "/ring/0", 0, kUrlErrorHTTPTooManyRedirects, 0, 5},
        // One byte every 20 ms keeps the idle timeout away; only the deadline ends it.
        {"slow drip past the deadline", "/drip", 0.3, kUrlErrorTimedOut, 0.3, 5},
        {"inflating body, chunked", "/inflate", 0, kUrlErrorDataLengthExceedsMaximum, 0, 20},
        {"inflating body without a length", "/inflate-raw", 0, kUrlErrorDataLengthExceedsMaximum, 0, 20},
        {"oversized plain body with its length", "/big", 0, kUrlErrorDataLengthExceedsMaximum, 0, 20},
        {"oversized plain body, chunked", "/big-chunked", 0, kUrlErrorDataLengthExceedsMaximum, 0, 20},
        {"headers that never end", "/headers", 0, kUrlErrorDataLengthExceedsMaximum, 0, 20},
        {"cookie flood", "/flood", 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears cookies and the server's log so each case is judged on its own.
        CookieStore::shared().deleteAllCookies();
        hostile.clearRequests();
        HttpRequest request;
        request.url = hostile.url(c.path);
        request.deadlineSeconds = c.deadlineSeconds;
        const auto started = std::chrono::steady_clock::now();
        auto result = send(client, request);
        // Waits a margin past the bound, so a slow ending is measured against withinSeconds rather
        // than cut off.
        ASSERT_TRUE(runUntil([&] { return result->calls > 0; }, c.withinSeconds + 5));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_GE(took, c.atLeastSeconds);
        EXPECT_LT(took, c.withinSeconds);
        if (c.code == 0) {
            EXPECT_FALSE(result->error.has_value()) << result->error->description;
        } else {
            ASSERT_TRUE(result->error.has_value());
            EXPECT_EQ(result->error->code, c.code);
            EXPECT_EQ(result->response.body, "") << "nothing of a failed reply is kept";
        }
        // Even the cookie flood leaves at most perSite cookies.
        EXPECT_LE(CookieStore::shared().cookies().size(), CookieStore::kMaxCookiesPerSite);
        if (std::string(c.path) == "/ring/0") {
            // The ring is followed kMaxRedirects times after the first request, and then the
            // request fails.
            EXPECT_EQ(hostile.requests().size(), HttpClient::kMaxRedirects + 1);
        }

        // After each case the same client must still complete a plain request.
        auto next = get(client, hostile.url("/ok"));
        ASSERT_TRUE(waitFor(next));
        EXPECT_FALSE(next->error.has_value()) << next->error->description;
        EXPECT_EQ(next->response.body, "ok");
        // No request the client sent may have been refused for an overlong header line, and each
        // Cookie header stays within its limit.
        for (const auto& sent : hostile.requests()) {
            EXPECT_FALSE(sent.refused) << sent.target << " had a header line of " << sent.longestLine;
            EXPECT_LE(sent.header("Cookie").size(), CookieStore::kMaxCookieHeaderBytes);
        }
    }
}

TEST_F(HttpClientTest, DeadlineHoldsPerRequestPerClientAndForClientsMadeLater) {
    vomo::test::HostileServer hostile;
    HttpRequest drip;
    drip.url = hostile.url("/drip");

    // A deadline set on an existing client applies to its later requests.
    client.setDeadline(0.3);
    auto fromClient = send(client, drip);
    // Like the timeout, the default deadline is read when a client is made, so later keeps 0.3.
    const double saved = HttpClient::defaultDeadline();
    EXPECT_EQ(saved, HttpClient::kDefaultDeadlineSeconds);
    HttpClient::setDefaultDeadline(0.3);
    HttpClient later;
    HttpClient::setDefaultDeadline(saved);
    auto fromDefault = send(later, drip);
    ASSERT_TRUE(runUntil([&] { return fromClient->calls > 0 && fromDefault->calls > 0; }, 10));
    for (const auto& result : {fromClient, fromDefault}) {
        ASSERT_TRUE(result->error.has_value());
        EXPECT_EQ(result->error->code, kUrlErrorTimedOut);
    }
}

TEST_F(HttpClientTest, BodyLimitHoldsPerClientAndPerRequestAndTheLimitItselfPasses) {
    server.reply("/ten", TestServer::Reply::text("0123456789"));
    HttpRequest ten;
    ten.url = server.url("/ten");
    struct Case {
        std::size_t clientLimit;
        std::size_t requestLimit;
        bool passes;
    };
    // requestLimit 0 means the client's limit applies. With {10, 0} the 10-byte body passes at
    // exactly the limit, and {9, 0} fails. With {9, 10} the request raises the limit, and with
    // {100, 9} it lowers it.
    const Case cases[] = {{10, 0, true}, {9, 0, false}, {9, 10, true}, {100, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientLimit << " " << c.requestLimit);
        HttpClient limited;
        limited.setMaxBodyBytes(c.clientLimit);
        HttpRequest request = ten;
        request.maxBodyBytes = c.requestLimit;
        auto result = send(limited, request);
        ASSERT_TRUE(waitFor(result));
        EXPECT_EQ(result->error.has_value(), !c.passes);
        // A failed reply hands over no body.
        EXPECT_EQ(result->response.body, c.passes ? "0123456789" : "");
        if (!c.passes) {
            EXPECT_EQ(result->error->code, kUrlErrorDataLengthExceedsMaximum);
        }
    }
}

// Made at start-up, before the main loop: at exit it is destroyed after the loop, as a client held by a
// static (a benchmark's window and its screens) is.
std::unique_ptr<HttpClient> gClientPastTheLoop;

// EXPECT_EXIT runs the block in a child process. The client, held by a global, has a request
// pending when std::exit(0) runs, so it is destroyed during static destruction after the loop. The
// child must still exit with code 0, and the empty pattern accepts any output on stderr.
TEST(HttpClientExitTest, AClientDestroyedAfterTheMainLoopAtExitLeavesIt) {
    EXPECT_EXIT(
        {
            gClientPastTheLoop = std::make_unique<HttpClient>();
            HttpRequest request;
            request.url = "http://127.0.0.1:1/";
            gClientPastTheLoop->send(std::move(request), [](const HttpResponse&, const auto&) {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::net
