/*
 * Checks three things about a window. Making it key and visible shows its root view controller,
 * and a new key window takes over from the old one. A window and a default view controller's view
 * also take their size from the main screen. Each probe writes its lifecycle calls in order into
 * the fixture's shared journal, so a test compares the whole journal against the sequence it
 * expects.
 */
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include "platform/foundation/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/LifecycleProbe.h"

namespace platform::ui {
namespace {

using test::Journal;
using test::Probe;

class WindowTest : public ::testing::Test {
  protected:
    // Resets the shared application after every test so that a key window set by one test is not
    // seen by the next.
    void TearDown() override { Application::sharedApplication().reset(); }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(WindowTest, TheRootAppearsWhenTheWindowIsMadeKeyAndVisible) {
    auto window = Window::create();
    auto ad = Probe::make("Ad", journal);
    window->setRootViewController(ad);
    EXPECT_TRUE(window->isHidden());
    // Setting the root of a hidden window loads the controller's view but sends no appearance
    // calls yet.
    EXPECT_EQ(*journal, (Journal{"Ad.load"}));

    window->makeKeyAndVisible();
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(Application::sharedApplication().keyWindow(), window);
    EXPECT_EQ(*journal, (Journal{"Ad.load", "Ad.willAppear", "Ad.didAppear"}));
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0], ad->view());
    EXPECT_EQ(ad->view()->frame(), window->bounds());

    // Replacing the root of a visible window: the old one goes, the new one comes, at once.
    journal->clear();
    auto tabs = Probe::make("Tabs", journal);
    window->setRootViewController(tabs);
    // The old root's willDisappear comes before the new root even loads, and its didDisappear
    // falls between the new root's willAppear and didAppear.
    EXPECT_EQ(*journal, (Journal{"Ad.willDisappear", "Tabs.load", "Tabs.willAppear", "Ad.didDisappear",
                                 "Tabs.didAppear"}));
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0], tabs->view());
}

TEST_F(WindowTest, ANewKeyWindowTakesOverAndTheOldOneCanGo) {
    std::weak_ptr<Window> old;
    {
        auto first = Window::create();
        first->makeKeyAndVisible();
        old = first;
        auto second = Window::create();
        second->makeKeyAndVisible();
        EXPECT_FALSE(first->isKeyWindow());
        EXPECT_TRUE(second->isKeyWindow());
    }
    // The first window is gone once its last local owner leaves scope, so neither the second
    // window nor the application kept it alive.
    EXPECT_TRUE(old.expired());
    // After both windows are destroyed the application reports no key window at all, rather than a
    // dangling one.
    EXPECT_EQ(Application::sharedApplication().keyWindow(), nullptr);
}

TEST_F(WindowTest, AWindowAndADefaultViewTakeTheSizeOfThePhone) {
    // The main screen is process-wide state; the checks below are EXPECTs, not ASSERTs, so the
    // reset at the end still runs when one fails.
    foundation::Screen::setMain(foundation::Screen::iPhone5());
    auto window = Window::create();
    ViewController screen;
    EXPECT_EQ(window->frame(), Rect(0, 0, 320, 568));
    EXPECT_EQ(screen.view()->frame(), Rect(0, 0, 320, 568));
    // The status bar spans the screen's 320-point width and is 20 points tall.
    EXPECT_EQ(Application::sharedApplication().statusBarFrame(), Rect(0, 0, 320, 20));
    foundation::Screen::reset();
}

}  // namespace
}  // namespace platform::ui
