/*
 * Tests TipVC, the first-launch guide. It checks the static page arithmetic, the last page trading
 * the skip button and page dots for the entry button, both buttons ending the guide through
 * FirstLoginDelegate, and the picture set chosen by screen size. The fixture puts a fresh page in
 * a new key window with a delegate that counts calls, and it resets the screen override on
 * teardown.
 */
#include "app/App/TipVC.h"

#include <gtest/gtest.h>

#include "app/App/FirstLoginDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace {

using vomo::TipVC;

// Counts onDoneButtonPressed calls, so a test can tell how many times the guide was ended.
struct TipDelegate : vomo::FirstLoginDelegate {
    int done = 0;
    void onDoneButtonPressed() override { ++done; }
};

class TipVCTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    std::shared_ptr<TipVC> show() {
        auto page = std::make_shared<TipVC>();
        // A raw pointer to the fixture's member; the window, declared after it, is destroyed
        // before it.
        page->delegate = &delegate;
        window = platform::ui::Window::create();
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        return page;
    }
    TipDelegate delegate;
    std::shared_ptr<platform::ui::Window> window;
};

TEST(TipVCPages, PageArithmetic) {
    const struct {
        double offset;
        long scrolling;
        long settled;
    } cases[] = {{0, 0, 0}, {187.4, 0, 0}, {187.5, 1, 0}, {375, 1, 1}, {700, 2, 1}, {1500, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(TipVC::pageWhileScrolling(c.offset, 375), c.scrolling);
        EXPECT_EQ(TipVC::pageWhenSettled(c.offset, 375), c.settled);
    }
}

TEST_F(TipVCTest, LastPageSwapsSkipAndDotsForTheEntryButton) {
    auto page = show();
    EXPECT_TRUE(page->doneButton->isHidden());
    page->pageScroll->setContentOffset({4 * 375, 0});
    // The delegate callback is invoked by hand after the offset is moved to the fifth page, index
    // 4.
    page->scrollViewDidEndDecelerating(*page->pageScroll);
    EXPECT_FALSE(page->doneButton->isHidden());
    EXPECT_TRUE(page->gotoMainViewBtn->isHidden());
    EXPECT_TRUE(page->pageControl->isHidden());
    EXPECT_EQ(page->pageControl->currentPage(), 4);

    page->pageScroll->setContentOffset({2 * 375, 0});
    // Scrolling back to the third page hides the entry button again and restores the skip button
    // and the dots.
    page->scrollViewDidScroll(*page->pageScroll);
    EXPECT_TRUE(page->doneButton->isHidden());
    EXPECT_FALSE(page->gotoMainViewBtn->isHidden());
    EXPECT_FALSE(page->pageControl->isHidden());
}

TEST_F(TipVCTest, EitherButtonEndsTheGuide) {
    auto page = show();
    // Tapping the skip button by its text calls the delegate and hides the page scroller; the
    // entry button then calls it a second time.
    ASSERT_TRUE(platform::ui::ScreenDriver::tapText("跳过"));
    EXPECT_EQ(delegate.done, 1);
    EXPECT_TRUE(page->pageScroll->isHidden());
    page->doneButton->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
    EXPECT_EQ(delegate.done, 2);
}

TEST_F(TipVCTest, PicturesForTheScreenSize) {
    using platform::foundation::Screen;
    // Of the three screens, the smallest gets the "_ip4" pictures and the other two share the
    // plain names.
    for (const auto& [phone, suffix] : {std::pair{Screen::iPhone4(), "_ip4"},
                                        std::pair{Screen::iPhone5(), ""}, std::pair{Screen::iPhone6(), ""}}) {
        Screen::setMain(phone);
        // Read after setMain, so the width is the chosen phone's.
        const double width = platform::ui::Screen::mainScreen().bounds().size.width;
        auto page = show();
        const auto& pictures = page->pageScroll->subviews();
        ASSERT_GE(pictures.size(), 5u);
        auto* last = dynamic_cast<platform::ui::ImageView*>(pictures[4].get());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->image()->name(), std::string("引导页5") + suffix);
        // Pictures lie side by side one screen width apart, so the fifth starts at four widths.
        EXPECT_EQ(last->frame().origin.x, 4 * width);
    }
}

}  // namespace
