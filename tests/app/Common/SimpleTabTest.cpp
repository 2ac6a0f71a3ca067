/*
 * Tests a strip of tab buttons that builds one button per item reported by a data source. The
 * buttons split the main screen width equally. The first button starts selected and an underline
 * sits under it. A tap moves the underline with an animation and, when a delegate is set, reports
 * the tapped index. Each test installs the data source after creation, because that call is what
 * builds the buttons. The main screen is reset after each test.
 */
#include "app/Common/SimpleTab.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Common/SimpleTabDataSource.h"
#include "app/Common/SimpleTabDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Rect;

// count is returned as is, so std::nullopt lets the strip fall back to its own item count.
class Titles : public vomo::SimpleTabDataSource {
  public:
    std::optional<long> count;
    std::optional<long> numberOfItemsInTab(vomo::SimpleTab&) override { return count; }
    std::string titleForItemsAtIndex(vomo::SimpleTab&, unsigned long index) override {
        return "tab" + std::to_string(index);
    }
};

// Keeps every reported index in order, so repeated taps on one tab show up as repeats.
class Reports : public vomo::SimpleTabDelegate {
  public:
    std::vector<long> indexes;
    void didSelectItemAtIndex(vomo::SimpleTab&, long index) override { indexes.push_back(index); }
};

class SimpleTabTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    // Collects only the Button subviews, in subview order, so the index matches the tab index.
    // This leaves out the underline and any other views.
    std::vector<Button*> buttons(vomo::SimpleTab& tab) {
        std::vector<Button*> out;
        for (const auto& v : tab.subviews())
            if (auto* b = dynamic_cast<Button*>(v.get()))
                out.push_back(b);
        return out;
    }
    Titles titles;
    Reports reports;
};

TEST_F(SimpleTabTest, TabsShareTheScreenWidthEqually) {
    struct Case {
        std::optional<long> count;
        double screenWidth;
        double height;
        std::size_t expected;
    };
    // With no count the strip makes two tabs. Tab width comes from the screen width, for example
    // 320 / 4 = 80, and the underline is 3 high at the bottom.
    for (const Case& c : std::vector<Case>{{std::nullopt, 375, 40, 2}, {3, 375, 44, 3}, {4, 320, 36, 4}}) {
        platform::foundation::Screen::setMain({c.screenWidth, 667, 2});
        titles.count = c.count;
        auto tab = vomo::SimpleTab::create(Rect(0, 0, c.screenWidth, c.height));
        tab->setDataSource(&titles);
        auto bs = buttons(*tab);
        ASSERT_EQ(bs.size(), c.expected);
        const double w = c.screenWidth / static_cast<double>(c.expected);
        for (std::size_t i = 0; i < bs.size(); ++i) {
            EXPECT_EQ(bs[i]->frame(), Rect(w * static_cast<double>(i), 0, w, c.height));
            EXPECT_EQ(bs[i]->tag, static_cast<long>(i));
            EXPECT_EQ(bs[i]->currentTitle(), "tab" + std::to_string(i));
            EXPECT_EQ(bs[i]->isSelected(), i == 0);
        }
        EXPECT_EQ(tab->bottomLine()->frame(), Rect(0, c.height - 3, w, 3));
        // The underline must be the last subview, so it draws above the buttons.
        EXPECT_EQ(tab->subviews().back(), tab->bottomLine());
        EXPECT_EQ(bs[0]->currentTitleColor(), Color::colorWithRGB255(235, 90, 40));
        EXPECT_EQ(bs[1]->currentTitleColor(), Color::blackColor());
    }
}

TEST_F(SimpleTabTest, TapsSlideTheUnderlineAndReportEveryTapIncludingRepeats) {
    titles.count = 3;
    auto tab = vomo::SimpleTab::create(Rect(0, 0, 375, 44));
    tab->setDataSource(&titles);
    tab->setDelegate(&reports);
    auto bs = buttons(*tab);
    // Animations recorded while building are cleared, so only the tap's animation is counted.
    platform::ui::View::clearRecordedAnimations();
    ASSERT_TRUE(bs[2]->tap());
    // For the third of three tabs on a 375 wide strip, x is 2 × 125 = 250 and y is 44 − 3 = 41.
    EXPECT_EQ(tab->bottomLine()->frame(), Rect(250, 41, 125, 3));
    ASSERT_EQ(platform::ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.2);
    EXPECT_TRUE(bs[2]->isSelected());
    EXPECT_FALSE(bs[0]->isSelected());
    EXPECT_EQ(tab->currentSelectedIndex(), 2);
    bs[2]->tap();
    bs[1]->tap();
    EXPECT_EQ(reports.indexes, (std::vector<long>{2, 2, 1}));
    EXPECT_EQ(tab->currentSelectedIndex(), 1);
}

TEST_F(SimpleTabTest, WithoutADelegateTheSelectionMovesButNothingIsReported) {
    titles.count = 2;
    auto tab = vomo::SimpleTab::create(Rect(0, 0, 375, 44));
    tab->setDataSource(&titles);
    // Without a delegate, the tapped button becomes selected but currentSelectedIndex stays at 0.
    buttons(*tab)[1]->tap();
    EXPECT_TRUE(buttons(*tab)[1]->isSelected());
    EXPECT_EQ(tab->currentSelectedIndex(), 0);
}

TEST_F(SimpleTabTest, TheSameDataSourceBuildsOnceAndANewOneAddsTabs) {
    titles.count = 2;
    auto tab = vomo::SimpleTab::create(Rect(0, 0, 375, 44));
    tab->setDataSource(&titles);
    // Passing the same data source a second time does not rebuild. Passing a different one adds
    // its tabs after the old buttons, which are not removed: 2 + 3 = 5.
    tab->setDataSource(&titles);
    EXPECT_EQ(buttons(*tab).size(), 2u);
    Titles other;
    other.count = 3;
    tab->setDataSource(&other);
    EXPECT_EQ(buttons(*tab).size(), 5u);
    EXPECT_EQ(tab->numOfItem, 3);
}

TEST_F(SimpleTabTest, FromAnInterfaceFileTheStripIs44HighWithAScreenWideRule) {
    // When loaded from an interface file, the height is forced to 44. One 0.5 high rule is added
    // at y 44, as wide as the screen (414), not as wide as the frame (200). Later tabs also split
    // 414, giving 207 each.
    platform::foundation::Screen::setMain({414, 736, 3});
    auto tab = std::make_shared<vomo::SimpleTab>(Rect(0, 0, 200, 30));
    tab->awakeFromNib();
    EXPECT_EQ(tab->height, 44);
    ASSERT_EQ(tab->subviews().size(), 1u);
    EXPECT_EQ(tab->subviews()[0]->frame(), Rect(0, 44, 414, 0.5));
    titles.count = 2;
    tab->setDataSource(&titles);
    EXPECT_EQ(buttons(*tab)[1]->frame(), Rect(207, 0, 207, 44));
}

}  // namespace
