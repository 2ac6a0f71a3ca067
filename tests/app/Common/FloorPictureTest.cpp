/*
 * Checks FloorPicture::load, which shows a named placeholder at once and then puts the downloaded
 * picture in its place. A download fades in over 0.5 seconds, while a picture already in the
 * memory cache is shown at once with no animation. A failed load, including a missing address,
 * keeps the placeholder and writes a log line.
 */
#include "app/Common/FloorPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/LogCapture.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

namespace ui = platform::ui;
using vomo::FloorPicture;
using vomo::test::TestServer;

class FloorPictureTest : public vomo::test::LoopTest {
  protected:
    // Clearing the memory cache keeps one test's pictures from being found by the next test.
    void TearDown() override {
        platform::net::ImageCache::shared().clearMemory();
        LoopTest::TearDown();
    }

    vomo::test::TempHome home;
    TestServer server;
};

TEST_F(FloorPictureTest, ADownloadedPictureFadesInACachedOneShowsAtOnce) {
    server.reply("/p.png", TestServer::Reply::bytes(platform::net::test::pngBytes(4, 4), "image/png"));
    ui::View::clearRecordedAnimations();
    auto view = ui::ImageView::create();
    FloorPicture::load(view, server.url("/p.png"), "缓冲图片3");
    EXPECT_EQ(view->image()->name(), "缓冲图片3");
    // An image with an empty name means the downloaded picture has replaced the named placeholder.
    ASSERT_TRUE(runUntil([&] { return view->image()->name().empty(); }));
    ASSERT_EQ(ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(ui::View::recordedAnimations()[0].duration, 0.5);
    EXPECT_EQ(view->alpha(), 1);

    ui::View::clearRecordedAnimations();
    auto again = ui::ImageView::create();
    FloorPicture::load(again, server.url("/p.png"), "缓冲图片3");
    // The second load finds the picture in the memory cache, so it is in place straight after the
    // call and nothing animates.
    EXPECT_TRUE(again->image()->name().empty());
    EXPECT_TRUE(ui::View::recordedAnimations().empty());
    EXPECT_EQ(again->alpha(), 1);
}

TEST_F(FloorPictureTest, AFailedPictureKeepsThePlaceholderAndIsLogged) {
    server.reply("/bad.png", TestServer::Reply::text("no picture"));
    platform::foundation::LogCapture log;
    auto view = ui::ImageView::create();
    FloorPicture::load(view, server.url("/bad.png"), "秒杀活动1");
    // The server answers with text instead of a picture, so the load fails and the logged error is
    // what the test waits for.
    ASSERT_TRUE(runUntil([&] { return log.contains("商家cell 加载图片失败 :Error Domain="); }));
    EXPECT_EQ(view->image()->name(), "秒杀活动1");

    // No address at all is a failed load too, with no placeholder when none is named.
    auto bare = ui::ImageView::create();
    FloorPicture::load(bare, std::nullopt, "");
    EXPECT_EQ(bare->image(), nullptr);
}

}  // namespace
