/*
 * Checks GoodsPicture::load, which always shows the same named placeholder first and then puts the
 * picture at the given address in its place. A download fades in over 0.5 seconds, and a picture
 * already in the memory cache is shown at once. When a load fails, the placeholder stays and the
 * optional failure callback receives the Error.
 */
#include "app/Common/GoodsPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/net/ImageCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

using platform::ui::ImageView;
using platform::ui::View;
using vomo::test::TestServer;

class GoodsPictureTest : public vomo::test::LoopTest {
  protected:
    // Clears the memory cache and the recorded animations so the next test begins with neither.
    void TearDown() override {
        platform::net::ImageCache::shared().clearMemory();
        View::clearRecordedAnimations();
        LoopTest::TearDown();
    }
    vomo::test::TempHome home;
    TestServer server;
};

TEST_F(GoodsPictureTest, DownloadedPicturesFadeInCachedOnesDoNot) {
    server.reply("/g.png", TestServer::Reply::bytes(platform::net::test::pngBytes(8, 8), "image/png"));
    View::clearRecordedAnimations();
    auto view = ImageView::create();
    vomo::GoodsPicture::load(*view, server.url("/g.png"));
    // The placeholder is in place as soon as load returns, before any answer from the server.
    EXPECT_EQ(view->image()->name(), "缓冲图片3");
    ASSERT_TRUE(runUntil([&] { return view->image()->name().empty(); }));
    ASSERT_EQ(View::recordedAnimations().size(), 1u);
    EXPECT_EQ(View::recordedAnimations()[0].duration, 0.5);
    EXPECT_EQ(view->alpha(), 1);

    View::clearRecordedAnimations();
    auto again = ImageView::create();
    vomo::GoodsPicture::load(*again, server.url("/g.png"));
    // The second view is filled from the memory cache during the call, so it shows the picture
    // with no placeholder and no fade.
    EXPECT_TRUE(again->image()->name().empty());
    EXPECT_TRUE(View::recordedAnimations().empty());
}

TEST_F(GoodsPictureTest, AFailureKeepsThePlaceholderAndIsReported) {
    server.reply("/x.png", TestServer::Reply::text("no picture here"));
    auto view = ImageView::create();
    std::optional<std::string> failure;
    vomo::GoodsPicture::load(*view, server.url("/x.png"),
                             [&](const platform::foundation::Error& error) { failure = error.description; });
    ASSERT_TRUE(runUntil([&] { return failure.has_value(); }));
    // A failed load leaves the placeholder in the view.
    EXPECT_EQ(view->image()->name(), "缓冲图片3");
}

}  // namespace
