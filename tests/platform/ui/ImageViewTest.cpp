/*
 * Drives ImageView::setImageWithURL against a local TestServer. The placeholder shows at once, the
 * downloaded picture replaces it when the loop runs, and later views of the same address get it
 * from ImageCache's memory during the call itself. Further cases cover a failed download leaving
 * the placeholder, a reused view where only the last address wins, and the completion's loaded,
 * error and cached arguments. The last case checks that a download no view waits for any more is
 * cancelled.
 */
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Image.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace platform::ui {
namespace {

using vomo::test::TestServer;

class ImageViewTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        // The memory cache is shared by the whole process. Clearing it stops a picture cached in
        // one case from making the next case's first load synchronous.
        net::ImageCache::shared().clearMemory();
        LoopTest::TearDown();
    }

    vomo::test::TempHome home;
    TestServer server;
    // The cases compare view->image() with this pointer to tell whether a picture has replaced the
    // placeholder yet.
    ImagePtr placeholder = Image::imageNamed("placeholder");
};

TEST_F(ImageViewTest, ShowsThePlaceholderUntilThePictureArrives) {
    server.reply("/a.png", TestServer::Reply::bytes(net::test::pngBytes(40, 30), "image/png"));
    auto view = ImageView::create();
    view->setImageWithURL(server.url("/a.png"), placeholder);
    // The placeholder and the address are set during the call, before any request is answered.
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(view->imageAddress, server.url("/a.png"));
    // runUntil returns whether the condition came true. ASSERT stops the case there, because the
    // next lines dereference image().
    ASSERT_TRUE(runUntil([&] { return view->image() != placeholder; }));
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(view->image()->data(), net::test::pngBytes(40, 30));
    // The width comes from the PNG bytes served, built as 40 by 30.
    EXPECT_EQ(view->image()->size().width, 40);

    // Once cached, a second view shows the picture at once.
    auto again = ImageView::create();
    again->setImageWithURL(server.url("/a.png"), placeholder);
    // There is no runUntil here: a picture already in the memory cache is shown inside
    // setImageWithURL.
    ASSERT_NE(again->image(), nullptr);
    EXPECT_EQ(again->image()->data(), net::test::pngBytes(40, 30));
    // ... the same image as the first: one per cached picture, over the cache's own bytes.
    EXPECT_EQ(again->image(), view->image());
    auto cached = net::ImageCache::shared().imageFromMemoryCache(server.url("/a.png"));
    ASSERT_NE(cached, nullptr);
    // Equal addresses show that the Image reads the cache entry's own bytes rather than a copy.
    EXPECT_EQ(&again->image()->data(), &cached->data);
    // Once every view let it go, the picture makes a new one.
    view.reset();
    again.reset();
    auto third = ImageView::create();
    third->setImageWithURL(server.url("/a.png"), placeholder);
    ASSERT_NE(third->image(), nullptr);
    // The image is again present at once with no loop run. Once both views dropped their Image,
    // the cached picture still serves the third view.
    EXPECT_EQ(third->image()->data(), net::test::pngBytes(40, 30));
}

TEST_F(ImageViewTest, AFailedPictureLeavesThePlaceholder) {
    server.reply("/broken.png", TestServer::Reply::text("not a picture"));
    auto view = ImageView::create();
    view->setImageWithURL(server.url("/broken.png"), placeholder);
    // A failure changes no image to wait on. The case waits for the request to reach the server,
    // drains the loop, and calls advance(1) so later-scheduled work also runs before the check.
    EXPECT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
    loop().runUntilIdle();
    advance(1);
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(ImageViewTest, AReusedViewShowsOnlyItsLastAddress) {
    server.reply("/first.png", [] {
        auto reply = TestServer::Reply::bytes(net::test::pngBytes(1, 1), "image/png");
        // The delay makes the first picture arrive after the second, so a late completion for the
        // old address would overwrite the newer picture if it were not dropped.
        reply.delaySeconds = 0.2;
        return reply;
    }());
    server.reply("/second.png", TestServer::Reply::bytes(net::test::pngBytes(2, 2), "image/png"));
    auto view = ImageView::create();
    view->setImageWithURL(server.url("/first.png"), placeholder);
    // Another view still wants the first picture, so its download goes on after the reuse.
    auto other = ImageView::create();
    // With other still waiting on /first.png, moving view to /second.png does not cancel that
    // download. The later check therefore sees the first picture actually arrive.
    other->setImageWithURL(server.url("/first.png"), placeholder);
    view->setImageWithURL(server.url("/second.png"), placeholder);
    ASSERT_TRUE(runUntil([&] { return view->image() != placeholder; }));
    EXPECT_EQ(view->image()->data(), net::test::pngBytes(2, 2));
    // The first picture arrives later and must not replace the second.
    ASSERT_TRUE(runUntil([&] { return other->image() != placeholder; }));
    // Waiting for other proves the first download finished. Draining the loop then gives any stale
    // completion for view its chance to run.
    loop().runUntilIdle();
    EXPECT_EQ(view->image()->data(), net::test::pngBytes(2, 2));
    EXPECT_EQ(view->imageAddress, server.url("/second.png"));
}

// The completion tells a downloaded picture from a cached one and reports a failure with its error.
TEST_F(ImageViewTest, TheCompletionSaysWhereThePictureCameFromOrWhyItFailed) {
    server.reply("/c.png", TestServer::Reply::bytes(net::test::pngBytes(3, 3), "image/png"));
    server.reply("/bad.png", TestServer::Reply::text("not a picture"));
    struct Outcome {
        bool loaded = false;
        bool failed = false;
        bool fromCache = false;
        int calls = 0;
    };
    auto load = [&](const std::shared_ptr<ImageView>& view, const std::string& path, Outcome& outcome) {
        view->setImageWithURL(
            server.url(path), placeholder,
            [&outcome](bool loaded, const std::optional<foundation::Error>& error, bool cached) {
                outcome.loaded = loaded;
                outcome.failed = error.has_value();
                outcome.fromCache = cached;
                ++outcome.calls;
            });
    };
    auto view = ImageView::create();
    Outcome downloaded;
    load(view, "/c.png", downloaded);
    // A downloaded picture completes later, from the loop, so the case waits on the call count.
    ASSERT_TRUE(runUntil([&] { return downloaded.calls == 1; }));
    EXPECT_TRUE(downloaded.loaded);
    EXPECT_FALSE(downloaded.fromCache);
    EXPECT_NE(view->image(), placeholder);

    Outcome cached;
    // The view is a temporary that dies when the statement ends. The count is still 1 without
    // running the loop, because a cached picture completes inside setImageWithURL.
    load(ImageView::create(), "/c.png", cached);
    EXPECT_EQ(cached.calls, 1);
    EXPECT_TRUE(cached.loaded);
    EXPECT_TRUE(cached.fromCache);

    Outcome broken;
    auto other = ImageView::create();
    load(other, "/bad.png", broken);
    ASSERT_TRUE(runUntil([&] { return broken.calls == 1; }));
    EXPECT_FALSE(broken.loaded);
    EXPECT_TRUE(broken.failed);
    EXPECT_EQ(other->image(), placeholder);

    // A load dropped by a later one never completes.
    Outcome dropped;
    server.reply("/slow.png", [] {
        auto reply = TestServer::Reply::bytes(net::test::pngBytes(4, 4), "image/png");
        // The delay keeps /slow.png in flight when other moves on to /c.png.
        reply.delaySeconds = 0.1;
        return reply;
    }());
    load(other, "/slow.png", dropped);
    Outcome waited;
    auto waiting = ImageView::create();
    // waiting keeps the slow download alive so it really completes. Its completion marks the point
    // by which the dropped load would have fired.
    load(waiting, "/slow.png", waited);
    other->setImageWithURL(server.url("/c.png"), placeholder);
    ASSERT_TRUE(runUntil([&] { return waited.calls == 1; }));
    loop().runUntilIdle();
    EXPECT_TRUE(waited.loaded);
    // The picture arrived, yet the completion of the load that was moved away from is never
    // called.
    EXPECT_EQ(dropped.calls, 0);
}

// A view that goes, or moves on to another address, takes its download with it when no other view waits
// for that picture; a later view of the same address downloads it afresh.
TEST_F(ImageViewTest, APictureNobodyWaitsForIsNoLongerDownloaded) {
    // A silent reply never answers, so the request can end only by being cancelled.
    server.reply("/held.png", TestServer::Reply::silence());
    server.reply("/c.png", TestServer::Reply::bytes(net::test::pngBytes(3, 3), "image/png"));
    // requestsInFlight counts the whole process, so the checks compare against this starting
    // count.
    const std::size_t before = net::HttpClient::requestsInFlight();
    // The first round drops the view; the second round moves it to /c.png. Both must cancel the
    // held download.
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed);
        server.clearRequests();
        auto view = ImageView::create();
        view->setImageWithURL(server.url("/held.png"), placeholder);
        // Waiting until the server has seen the request makes sure the download is really in
        // flight before it is abandoned.
        ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1; }));
        EXPECT_EQ(net::HttpClient::requestsInFlight(), before + 1);
        if (destroyed) {
            view.reset();
        } else {
            view->setImageWithURL(server.url("/c.png"), placeholder);
            ASSERT_TRUE(runUntil([&] { return view->image() != placeholder; }));
        }
        ASSERT_TRUE(runUntil([&] { return net::HttpClient::requestsInFlight() == before; }))
            << "the silent server never answers: only a cancel ends the download";
    }

    // /held.png now answers with a real picture. A fresh view must send a new request and get the
    // 5 by 5 picture, so the cancelled downloads left nothing pending or cached for it.
    server.reply("/held.png", TestServer::Reply::bytes(net::test::pngBytes(5, 5), "image/png"));
    server.clearRequests();
    auto later = ImageView::create();
    later->setImageWithURL(server.url("/held.png"), placeholder);
    ASSERT_TRUE(runUntil([&] { return later->image() != placeholder; }));
    EXPECT_EQ(later->image()->size().width, 5);
    EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace platform::ui
