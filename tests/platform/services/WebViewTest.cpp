/*
 * Drives WebView against a local TestServer and a HostileServer, and also, with network loading
 * turned off, through its own finish and fail calls. Recorder turns each delegate call into one
 * line, so a case compares the exact sequence of asks, starts, finishes and failures. waitForEnd
 * runs the loop until the recorder's last line ends a load and the view is no longer loading.
 * Cookies live in the shared CookieStore, so the fixture clears them before and after each test.
 */
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/CookieStore.h"
#include "tests/support/HostileServer.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TestServer.h"

namespace platform::ui {
namespace {

using vomo::test::TestServer;

/// Records every delegate call as one line; refuses addresses containing `refuse`.
struct Recorder : WebViewDelegate {
    std::vector<std::string> calls;
    std::string refuse = "\x01";
    bool shouldStartLoadWithRequest(WebView&, const net::HttpRequest& request,
                                    WebViewNavigationType type) override {
        // Navigation types become the words in the expected lines: "other" for loadRequest, "link"
        // for navigate, "back" for goBack, and "else" for the rest, such as a form submission.
        const char* kind = type == WebViewNavigationType::Other         ? "other"
                           : type == WebViewNavigationType::LinkClicked ? "link"
                           : type == WebViewNavigationType::BackForward ? "back"
                                                                        : "else";
        calls.push_back("should " + request.url + " " + kind);
        // Returns false, refusing the load, whenever the address contains refuse.
        return request.url.find(refuse) == std::string::npos;
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { calls.push_back("finish"); }
    void didFailLoadWithError(WebView&, const foundation::Error& error) override {
        calls.push_back("fail " + error.domain + " " + std::to_string(error.code));
    }
    bool ended() const {
        // rfind at position 0 is a prefix test, so any line starting with "fail" counts as the end
        // of a load.
        return !calls.empty() && (calls.back() == "finish" || calls.back().rfind("fail", 0) == 0);
    }
};

class WebViewTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        net::CookieStore::shared().deleteAllCookies();
        web = WebView::create(Rect(0, 0, 320, 504));
        web->setDelegate(&recorder);
    }
    void TearDown() override {
        // Clearing the delegate before dropping the view means nothing still pending can reach the
        // recorder, which is destroyed with the fixture.
        web->setDelegate(nullptr);
        web.reset();
        net::CookieStore::shared().deleteAllCookies();
        LoopTest::TearDown();
    }
    bool waitForEnd() {
        // Both must hold: the recorder's last line and the view's loading flag must agree that the
        // load has ended.
        return runUntil([&] { return recorder.ended() && !web->isLoading(); });
    }
    static net::HttpRequest request(std::string url) {
        net::HttpRequest r;
        r.url = std::move(url);
        return r;
    }

    TestServer server;
    Recorder recorder;
    std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, ARedirectReachesTheDelegateAndItsCookieGoesWithTheNextHop) {
    TestServer::Reply redirect = TestServer::Reply::text("", 302);
    redirect.headers = {{"Location", "/home?from=login"}, {"Set-Cookie", "sid=abc123; Path=/"}};
    server.reply("/login", redirect);
    server.reply("/home",
                 TestServer::Reply::html("<html><head><title> 青禾 &amp; 到家 </title></head>"
                                         "<body><a href='/help'>帮助 <b>中心</b></a></body></html>"));
    web->loadRequest(request(server.url("/login")));
    EXPECT_TRUE(recorder.calls.empty()) << "the load starts on a later turn";
    ASSERT_TRUE(waitForEnd());
    // One start covers both hops. The redirect is asked about with the same "other" type but does
    // not start a new load.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"should " + server.url("/login") + " other", "start",
                                        "should " + server.url("/home?from=login") + " other", "finish"}));
    ASSERT_EQ(server.requestCount(), 2u);
    // The cookie set by the 302 response goes with the second request.
    EXPECT_EQ(server.requests()[1].header("Cookie"), "sid=abc123");
    EXPECT_EQ(web->currentUrl(), server.url("/home?from=login"));
    // The title's surrounding spaces are trimmed and &amp; is decoded.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "青禾 & 到家");
    ASSERT_EQ(web->links().size(), 1u);
    // Link text joins in the text of the nested <b> element.
    EXPECT_EQ(web->links()[0].text, "帮助 中心");
    // links() keeps the raw href; resolve turns "/help" into the server's full address.
    EXPECT_EQ(web->resolve(web->links()[0].href), server.url("/help"));
}

TEST_F(WebViewTest, ARefusedLoadIsFollowedByAFrameLoadInterruptedFailure) {
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::string> calls;
        std::size_t served;
    };
    TestServer::Reply toSuccess = TestServer::Reply::text("", 302);
    toSuccess.headers = {{"Location", "/sso/appSuccess?mobile=13800000000&firstLogin=1"}};
    server.reply("/sso/login", toSuccess);
    const Case cases[] = {
        {"a refused redirect hop",
         "/sso/login",
         {"should " + server.url("/sso/login") + " link", "start",
          "should " + server.url("/sso/appSuccess?mobile=13800000000&firstLogin=1") + " link",
          "fail WebKitErrorDomain 102"},
         1},
        {"a refused first load",
         "/sso/appSuccess",
         {"should " + server.url("/sso/appSuccess") + " link", "fail WebKitErrorDomain 102"},
         0},
    };
    // Both cases refuse any address containing appSuccess: the redirect target in the first case
    // and the first load in the second.
    recorder.refuse = "appSuccess";
    for (const auto& c : cases) {
        recorder.calls.clear();
        server.clearRequests();
        web->navigate(server.url(c.path));
        ASSERT_TRUE(waitForEnd()) << c.what;
        // Turning the loop once more lets any late call arrive before the exact sequence is
        // compared.
        loop().runUntilIdle();
        EXPECT_EQ(recorder.calls, c.calls) << c.what;
        // A refused hop is never sent, so only the login request reaches the server. A refused
        // first load sends nothing and never starts.
        EXPECT_EQ(server.requestCount(), c.served) << c.what;
        EXPECT_FALSE(web->isLoading()) << c.what;
    }
}

TEST_F(WebViewTest, HttpErrorPagesFinishAndTransportFailuresFail) {
    server.reply("/missing", TestServer::Reply::html("<title>404 Not Found</title>", 404));
    server.reply("/dropped", TestServer::Reply::closed());
    web->navigate(server.url("/missing"));
    ASSERT_TRUE(waitForEnd());
    // A 404 still finishes as a page, with its own title.
    EXPECT_EQ(recorder.calls.back(), "finish");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title;"), "404 Not Found");
    recorder.calls.clear();
    web->navigate(server.url("/dropped"));
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(recorder.calls.size(), 3u);
    // A closed connection gives should, start and a negative NSURLErrorDomain code. That code must
    // differ from -999, the one the cancellation cases expect.
    EXPECT_EQ(recorder.calls[2].rfind("fail NSURLErrorDomain -", 0), 0u) << recorder.calls[2];
    EXPECT_NE(recorder.calls[2], "fail NSURLErrorDomain -999");
}

TEST_F(WebViewTest, APicturePageShowsItsPictureAndTheNextTextPageDropsIt) {
    const std::string png("\x89PNG\r\n\x1a\n fake picture bytes", 28);
    // The content type is sent in mixed case, so it must be matched regardless of case to yield a
    // picture.
    server.reply("/licence.png", TestServer::Reply::bytes(png, "Image/PNG"));
    server.reply("/text", TestServer::Reply::bytes(png, "text/plain"));
    web->navigate(server.url("/licence.png"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder.calls.back(), "finish");
    ASSERT_NE(web->pagePicture(), nullptr);
    EXPECT_EQ(web->pagePicture()->data(), png);
    // Named by its file name, as a browser names a picture's page.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "licence.png");
    // A picture page has neither text nor text lines.
    EXPECT_TRUE(web->pageText().empty());
    EXPECT_TRUE(web->textLines().empty());
    // The same bytes sent as text are a text page.
    recorder.calls.clear();
    web->navigate(server.url("/text"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(web->pagePicture(), nullptr);
    EXPECT_EQ(web->pageText(), png);
}

TEST_F(WebViewTest, GoingBackReloadsThePreviousPageThroughTheDelegate) {
    server.reply("/a", TestServer::Reply::html("<title>A</title><a href=\"b\">next</a>"));
    server.reply("/b", TestServer::Reply::html("<title>B</title>"));
    web->navigate(server.url("/a"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(web->canGoBack());
    recorder.calls.clear();
    // navigate is given the raw href "b" and resolves it against the page shown.
    web->navigate(web->links().at(0).href);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(web->currentUrl(), server.url("/b"));
    ASSERT_TRUE(web->canGoBack());
    recorder.calls.clear();
    web->goBack();
    ASSERT_TRUE(waitForEnd());
    // Going back asks the delegate with type "back" and reloads the page, which starts and
    // finishes like any load.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"should " + server.url("/a") + " back", "start", "finish"}));
    EXPECT_EQ(web->currentUrl(), server.url("/a"));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "A");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, ANewerLoadCancelsTheOneUnderWay) {
    server.reply("/slow", TestServer::Reply::silence());
    server.reply("/fast", TestServer::Reply::html("<title>fast</title>"));
    // The slow page is never answered, so only the second navigate ends its load.
    web->navigate(server.url("/slow"));
    web->navigate(server.url("/fast"));
    ASSERT_TRUE(waitForEnd());
    // The first load is asked about and started, then cancelled with -999 before the second is
    // asked about.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"should " + server.url("/slow") + " link", "start",
                                        "fail NSURLErrorDomain -999",
                                        "should " + server.url("/fast") + " link", "start", "finish"}));
    // Lets go of the connection the silent reply holds open.
    server.releaseSilent();
}

TEST_F(WebViewTest, TheDriverFinishesAndFailsLoadsWithoutANetwork) {
    // With network loading off nothing is fetched, and only finish or fail ends a load.
    web->setLoadsFromNetwork(false);
    struct Case {
        const char* what;
        std::optional<long> failCode;
        std::string last;
    };
    const Case cases[] = {
        {"finish with a title", std::nullopt, "finish"},
        {"fail offline", -1009, "fail NSURLErrorDomain -1009"},
        {"fail interrupted", 102, "fail WebKitErrorDomain 102"},
        {"fail cancelled", -999, "fail NSURLErrorDomain -999"},
    };
    for (const auto& c : cases) {
        recorder.calls.clear();
        web->navigate("http://www.example.com/page");
        // In this mode navigate begins the load before it returns.
        ASSERT_TRUE(web->isLoading()) << c.what;
        // Moving the loop's time forward must not end the load on its own.
        advance(60);
        ASSERT_TRUE(web->isLoading()) << c.what << ": nothing ends a load but the driver";
        if (c.failCode) {
            web->fail(*c.failCode, "failed");
        } else {
            web->finish("订单列表");
            EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "订单列表");
        }
        EXPECT_FALSE(web->isLoading()) << c.what;
        // Each case records exactly three lines: the ask, the start and the ending.
        ASSERT_EQ(recorder.calls.size(), 3u) << c.what;
        EXPECT_EQ(recorder.calls[2], c.last) << c.what;
    }
    web->setDocumentTitle("新标题");
    web->finish();  // a page may report finishing again
    EXPECT_EQ(recorder.calls.back(), "finish");
    // The title set by setDocumentTitle survives a later finish that is given no title.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "新标题");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.location.href"), "");
}

TEST_F(WebViewTest, TheRequestIsTheLoadUnderWayElseThePageShown) {
    web->setLoadsFromNetwork(false);
    EXPECT_EQ(web->requestUrl(), "");
    web->navigate("http://www.example.com/a");
    EXPECT_EQ(web->requestUrl(), "http://www.example.com/a");
    EXPECT_EQ(web->currentUrl(), "");
    web->finish();
    EXPECT_EQ(web->requestUrl(), "http://www.example.com/a");
    web->navigate("/b");
    EXPECT_EQ(web->requestUrl(), "http://www.example.com/b");
    EXPECT_EQ(web->currentUrl(), "http://www.example.com/a");
    web->fail(-1009, "offline");
    // Once the load fails, requestUrl falls back to the page still shown.
    EXPECT_EQ(web->requestUrl(), "http://www.example.com/a");
}

TEST_F(WebViewTest, HostilePagesEndThroughTheFailurePathAndTheNextPageStillLoads) {
    vomo::test::HostileServer hostile;
    hostile.ringSize = 1;  // a page that redirects to itself
    struct Case {
        const char* what;
        const char* path;
        double deadlineSeconds;
        std::string ending;
        std::size_t requests;  // 0: not counted
    };
    const Case cases[] = {
        {"a page that redirects to itself", "/ring/0", 0, "fail NSURLErrorDomain -1007",
         WebView::kMaxRedirects + 1},
        // The deadline counts from the first hop, so a dripping page cannot outlast it.
        {"a page that drips past the deadline", "/drip", 0.3, "fail NSURLErrorDomain -1001", 1},
        // Each hop takes 0.1 s: the ring ends by the navigation's deadline long before its redirect count.
        {"slow redirects past the deadline", "/slow-ring/0", 0.35, "fail NSURLErrorDomain -1001", 0},
        {"a page that inflates", "/inflate", 0, "fail NSURLErrorDomain -1103", 1},
        {"a page that sets thousands of cookies", "/flood", 0, "finish", 1},
        {"a normal page", "/ok", 0, "finish", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hostile.clearRequests();
        recorder.calls.clear();
        net::HttpRequest r = request(hostile.url(c.path));
        r.deadlineSeconds = c.deadlineSeconds;
        web->loadRequest(r);
        ASSERT_TRUE(runUntil([&] { return recorder.ended() && !web->isLoading(); }, 20));
        EXPECT_EQ(recorder.calls.back(), c.ending);
        if (c.requests > 0) {
            // On a loaded machine the server may read a request only after the deadline has ended it, so a
            // request of an earlier case can come in now: only this case's page counts.
            // A ring's pages ("/ring/0", "/ring/1", ...) share its folder; any other page is its own path.
            const std::string path(c.path);
            // Worked example: for "/ring/0" the last slash is at index 5, so every target starting
            // with "/ring/" counts. For "/drip" it is at 0, so only that exact path counts.
            const std::size_t folderEnd = path.rfind('/');
            const bool ring = folderEnd > 0;
            auto sentHere = [&] {
                const auto sent = hostile.requests();
                return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& one) {
                    // Targets are compared without their query strings.
                    const std::string target = one.target.substr(0, one.target.find('?'));
                    return ring ? target.compare(0, folderEnd + 1, path, 0, folderEnd + 1) == 0
                                : target == path;
                }));
            };
            // Waits for the expected count before checking it, since a request can reach the
            // server after its load has already ended.
            runUntil([&] { return sentHere() >= c.requests; });
            EXPECT_EQ(sentHere(), c.requests);
        }

        recorder.calls.clear();
        // After every case a normal page must still finish with the text "ok", showing that the
        // view recovers from each hostile page.
        web->loadRequest(request(hostile.url("/ok")));
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(recorder.calls.back(), "finish");
        EXPECT_EQ(web->pageText(), "ok");
        // No request the hostile server logged may be marked refused.
        for (const auto& sent : hostile.requests()) {
            EXPECT_FALSE(sent.refused) << sent.target;
        }
    }
}

TEST_F(WebViewTest, LoadsAreRecordedWithTheirCachePolicyAndTimeout) {
    web->setLoadsFromNetwork(false);
    net::HttpRequest r = request("http://www.example.com/wap/help.html");
    r.ignoreLocalCache = true;
    r.timeoutSeconds = 30;
    r.deadlineSeconds = 30;
    web->loadRequest(r);
    // The HTML load is issued before the loop turns. It cancels the pending request with -999,
    // then starts and finishes without asking the delegate.
    web->loadHTMLString("<title>图文详情</title><p>内容</p>", "");
    loop().runUntilIdle();
    // loads() keeps the cancelled request too, with its cache flag, timeout and deadline as given.
    ASSERT_EQ(web->loads().size(), 2u);
    EXPECT_FALSE(web->loads()[0].isHtml);
    EXPECT_EQ(web->loads()[0].url, "http://www.example.com/wap/help.html");
    EXPECT_TRUE(web->loads()[0].ignoreLocalCache);
    EXPECT_EQ(web->loads()[0].timeoutSeconds, 30);
    EXPECT_EQ(web->loads()[0].deadlineSeconds, 30);
    EXPECT_TRUE(web->loads()[1].isHtml);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "图文详情");
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"should http://www.example.com/wap/help.html other", "start",
                                        "fail NSURLErrorDomain -999", "start", "finish"}));
}

TEST_F(WebViewTest, ADroppedViewCallsNothing) {
    server.reply("/page", TestServer::Reply::html("<title>x</title>"));
    web->navigate(server.url("/page"));
    web->loadRequest(request(server.url("/page")));
    web.reset();
    loop().runUntilIdle();
    // navigate asks and starts before it returns; the replacing loadRequest and the dropped view
    // add nothing more.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"should " + server.url("/page") + " link", "start"}));
    // A fresh view gives TearDown a view to clear the delegate on.
    web = WebView::create();
}

TEST_F(WebViewTest, SubmittingAFormSendsItsFieldsByItsMethodAfterAskingTheDelegate) {
    server.reply("/form", TestServer::Reply::html(R"(<form method="post" action="/login?appId=7">
<input name="mobile" value="138"><input type="password" name="password"><input type=hidden name=t value=x>
<input type=checkbox name=remember value=1><button type=submit name=b>登录</button></form>
<form action="search?old=1"><input name="word" value="米"></form>)"));
    server.reply("/login", TestServer::Reply::html("<title>done</title>"));
    server.reply("/search", TestServer::Reply::html("<title>found</title>"));
    web->loadRequest(request(server.url("/form")));
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(web->forms().size(), 2u);

    recorder.calls.clear();
    // The override for password replaces its empty default. "unknown" names no field in the form,
    // so it is not sent.
    ASSERT_TRUE(web->submitForm(0, {{"password", "12 34&"}, {"unknown", "u"}}));
    ASSERT_TRUE(waitForEnd());
    // The submission is asked about with the form's action resolved against the page, as type
    // "else".
    EXPECT_EQ(recorder.calls.front(), "should " + server.url("/login?appId=7") + " else");
    auto posted = server.lastRequest();
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.target, "/login?appId=7");
    // Fields are sent in document order and URL-encoded, with the space becoming %20 and &
    // becoming %26.
    EXPECT_EQ(posted.body, "mobile=138&password=12%2034%26&t=x")
        << "no unchecked box, no button, no stranger";

    web->goBack();
    // Going back reloads the form page, and the loop runs until both forms are parsed again before
    // the second one is submitted.
    ASSERT_TRUE(runUntil([&] { return web->forms().size() == 2u && !web->isLoading(); }));
    ASSERT_TRUE(web->submitForm(1));
    ASSERT_TRUE(
        runUntil([&] { return web->stringByEvaluatingJavaScriptFromString("document.title") == "found"; }));
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(server.lastRequest().target, "/search?word=%E7%B1%B3")
        << "the form's query replaces the action's";
    // An index past the two forms is refused with false.
    EXPECT_FALSE(web->submitForm(5));
}

TEST(WebViewResolveTest, RelativeAddressesResolveAgainstThePageShown) {
    auto web = WebView::create();
    web->setLoadsFromNetwork(false);
    web->navigate("http://h.example.com:8080/wap/list/index.html?x=1");
    // Resolution works against the finished page's address and keeps its scheme, host and port.
    web->finish();
    struct Case {
        const char* href;
        const char* resolved;
    };
    // Worked cases. A scheme-relative href takes the page's http. A rooted path keeps the host and
    // port 8080. A relative name replaces index.html inside /wap/list/, and ".." climbs to /wap/.
    // A bare query keeps the path and replaces x=1. A tel: address is left as it is.
    const Case cases[] = {
        {"http://other.example.com/a", "http://other.example.com/a"},
        {"//cdn.example.com/i.png", "http://cdn.example.com/i.png"},
        {"/root.html", "http://h.example.com:8080/root.html"},
        {"detail.html?id=2", "http://h.example.com:8080/wap/list/detail.html?id=2"},
        {"../up.html", "http://h.example.com:8080/wap/up.html"},
        {"./same.html", "http://h.example.com:8080/wap/list/same.html"},
        {"?page=2", "http://h.example.com:8080/wap/list/index.html?page=2"},
        {"tel:4008001234", "tel:4008001234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(web->resolve(c.href), c.resolved) << c.href;
    }
}

}  // namespace
}  // namespace platform::ui
