/*
 * Checks HelpVC, a help page that lists eight questions as table sections, each answer opening
 * below its title row on tap. The fixture makes one HelpVC per test and lays out its view so the
 * table is loaded. The tests pin the closed start, toggling of each section on its own, how the
 * answer row is measured, and that a storyboard segue pushes the page.
 */
#include "app/Common/HelpVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/HelpTableCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::TableView;
using vomo::HelpTableCell;

class HelpVCTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Laying out once before each test makes the table load, so the row counts and cells below
        // answer.
        help->view()->layoutIfNeeded();
    }
    TableView& table() { return *help->myTableView; }
    // Row 0 of each section is the question; the reference dynamic_cast throws std::bad_cast if
    // that cell is no HelpTableCell.
    HelpTableCell& title(long section) {
        return dynamic_cast<HelpTableCell&>(*table().cellForRowAtIndexPath({section, 0}));
    }
    std::vector<long> rows() {
        std::vector<long> out;
        for (long s = 0; s < table().numberOfSections(); ++s)
            out.push_back(table().numberOfRowsInSection(s));
        return out;
    }
    // Made at member initialization, before SetUp runs.
    std::shared_ptr<vomo::HelpVC> help = vomo::HelpVC::make();
};

TEST_F(HelpVCTest, EightQuestionsStartClosed) {
    ASSERT_EQ(table().numberOfSections(), 8);
    // One row per section: the question alone, every answer closed.
    EXPECT_EQ(rows(), std::vector<long>(8, 1));
    EXPECT_EQ(title(0).labeltitle->text(), "1、什么是二维码？");
    EXPECT_EQ(title(7).labeltitle->text(), "8、如何使用积分兑换礼品？");
    for (long s = 0; s < 8; ++s) {
        EXPECT_EQ(table().heightForRow({s, 0}), 70);
        EXPECT_FALSE(title(s).isOpen);
        EXPECT_TRUE(title(s).arrow_up->isHidden());
        EXPECT_FALSE(title(s).arrow_down->isHidden());
    }
    EXPECT_EQ(help->anticounterfeitSections, std::vector<std::string>(8, ""));
}

TEST_F(HelpVCTest, TapsOpenAndCloseAnswersIndependently) {
    struct Step {
        long section;
        std::vector<long> rows;
    };
    const std::vector<Step> steps = {
        {2, {1, 1, 2, 1, 1, 1, 1, 1}},
        {5, {1, 1, 2, 1, 1, 2, 1, 1}},
        {2, {1, 1, 1, 1, 1, 2, 1, 1}},
        {5, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Step& s : steps) {
        // Each tap toggles only its own section between 1 row, closed, and 2, open: 2 opens, 5
        // opens alongside it, then each closes again.
        ASSERT_TRUE(table().tapRowAtIndexPath({s.section, 0}));
        EXPECT_EQ(rows(), s.rows) << "after tapping " << s.section;
        // Open exactly when the section shows two rows, which decides the arrow checks that
        // follow.
        const bool open = s.rows[static_cast<std::size_t>(s.section)] == 2;
        EXPECT_EQ(title(s.section).isOpen, open);
        EXPECT_EQ(title(s.section).arrow_up->isHidden(), !open);
        EXPECT_EQ(title(s.section).arrow_down->isHidden(), open);
        EXPECT_EQ(table().indexPathForSelectedRow(), std::nullopt);
    }
}

TEST_F(HelpVCTest, AnswerRowIsMeasuredAt278Wide) {
    table().tapRowAtIndexPath({3, 0});
    auto answer = table().cellForRowAtIndexPath({3, 1});
    ASSERT_NE(answer, nullptr);
    const auto& label = answer->textLabel();
    EXPECT_EQ(label.text(), help->anticounterfeitData[3][0].at("detail"));
    EXPECT_EQ(label.font, platform::ui::Font::fontWithName("Helvetica", 14));
    EXPECT_EQ(label.numberOfLines, 0);
    // Measured 278 wide with no height limit in the label's font; the row height is that height
    // plus 30.
    const auto measured = platform::ui::TextMetric::boundingRectWithSize(
        label.text(), {278, platform::ui::TextMetric::kUnlimited}, label.font);
    // Taller than one line, so the answer wraps at that width.
    EXPECT_GT(measured.height(), platform::ui::TextMetric::lineHeight(14));
    EXPECT_EQ(table().heightForRow({3, 1}), measured.height() + 30);
    // Tapping the answer only deselects it.
    table().tapRowAtIndexPath({3, 1});
    EXPECT_EQ(rows()[3], 2);
    EXPECT_EQ(table().indexPathForSelectedRow(), std::nullopt);
}

TEST_F(HelpVCTest, SegueFromTheFilePushesThePage) {
    auto file = platform::ui::Storyboard::registerStoryboard("HelpVCTestFile");
    // HelpVC adds its own scene and the pushHelpVC segue to the file, and root is a plain
    // controller.
    vomo::HelpVC::registerIn(*file);
    file->registerViewController(
        "root", [](platform::ui::Storyboard&) { return std::make_shared<platform::ui::ViewController>(); });
    auto root = file->instantiateViewControllerWithIdentifier("root");
    auto navigation = std::make_shared<platform::ui::NavigationController>(root);
    auto window = platform::ui::Window::create();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The push only lands after the loop runs, so the top controller is read after draining it.
    ASSERT_TRUE(root->performSegueWithIdentifier("pushHelpVC", nullptr));
    loop().runUntilIdle();
    auto* shown = dynamic_cast<vomo::HelpVC*>(navigation->topViewController().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowscount.size(), 8u);
    EXPECT_NE(file->instantiateViewControllerWithIdentifier("HelpVC"), nullptr);
    // Storyboards are registered through static calls, so they are removed before later tests.
    platform::ui::Storyboard::removeAll();
}

}  // namespace
