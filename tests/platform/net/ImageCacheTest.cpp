/*
 * Tests the image cache against a local test server on a main loop, with a fresh cache for each
 * test in an "images" folder under a temporary home. The load helper records each callback's
 * arguments in a shared Loaded record, and waitFor runs the loop until that callback has fired.
 * The tests check which tier answered (memory, disk or a download) and how loads of one address
 * share or cancel a single request. They also check which addresses and replies fail, how disk
 * size and cleaning follow file ages, and how the memory budget lets pictures go.
 */
#include "platform/net/ImageCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/UrlError.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace platform::net {
namespace {

namespace fs = std::filesystem;
using foundation::Error;
using vomo::test::TestServer;

// Filled in by a load's callback; calls shows whether the answer came before load returned or only
// later from the loop.
struct Loaded {
    int calls = 0;
    std::shared_ptr<const WebImage> image;
    std::optional<Error> error;
    // Starts at None, the same value a download reports, so tests check calls or error too, not
    // just type.
    ImageCacheType type = ImageCacheType::None;
    std::string url;
};

// Writes `bytes` copies of 'x' so the file has an exact size; the temporary stream closes at the
// end of the statement, so the file is complete before the next line.
void writeFile(const fs::path& path, std::size_t bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

class ImageCacheTest : public vomo::test::LoopTest {
  protected:
    // The record is captured by shared pointer, so it stays valid whenever the callback runs; it
    // is returned possibly still empty.
    std::shared_ptr<Loaded> load(const std::string& url) {
        auto loaded = std::make_shared<Loaded>();
        cache.load(url, [loaded](std::shared_ptr<const WebImage> image, const std::optional<Error>& error,
                                 ImageCacheType type, const std::string& from) {
            ++loaded->calls;
            loaded->image = std::move(image);
            loaded->error = error;
            loaded->type = type;
            loaded->url = from;
        });
        return loaded;
    }

    // Passes on runUntil's result so ASSERT_TRUE stops the test when the callback never fired.
    bool waitFor(const std::shared_ptr<Loaded>& loaded) {
        return runUntil([&] { return loaded->calls > 0; });
    }

    vomo::test::TempHome home;
    TestServer server;
    // Declared after home, so it is built after home and can use home.path().
    ImageCache cache{fs::path(home.path()) / "images"};
};

// One address goes through every tier: a download, then memory, then disk after clearMemory, then
// a new download once both are cleared.
TEST_F(ImageCacheTest, DownloadsThenAnswersFromMemoryThenFromDisk) {
    const std::string png = test::pngBytes(750, 320);
    server.reply("/img/banner.png", TestServer::Reply::bytes(png, "image/png"));
    const std::string url = server.url("/img/banner.png");

    auto first = load(url);
    ASSERT_TRUE(waitFor(first));
    EXPECT_FALSE(first->error.has_value());
    EXPECT_EQ(first->type, ImageCacheType::None);
    ASSERT_NE(first->image, nullptr);
    EXPECT_EQ(first->image->width, 750);
    EXPECT_EQ(first->image->height, 320);
    EXPECT_EQ(first->url, url);
    // Size is the stored bytes on disk, here exactly the PNG sent.
    EXPECT_EQ(cache.getDiskCount(), 1u);
    EXPECT_EQ(cache.getSize(), png.size());

    auto second = load(url);
    // A memory hit calls back inside load itself.
    EXPECT_EQ(second->calls, 1) << "an image in memory is there at once";
    EXPECT_EQ(second->type, ImageCacheType::Memory);
    EXPECT_EQ(second->image->data, png);

    cache.clearMemory();
    auto third = load(url);
    // A disk hit never answers inside load; it arrives through the loop.
    EXPECT_EQ(third->calls, 0);
    ASSERT_TRUE(waitFor(third));
    EXPECT_EQ(third->type, ImageCacheType::Disk);
    EXPECT_EQ(third->image->data, png);
    // The disk answer made no new request.
    EXPECT_EQ(server.requestCount(), 1u);

    bool cleared = false;
    cache.clearMemory();
    cache.clearDisk([&] { cleared = true; });
    ASSERT_TRUE(runUntil([&] { return cleared; }));
    EXPECT_EQ(cache.getSize(), 0u);
    auto fourth = load(url);
    ASSERT_TRUE(waitFor(fourth));
    EXPECT_EQ(fourth->type, ImageCacheType::None);
    EXPECT_EQ(server.requestCount(), 2u);
}

// Three loads of one address: two kept, one cancelled by its id before the loop runs; one request
// serves the two kept loads.
TEST_F(ImageCacheTest, LoadsOfOneAddressShareOneDownloadAndCancelledOnesStaySilent) {
    server.reply("/a.png", TestServer::Reply::bytes(test::pngBytes(1, 1), "image/png"));
    const std::string url = server.url("/a.png");
    auto kept = load(url);
    auto alsoKept = load(url);
    auto dropped = std::make_shared<int>(0);
    ImageCache::LoadId id =
        cache.load(url, [dropped](auto, const auto&, ImageCacheType, const std::string&) { ++*dropped; });
    cache.cancelLoad(id);

    ASSERT_TRUE(runUntil([&] { return kept->calls > 0 && alsoKept->calls > 0; }));
    EXPECT_EQ(server.requestCount(), 1u);
    // The cancelled callback never runs, even though its download finished.
    EXPECT_EQ(*dropped, 0);
    EXPECT_NE(cache.imageFromMemoryCache(url), nullptr);
}

// The last load of an address to go takes the download with it; the next load of that address downloads
// afresh and is answered by its own download, never by the cancelled one.
TEST_F(ImageCacheTest, ADownloadNobodyWaitsForIsCancelled) {
    // The first request gets no answer ever, so only a cancel can end it; later requests get a 2x2
    // PNG.
    server.replyOnce("/a.png", TestServer::Reply::silence());
    server.reply("/a.png", TestServer::Reply::bytes(test::pngBytes(2, 2), "image/png"));
    const std::string url = server.url("/a.png");
    // Compares against a snapshot, since the in-flight count is global across clients.
    const std::size_t before = HttpClient::requestsInFlight();
    int dropped = 0;
    auto count = [&dropped](auto, const auto&, ImageCacheType, const std::string&) { ++dropped; };
    ImageCache::LoadId first = cache.load(url, count);
    ImageCache::LoadId second = cache.load(url, count);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    // Both loads share one request in flight.
    EXPECT_EQ(HttpClient::requestsInFlight(), before + 1);

    // Cancelling one of two waiting loads leaves the download running.
    cache.cancelLoad(first);
    loop().runUntilIdle();
    EXPECT_EQ(HttpClient::requestsInFlight(), before + 1) << "a load still waits";
    // Cancelling the last waiting load ends the download, so the next load sends a second request
    // and gets the 2x2 reply.
    cache.cancelLoad(second);
    auto fresh = load(url);
    ASSERT_TRUE(waitFor(fresh));
    EXPECT_EQ(HttpClient::requestsInFlight(), before)
        << "the silent server never answers: only the cancel ended the first download";
    EXPECT_FALSE(fresh->error.has_value());
    ASSERT_NE(fresh->image, nullptr);
    EXPECT_EQ(fresh->image->width, 2);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(dropped, 0);
}

// An empty string, a space in the path, a non-ASCII path and "(null)" each fail with a bad-URL
// error delivered through the loop, and none reaches the server.
TEST_F(ImageCacheTest, AddressesThatCannotBeSentFailWithoutARequest) {
    for (const std::string& url :
         {std::string(""), server.url("/img/a b.png"), server.url("/图片.png"), std::string("(null)")}) {
        SCOPED_TRACE(url);
        auto loaded = load(url);
        EXPECT_EQ(loaded->calls, 0);
        ASSERT_TRUE(waitFor(loaded));
        EXPECT_EQ(loaded->image, nullptr);
        ASSERT_TRUE(loaded->error.has_value());
        EXPECT_EQ(loaded->error->code, kUrlErrorBadURL);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// Each case is queued with replyOnce so every load gets its own bad reply; none may leave an image
// on disk or in memory.
TEST_F(ImageCacheTest, BadRepliesFailAndStoreNothing) {
    struct Case {
        std::string name;
        TestServer::Reply reply;
    };
    const std::vector<Case> cases = {
        {"not an image", TestServer::Reply::html("<html>oops</html>")},
        {"empty body", TestServer::Reply::bytes("", "image/png")},
        {"cut short", TestServer::Reply::bytes(test::pngBytes(5, 5).substr(0, 18), "image/png")},
        {"missing", TestServer::Reply::text("no", 404)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce("/bad.png", c.reply);
        auto loaded = load(server.url("/bad.png"));
        ASSERT_TRUE(waitFor(loaded));
        EXPECT_EQ(loaded->image, nullptr);
        EXPECT_TRUE(loaded->error.has_value());
        EXPECT_EQ(loaded->type, ImageCacheType::None);
    }
    EXPECT_EQ(cache.getDiskCount(), 0u);
    EXPECT_EQ(cache.imageFromMemoryCache(server.url("/bad.png")), nullptr);
}

// A 7-byte file at the address's cache path is not a disk hit; the load downloads (type None) and
// rewrites the file, which then decodes from disk.
TEST_F(ImageCacheTest, DamagedFileOnDiskIsReplacedByADownload) {
    const std::string url = server.url("/c.png");
    writeFile(cache.cachePathForKey(url), 7);
    server.reply("/c.png", TestServer::Reply::bytes(test::pngBytes(2, 3), "image/png"));

    EXPECT_EQ(cache.imageFromDiskCache(url), nullptr);
    auto loaded = load(url);
    ASSERT_TRUE(waitFor(loaded));
    EXPECT_EQ(loaded->type, ImageCacheType::None);
    ASSERT_NE(loaded->image, nullptr);
    EXPECT_EQ(loaded->image->height, 3);
    cache.clearMemory();
    ASSERT_NE(cache.imageFromDiskCache(url), nullptr);
}

// Size sums regular files only, so the empty subfolder adds nothing and the count is 3.
TEST_F(ImageCacheTest, SizeCountsRegularFilesAndCleaningRemovesOnlyExpiredOnes) {
    const fs::path folder = cache.diskCachePath();
    EXPECT_EQ(cache.getSize(), 0u) << "a missing folder is empty";
    writeFile(folder / "fresh", 900 * 1024);
    writeFile(folder / "old", 100 * 1024);
    writeFile(folder / "edge", 24);
    fs::create_directories(folder / "sub");
    EXPECT_EQ(cache.getSize(), 900u * 1024 + 100 * 1024 + 24);
    EXPECT_EQ(cache.getDiskCount(), 3u);

    const auto now = fs::file_time_type::clock::now();
    // The old file is 8 days old and the edge file 6 days, so the default age limit removes the
    // first and keeps the second.
    fs::last_write_time(folder / "old", now - std::chrono::hours(24 * 8));
    fs::last_write_time(folder / "edge", now - std::chrono::hours(24 * 6));
    bool cleaned = false;
    cache.cleanDisk([&] { cleaned = true; });
    // The callback is posted to the loop, not run inside cleanDisk.
    EXPECT_FALSE(cleaned) << "the completion comes from the main loop";
    ASSERT_TRUE(runUntil([&] { return cleaned; }));
    EXPECT_FALSE(fs::exists(folder / "old"));
    EXPECT_TRUE(fs::exists(folder / "edge"));
    EXPECT_EQ(cache.getSize(), 900u * 1024 + 24);

    // With a limit of 3600, the 6-day-old edge file goes while the fresh file, seconds old, stays.
    cache.setMaxCacheAge(3600);
    cache.cleanDisk();
    // Checked right after cleanDisk returns, without running the loop: removal is done before the
    // call returns.
    EXPECT_FALSE(fs::exists(folder / "edge"));
    EXPECT_TRUE(fs::exists(folder / "fresh"));

    bool cleared = false;
    cache.clearDisk([&] { cleared = true; });
    ASSERT_TRUE(runUntil([&] { return cleared; }));
    EXPECT_EQ(cache.getSize(), 0u);
    EXPECT_EQ(cache.getDiskCount(), 0u);
}

TEST_F(ImageCacheTest, StoredAndRemovedImagesAndTheSharedCachesFolder) {
    auto image = std::make_shared<const WebImage>(*WebImage::decode(test::pngBytes(4, 4)));
    // false stores in memory only; leaving the flag out writes disk too, and removeImage drops
    // both.
    cache.storeImage(image, "http://cdn.example.com/x.png", false);
    EXPECT_EQ(cache.imageFromMemoryCache("http://cdn.example.com/x.png"), image);
    EXPECT_EQ(cache.getDiskCount(), 0u);
    cache.storeImage(image, "http://cdn.example.com/y.png");
    EXPECT_EQ(cache.getDiskCount(), 1u);
    cache.removeImage("http://cdn.example.com/y.png");
    EXPECT_EQ(cache.getDiskCount(), 0u);
    EXPECT_EQ(cache.imageFromMemoryCache("http://cdn.example.com/y.png"), nullptr);

    // The shared cache's folder lies under the temporary home.
    EXPECT_EQ(ImageCache::shared().diskCachePath(), fs::path(home.path()) / "Library/Caches/WebImageCache");
}

// Budget of 200 bytes with 100-byte pictures, so two fit at once.
TEST_F(ImageCacheTest, KeepsPicturesInMemoryWithinItsBudgetAndFindsOneStillHeld) {
    // Pictures of `bytes` bytes: a PNG's header, then what its data would be.
    auto picture = [](std::size_t bytes) {
        std::string data = test::pngBytes(8, 8);
        // Zero-padded to the wanted size so memoryBytes can be counted exactly.
        data.resize(std::max(bytes, data.size()), '\0');
        return std::make_shared<const WebImage>(*WebImage::decode(std::move(data)));
    };
    auto address = [](int i) { return "http://cdn.example.com/" + std::to_string(i) + ".png"; };
    const std::size_t size = 100;
    cache.setMaxMemoryBytes(2 * size);
    for (int i = 0; i < 3; ++i)
        cache.storeImage(picture(size), address(i), false);
    // Storing the third pushed out address 0, the least recently used.
    EXPECT_EQ(cache.memoryBytes(), 2 * size);
    EXPECT_EQ(cache.imageFromMemoryCache(address(0)), nullptr) << "the least recently used, held by nothing";
    ASSERT_NE(cache.imageFromMemoryCache(address(1)), nullptr);
    ASSERT_NE(cache.imageFromMemoryCache(address(2)), nullptr);

    // A picture an image view holds is let go by the cache, but found again, the same one.
    const auto held = picture(size);
    // Storing 3, 4 and 5 pushes out 1, 2 and then 3, but held keeps 3 alive.
    cache.storeImage(held, address(3), false);
    cache.storeImage(picture(size), address(4), false);
    cache.storeImage(picture(size), address(5), false);
    EXPECT_EQ(cache.memoryBytes(), 2 * size);
    // Finding 3 again gives back the same object and counts it again, pushing out 4, now the least
    // recently used.
    EXPECT_EQ(cache.imageFromMemoryCache(address(3)), held);
    EXPECT_EQ(cache.memoryBytes(), 2 * size) << "kept again, another let go";
    EXPECT_EQ(cache.imageFromMemoryCache(address(4)), nullptr);

    // A picture over the whole budget is kept while it is the one used last.
    const auto large = picture(5 * size);
    // A 500-byte picture pushes out every other one but stays itself, so memoryBytes is 500.
    cache.storeImage(large, address(6), false);
    EXPECT_EQ(cache.memoryBytes(), large->data.size());
    EXPECT_EQ(cache.imageFromMemoryCache(address(6)), large);

    // Removed, or the memory cleared: not found, though still held.
    cache.removeImage(address(6));
    EXPECT_EQ(cache.imageFromMemoryCache(address(6)), nullptr);
    cache.clearMemory();
    EXPECT_EQ(cache.imageFromMemoryCache(address(3)), nullptr);
    EXPECT_EQ(cache.memoryBytes(), 0u);
}

TEST_F(ImageCacheTest, APictureLetGoFromMemoryLoadsAgainFromDisk) {
    const std::string first = server.url("/first.png");
    const std::string second = server.url("/second.png");
    server.reply("/first.png", TestServer::Reply::bytes(test::pngBytes(8, 8), "image/png"));
    server.reply("/second.png", TestServer::Reply::bytes(test::pngBytes(9, 9), "image/png"));
    // A 1-byte budget means each picture is over budget and kept only while it is the last used.
    cache.setMaxMemoryBytes(1);
    auto loaded = load(first);
    ASSERT_TRUE(waitFor(loaded));
    ASSERT_NE(loaded->image, nullptr);
    // Drops the test's own reference, so the picture is not found still held once it leaves
    // memory.
    loaded->image.reset();
    auto other = load(second);
    ASSERT_TRUE(waitFor(other));
    auto again = load(first);
    ASSERT_TRUE(waitFor(again));
    ASSERT_NE(again->image, nullptr);
    // The second load pushed the first out of memory; it comes back from disk without a new
    // download.
    EXPECT_EQ(again->type, ImageCacheType::Disk);
    EXPECT_EQ(again->image->width, 8);
}

}  // namespace
}  // namespace platform::net
