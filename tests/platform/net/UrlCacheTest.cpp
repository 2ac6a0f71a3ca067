/*
 * Tests UrlCache. It covers how long a response stays fresh by its Cache-Control and Expires
 * headers, and which responses are kept in memory and in the disk folder. It also covers removal,
 * capacity limits with oldest-first eviction, and files on disk that cannot be read. Through an
 * HttpClient against a local TestServer, it checks that a fresh GET is answered from the shared
 * cache without reaching the server.
 */
#include "platform/net/UrlCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/net/CacheFileName.h"
#include "platform/net/HttpClient.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace platform::net {
namespace {

namespace fs = std::filesystem;
using vomo::test::TestServer;

// A response with a fixed UTF-8 HTML Content-Type; an empty `cacheControl` adds no Cache-Control
// header at all, and the cache keeps no such reply.
HttpResponse reply(std::string body, std::string cacheControl, long status = 200) {
    HttpResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    if (!cacheControl.empty()) {
        response.headers.emplace_back("Cache-Control", std::move(cacheControl));
    }
    return response;
}

TEST(UrlCacheFreshnessTest, LifetimeComesFromCacheControlThenExpires) {
    // The Expires date used below is 60 seconds after this `now` (1'700'000'060 - now), so its
    // lifetime is 60.
    const double now = 1'700'000'000;
    struct Case {
        std::vector<std::pair<std::string, std::string>> headers;
        double lifetime;
    };
    // Header names and directives match whatever their case; no-store or no-cache gives 0 whatever
    // max-age says, as does an unreadable max-age; max-age wins over Expires (5, not 60); an
    // Expires in the past, an unreadable one ("0"), or no header at all gives 0.
    const std::vector<Case> cases = {
        {{{"Cache-Control", "max-age=60"}}, 60},
        {{{"cache-control", "public, MAX-AGE=300"}}, 300},
        {{{"Cache-Control", "max-age=0"}}, 0},
        {{{"Cache-Control", "max-age=60, no-store"}}, 0},
        {{{"Cache-Control", "no-cache, max-age=60"}}, 0},
        {{{"Cache-Control", "max-age=abc"}}, 0},
        {{{"Expires", "Tue, 14 Nov 2023 22:14:20 GMT"}}, 1'700'000'060 - now},
        {{{"Expires", "Mon, 13 Nov 2023 00:00:00 GMT"}}, 0},
        {{{"Cache-Control", "max-age=5"}, {"Expires", "Tue, 14 Nov 2023 22:14:20 GMT"}}, 5},
        {{{"Expires", "0"}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        HttpResponse response;
        response.headers = c.headers;
        // The first header's value tells which case failed.
        EXPECT_DOUBLE_EQ(UrlCache::freshnessLifetime(response, now), c.lifetime)
            << (c.headers.empty() ? "" : c.headers[0].second);
    }
}

class UrlCacheTest : public ::testing::Test {
  protected:
    vomo::test::TempHome home;
    // Under the case's temporary home.
    fs::path folder = fs::path(home.path()) / "url-cache";
};

TEST_F(UrlCacheTest, KeepsAllowedRepliesInMemoryAndOnDisk) {
    // Memory and disk capacities of 1 MiB each.
    UrlCache cache(1024 * 1024, 1024 * 1024, folder);
    cache.storeCachedResponse("http://a.b/page", reply("<p>page</p>", "max-age=600"));
    // Only /page is kept: no-store, no Cache-Control at all, and a 404 even with max-age are all
    // refused.
    cache.storeCachedResponse("http://a.b/nostore", reply("x", "no-store"));
    cache.storeCachedResponse("http://a.b/plain", reply("x", ""));
    cache.storeCachedResponse("http://a.b/missing", reply("x", "max-age=600", 404));

    auto hit = cache.cachedResponseForUrl("http://a.b/page");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, "<p>page</p>");
    EXPECT_EQ(hit->header("Content-Type"), "text/html; charset=utf-8");
    for (const char* url :
         {"http://a.b/nostore", "http://a.b/plain", "http://a.b/missing", "http://a.b/other"}) {
        EXPECT_FALSE(cache.cachedResponseForUrl(url).has_value()) << url;
    }
    EXPECT_GT(cache.currentMemoryUsage(), 0u);
    EXPECT_GT(cache.currentDiskUsage(), 0u);

    // A second cache on the same folder starts with nothing in memory, so this hit must come from
    // the file the first one wrote, with status and headers intact.
    UrlCache reopened(1024 * 1024, 1024 * 1024, folder);
    auto fromDisk = reopened.cachedResponseForUrl("http://a.b/page");
    ASSERT_TRUE(fromDisk.has_value());
    EXPECT_EQ(fromDisk->body, "<p>page</p>");
    EXPECT_EQ(fromDisk->statusCode, 200);
    EXPECT_EQ(fromDisk->headers, hit->headers);
}

TEST_F(UrlCacheTest, AFolderFoundEmptyStillAnswersWhatIsStoredThereLater) {
    // With no memory, every hit must come from disk; the folder did not exist when the cache was
    // made, and emptying it must leave the cache able to store again.
    UrlCache cache(0, 1024 * 1024, folder);  // on disk only
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/page").has_value());
    cache.storeCachedResponse("http://a.b/page", reply("<p>page</p>", "max-age=600"));
    auto hit = cache.cachedResponseForUrl("http://a.b/page");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, "<p>page</p>");

    cache.removeAllCachedResponses();
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/page").has_value());
    cache.storeCachedResponse("http://a.b/again", reply("again", "max-age=600"));
    EXPECT_TRUE(cache.cachedResponseForUrl("http://a.b/again").has_value());
}

TEST_F(UrlCacheTest, RemovesOneOrAll) {
    UrlCache cache(1024 * 1024, 1024 * 1024, folder);
    cache.storeCachedResponse("http://a.b/1", reply("one", "max-age=600"));
    cache.storeCachedResponse("http://a.b/2", reply("two", "max-age=600"));

    cache.removeCachedResponseForUrl("http://a.b/1");
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/1").has_value());
    EXPECT_TRUE(cache.cachedResponseForUrl("http://a.b/2").has_value());

    cache.removeAllCachedResponses();
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/2").has_value());
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(cache.currentDiskUsage(), 0u);
}

TEST_F(UrlCacheTest, CapacitiesBoundWhatIsKept) {
    UrlCache cache(1024 * 1024, 1024 * 1024, folder);
    cache.storeCachedResponse("http://a.b/old", reply(std::string(300, 'o'), "max-age=600"));
    // Lowering both capacities to 0 drops what is already kept, so both usages are 0 at once, and
    // anything stored afterwards is refused.
    cache.setMemoryCapacity(0);
    cache.setDiskCapacity(0);
    EXPECT_EQ(cache.memoryCapacity(), 0u);
    EXPECT_EQ(cache.diskCapacity(), 0u);
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(cache.currentDiskUsage(), 0u);
    cache.storeCachedResponse("http://a.b/new", reply("new", "max-age=600"));
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/old").has_value());
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/new").has_value());

    // 1000 bytes of memory and no disk: two 600-byte bodies need 1200 bytes, so storing the second
    // evicts the first, the older one.
    cache.setMemoryCapacity(1000);
    cache.setDiskCapacity(0);
    cache.storeCachedResponse("http://a.b/first", reply(std::string(600, 'f'), "max-age=600"));
    cache.storeCachedResponse("http://a.b/second", reply(std::string(600, 's'), "max-age=600"));
    EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/first").has_value()) << "the oldest goes first";
    EXPECT_TRUE(cache.cachedResponseForUrl("http://a.b/second").has_value());
    EXPECT_LE(cache.currentMemoryUsage(), 1000u);
}

TEST_F(UrlCacheTest, UnreadableFileOnDiskIsForgotten) {
    fs::create_directories(folder);
    const fs::path file = folder / CacheFileName::forKey("http://a.b/x");
    for (const std::string content :
         {"garbage", "{\"version\":1}", "{\"version\":1,\"url\":\"http://a.b/y\"}"}) {
        std::ofstream(file) << content;
        UrlCache cache(1024, 1024 * 1024, folder);
        // Each is treated as a miss, and the file is deleted.
        EXPECT_FALSE(cache.cachedResponseForUrl("http://a.b/x").has_value()) << content;
        EXPECT_FALSE(fs::exists(file));
    }
}

// Sends requests through an HttpClient on the test loop to a local TestServer; the client's cache
// is the shared one, as clearing it in a case makes the next GET reach the server again.
class UrlCacheClientTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        // Emptied before the loop is torn down, so a reply kept by one case cannot answer the
        // next.
        UrlCache::shared().removeAllCachedResponses();
        LoopTest::TearDown();
    }

    /// The reply, or nothing when the request failed: a failure is reported here, with its request and
    /// its error, so that a case whose count of requests comes out short says which one did not get through.
    std::optional<HttpResponse> fetch(HttpRequest request) {
        // Taken before `request` is moved into send.
        const std::string sent = request.method + " " + request.url;
        std::optional<HttpResponse> got;
        std::optional<platform::foundation::Error> failure;
        bool done = false;
        // The callback records either the error or the response; `done` lets runUntil stop as soon
        // as it has run.
        client.send(std::move(request), [&](const HttpResponse& response, const auto& error) {
            done = true;
            if (error) {
                failure = error;
            } else {
                got = response;
            }
        });
        // runUntil gives false when the loop gave up before the callback ran; the case then gets
        // nullopt along with the reported failure.
        if (!runUntil([&] { return done; })) {
            ADD_FAILURE() << sent << " got no answer";
        } else if (failure) {
            ADD_FAILURE() << sent << " failed: " << failure->domain << " " << failure->code << " "
                          << failure->description;
        }
        return got;
    }

    HttpRequest get(const std::string& path, bool ignoreLocalCache = false) {
        HttpRequest request;
        request.url = server.url(path);
        request.ignoreLocalCache = ignoreLocalCache;
        return request;
    }

    vomo::test::TempHome home;
    TestServer server;
    HttpClient client;
};

TEST_F(UrlCacheClientTest, FreshReplyAnswersTheNextGetUnlessTheRequestIgnoresTheCache) {
    TestServer::Reply page = TestServer::Reply::html("<p>v1</p>");
    page.headers = {{"Cache-Control", "max-age=600"}};
    server.reply("/page", page);

    ASSERT_TRUE(fetch(get("/page")).has_value());
    // v2 is set only after the first fetch, so a v1 body with one request counted proves the
    // second GET was answered from the cache.
    server.reply("/page", TestServer::Reply::html("<p>v2</p>"));
    auto cached = fetch(get("/page"));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->text, std::optional<std::string>("<p>v1</p>"));
    EXPECT_EQ(server.requestCount(), 1u);

    // ignoreLocalCache reaches the server even though a fresh entry is kept.
    auto fresh = fetch(get("/page", true));
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->body, "<p>v2</p>");
    EXPECT_EQ(server.requestCount(), 2u);

    // Once cleared, a plain GET goes to the server again and gets v2.
    UrlCache::shared().removeAllCachedResponses();
    auto again = fetch(get("/page"));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->body, "<p>v2</p>");
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(UrlCacheClientTest, PostsAndRepliesWithoutPermissionAreNotKept) {
    TestServer::Reply cacheable = TestServer::Reply::text("x");
    cacheable.headers = {{"Cache-Control", "max-age=600"}};
    server.reply("/form", cacheable);
    server.reply("/api", TestServer::Reply::text("y"));

    // The cacheable POST and the GET without Cache-Control each reach the server twice: four
    // requests in all.
    HttpRequest post;
    post.method = "POST";
    post.url = server.url("/form");
    ASSERT_TRUE(fetch(post).has_value());
    ASSERT_TRUE(fetch(post).has_value());
    ASSERT_TRUE(fetch(get("/api")).has_value());
    ASSERT_TRUE(fetch(get("/api")).has_value());
    EXPECT_EQ(server.requestCount(), 4u);
}

}  // namespace
}  // namespace platform::net
