/*
 * Drives the bench command through CommandParser and AppCommands against a window whose root is a
 * navigation stack over an empty home controller, then reads the result off the screen. A bench
 * page shows one of the app's controls and adds a label line for each event it reports. listed()
 * collects those lines by their "Vomo" or "stars" prefix. The tests check that wrong names or
 * sizes return only BenchPage::usage() and open nothing, and that a drag on the rating bar adds a
 * single line. They also check that back dismisses the page, and that a long list keeps its newest
 * lines clear of the screen's bottom 44 points.
 */
#include "tools/vomo/BenchPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Mall/QKB2CRatingBar.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tools/vomo/AppCommands.h"
#include "tools/vomo/CommandParser.h"

namespace vomo::tools {
namespace {

namespace ui = platform::ui;

class BenchPageTest : public test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        home = std::make_shared<ui::ViewController>();
        home->setTitle("首页");
        window = ui::Window::create();
        window->setRootViewController(std::make_shared<ui::NavigationController>(home));
        window->makeKeyAndVisible();
        // Lets the window's first appearance finish before any command runs.
        loop().runUntilIdle();
    }
    void TearDown() override {
        ui::ViewController::finishPendingTransitions();
        // Clears recorded alerts and the shared application state so nothing reaches the next
        // test.
        ui::AlertView::resetRecord();
        ui::Application::sharedApplication().reset();
        LoopTest::TearDown();
    }
    CommandExecutor::Outcome run(const std::string& line) {
        // Each line goes through the same parser a script uses; the Outcome carries ok and
        // message.
        auto parsed = CommandParser::parse(line);
        EXPECT_TRUE(parsed.command) << line;
        return commands.execute(*parsed.command);
    }
    /// The texts of the listed lines on screen, oldest first.
    static std::vector<std::string> listed() {
        std::vector<std::string> lines;
        for (ui::View* v : ui::ScreenDriver::findViewsByClass("Label")) {
            const std::string& text = static_cast<ui::Label*>(v)->text();
            // Only log lines are kept: toolbar events start with Vomo and rating events with
            // stars, and the page's other labels are skipped.
            if (text.starts_with("Vomo") || text.starts_with("stars"))
                lines.push_back(text);
        }
        return lines;
    }

    Settler settler{loop()};
    AppCommands commands{settler, 1};
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::Window> window;
};

TEST_F(BenchPageTest, WrongNamesAndArgumentsGiveTheUsageAndOpenNothing) {
    // Each line names an unknown control or gives a missing or malformed size: one number, zero,
    // three parts, infinity, a word, or an extra argument.
    for (const char* line :
         {"bench", "bench QKB2CStepper", "bench QKB2CCustomStepper 1", "bench QKB2CRatingBar",
          "bench QKB2CRatingBar 140", "bench QKB2CRatingBar 0x14", "bench QKB2CRatingBar 140x14x2",
          "bench QKB2CRatingBar 140xinf", "bench QKB2CCustomToolbar", "bench QKB2CCustomToolbar two",
          "bench QKB2CCustomToolbar 2 1.00 more"}) {
        const auto outcome = run(line);
        EXPECT_FALSE(outcome.ok) << line;
        EXPECT_EQ(outcome.message, BenchPage::usage()) << line;
    }
    // Nothing presented over home shows that a refused bench opened no page.
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(BenchPageTest, RatingBarListsItsRatingAfterEachTouchAndBackClosesThePage) {
    // The size is width x height in points.
    ASSERT_TRUE(run("bench QKB2CRatingBar 70x14").ok);
    EXPECT_TRUE(run("see \"View <BenchPage>\"").ok);
    ASSERT_TRUE(run("tap QKB2CRatingBar").ok);  // its centre, x 35: slot 3
    auto* bar =
        dynamic_cast<QKB2CRatingBar*>(ui::ScreenDriver::findViewByAccessibilityName("QKB2CRatingBar"));
    ASSERT_NE(bar, nullptr);
    ui::PanGestureRecognizer* pan = nullptr;
    for (const auto& r : bar->gestureRecognizers()) {
        if (auto* found = dynamic_cast<ui::PanGestureRecognizer*>(r.get()))
            pan = found;
    }
    ASSERT_NE(pan, nullptr);
    // A drag is one touch: one line when it ends, with where it left the rating.
    ASSERT_TRUE(pan->beginPan({35, 7}));
    pan->movePan({-10, 0});
    pan->movePan({-20, 0});
    pan->endPan();
    EXPECT_EQ(listed(), (std::vector<std::string>{"stars 3", "stars 1"}));
    // Back dismisses the page, and its lines leave the screen with it.
    ASSERT_TRUE(run("back").ok);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(listed().empty());
}

TEST_F(BenchPageTest, ListShowsTheLatestLinesThatFit) {
    ASSERT_TRUE(run("bench QKB2CCustomToolbar 3").ok);
    // Forty taps make forty lines, more than fit, so fewer than 40 may remain.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(run(i % 2 == 0 ? "tap 取消订单" : "tap 去付款").ok);
    const auto lines = listed();
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 40u);
    // i = 39 is odd, so the last tap was 去付款, logged with tag 1002, and the one before it was 取消订单
    // with tag 1001.
    EXPECT_EQ(lines.back(), "VomoCustomToolbarBtnClickWithTag 1002 3");
    EXPECT_EQ(lines[lines.size() - 2], "VomoCustomToolbarBtnClickWithTag 1001 3");
    for (ui::View* v : ui::ScreenDriver::findViewsByClass("Label")) {
        if (static_cast<ui::Label*>(v)->text().starts_with("Vomo")) {
            // Each log label, in window coordinates, must end at or above y 623 (667 − 44).
            EXPECT_LE(v->convertRectToView(v->bounds(), nullptr).maxY(), 667 - 44);
        }
    }
}

}  // namespace
}  // namespace vomo::tools
