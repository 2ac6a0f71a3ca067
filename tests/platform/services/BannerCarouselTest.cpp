/*
 * Tests BannerCarousel, which takes its page count, addresses and placeholders from a data source
 * and reports turns and taps to a delegate. Autoplay turns one page every five seconds on the
 * loop's clock and wraps past the last page only when infiniteLoop is set. reloadData returns to
 * page 0 and restarts that clock. Each page shows its placeholder until ImageCache supplies the
 * picture. The fixture's Banners plays both roles and records every index it is told. The carousel
 * holds it by raw pointer, and TearDown resets the carousel before the members are destroyed.
 */
#include "platform/ui/BannerCarousel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/net/ImageCache.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace platform::ui {
namespace {

struct Banners : BannerCarouselDataSource, BannerCarouselDelegate {
    std::vector<std::string> urls;
    std::vector<long> scrolled;
    std::vector<long> selected;
    long numberOfPagesInCarousel(BannerCarousel&) override { return static_cast<long>(urls.size()); }
    std::string urlOfPage(BannerCarousel&, long index) override {
        // at() throws for an index outside urls, so a request for a page that was never reported
        // fails loudly.
        return urls.at(static_cast<std::size_t>(index));
    }
    ImagePtr placeholderImageOfPage(BannerCarousel&, long) override { return Image::imageNamed("缓冲图片3"); }
    void didScrollToPage(BannerCarousel&, long index) override { scrolled.push_back(index); }
    void didSelectPage(BannerCarousel&, long index) override { selected.push_back(index); }
};

class BannerCarouselTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        carousel = BannerCarousel::create(Rect(0, 0, 320, 150));
        carousel->setDataSource(&banners);
        carousel->setDelegate(&banners);
    }
    void TearDown() override {
        carousel.reset();
        // The memory cache is emptied so a picture loaded in one test cannot satisfy another.
        net::ImageCache::shared().clearMemory();
        LoopTest::TearDown();
    }
    vomo::test::TempHome home;
    Banners banners;
    std::shared_ptr<BannerCarousel> carousel;
};

TEST_F(BannerCarouselTest, AutoplayTurnsEveryFiveSecondsAndWraps) {
    struct Case {
        const char* what;
        std::size_t pages;
        bool infinite;
        std::vector<long> turns;  // pages reached after 5, 10, 15 and 20 seconds
    };
    // Turns are read after 5, 10, 15 and 20 seconds. With three continuous pages this gives 1, 2,
    // 0, 1. Without infiniteLoop the carousel stops at page 2 and records no further turns. One
    // page or none never turns.
    const Case cases[] = {
        {"three pages, continuous", 3, true, {1, 2, 0, 1}},
        {"three pages, stopping at the end", 3, false, {1, 2}},
        {"two pages", 2, true, {1, 0, 1, 0}},
        {"one page does not turn", 1, true, {}},
        {"no pages", 0, true, {}},
    };
    for (const auto& c : cases) {
        // Recorded indices are reset per case while the same carousel is reused.
        banners = Banners{};
        for (std::size_t i = 0; i < c.pages; ++i) {
            banners.urls.push_back("http://127.0.0.1:1/banner" + std::to_string(i) + ".jpg");
        }
        carousel->infiniteLoop = c.infinite;
        carousel->reloadData();
        // 4.9 s is just under one interval. The following 15.1 s brings the total to 20 s, which
        // is four intervals.
        advance(4.9);
        EXPECT_TRUE(banners.scrolled.empty()) << c.what;
        advance(15.1);
        EXPECT_EQ(banners.scrolled, c.turns) << c.what;
        // With no turns the current page stays at 0.
        EXPECT_EQ(carousel->currentPage(), c.turns.empty() ? 0 : c.turns.back()) << c.what;
    }
}

TEST_F(BannerCarouselTest, PagesShowTheirAddressAndPlaceholderAndTapsGiveTheirIndex) {
    banners.urls = {"http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/b.jpg", "http://127.0.0.1:1/c.jpg"};
    bool reloaded = false;
    // The reload completion runs on a later loop turn, not inside reloadData.
    carousel->reloadData([&] { reloaded = true; });
    EXPECT_FALSE(reloaded);
    loop().runUntilIdle();
    EXPECT_TRUE(reloaded);
    ASSERT_EQ(carousel->numberOfPages(), 3);
    const auto& page = *carousel->pageViews()[1];
    EXPECT_EQ(page.imageAddress, "http://127.0.0.1:1/b.jpg");
    EXPECT_EQ(page.image()->name(), "缓冲图片3");
    EXPECT_EQ(page.contentMode, View::ContentMode::ScaleToFill);
    // tapPage(2) reports 2. Autoplay then moves to page 1 after 5 s, so tapCurrentPage reports 1.
    // tapPage(3) is past the last page and reports nothing.
    carousel->tapPage(2);
    advance(5);
    EXPECT_TRUE(carousel->tapCurrentPage());
    carousel->tapPage(3);
    EXPECT_EQ(banners.selected, (std::vector<long>{2, 1}));
    // The first page view carries a tap recogniser as its first gesture recogniser, and a
    // simulated tap on it reports page 0.
    auto* recogniser =
        dynamic_cast<TapGestureRecognizer*>(carousel->pageViews()[0]->gestureRecognizers().at(0).get());
    ASSERT_NE(recogniser, nullptr);
    EXPECT_TRUE(recogniser->simulateTap());
    EXPECT_EQ(banners.selected, (std::vector<long>{2, 1, 0})) << "a tap on the picture itself";
}

TEST_F(BannerCarouselTest, ReloadGoesBackToTheFirstPageAndRestartsTheClock) {
    banners.urls = {"a", "b", "c"};
    carousel->reloadData();
    // Seven seconds holds one turn, leaving page 1.
    advance(7);
    ASSERT_EQ(carousel->currentPage(), 1);
    banners.urls = {"x", "y"};
    carousel->reloadData();
    EXPECT_EQ(carousel->currentPage(), 0);
    EXPECT_EQ(carousel->numberOfPages(), 2);
    // The old page views are removed, leaving one subview per page.
    EXPECT_EQ(carousel->subviews().size(), 2u);
    // Four seconds after the reload there is still no turn. The fifth second brings the first.
    advance(4);
    EXPECT_EQ(carousel->currentPage(), 0) << "the interval counts from the reload";
    advance(1);
    EXPECT_EQ(carousel->currentPage(), 1);
}

TEST_F(BannerCarouselTest, ADroppedCarouselStopsTurning) {
    banners.urls = {"a", "b"};
    carousel->reloadData();
    // Dropping the last reference to the carousel ends autoplay, and the delegate hears nothing
    // afterwards.
    carousel.reset();
    advance(10);
    EXPECT_TRUE(banners.scrolled.empty());
}

TEST_F(BannerCarouselTest, APageShowsItsPictureOnceTheImageCacheHasIt) {
    vomo::test::TestServer server;
    server.reply("/b.png", vomo::test::TestServer::Reply::bytes(net::test::pngBytes(8, 4), "image/png"));
    banners.urls = {server.url("/b.png"), ""};
    carousel->reloadData();
    const auto& page = *carousel->pageViews()[0];
    EXPECT_EQ(page.image()->name(), "缓冲图片3");
    // The loaded picture has an empty name, which tells it apart from the named placeholder.
    ASSERT_TRUE(runUntil([&] { return page.image() && page.image()->name().empty(); }));
    EXPECT_EQ(page.image()->data(), net::test::pngBytes(8, 4));
    // A page without an address keeps its placeholder.
    loop().runUntilIdle();
    EXPECT_EQ(carousel->pageViews()[1]->image()->name(), "缓冲图片3");
}

}  // namespace
}  // namespace platform::ui
