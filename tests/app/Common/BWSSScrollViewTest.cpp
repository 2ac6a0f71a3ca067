/*
 * Checks a category menu that shows titles in a horizontal strip with a switch button at its right
 * end, and the same titles as a three-column grid that the button opens over a backdrop. Each menu
 * is added to a screen's view in a key window, because the menu places its backdrop in that view
 * as a sibling below itself. A tap in the strip or a pick in the grid moves the red highlight and
 * the indicator, and an opened grid shows the strip's selection.
 */
#include "app/Common/BWSSScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWSSScrollMenuItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Rect;
using vomo::BWSSScrollMenuItem;
using vomo::BWSSScrollView;

// Returns the first n of seven fixed titles, so n must be at most seven.
std::vector<std::string> categories(std::size_t n) {
    const std::vector<std::string> all = {"水果", "蔬菜", "肉禽", "海鲜", "粮油", "零食", "酒水"};
    return {all.begin(), all.begin() + static_cast<long>(n)};
}

class BWSSScrollViewTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<BWSSScrollView> menu(std::size_t n) {
        auto m = BWSSScrollView::create(Rect(0, 64, 375, 44));
        screen->view()->addSubview(m);
        m->setTitles(categories(n));
        return m;
    }
    // Fires the item's first gesture recognizer, which is taken to be its tap.
    static void tap(BWSSScrollMenuItem& item) {
        static_cast<platform::ui::TapGestureRecognizer&>(*item.gestureRecognizers().front()).simulateTap();
    }
    std::shared_ptr<platform::ui::Window> window = platform::ui::Window::create();
    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
};

TEST_F(BWSSScrollViewTest, GridHasThreeColumnsAndEnoughRows) {
    struct Case {
        std::size_t titles;
        long rows;
    };
    // Grid column width: 375 less 80, split three ways, about 98.33.
    const double b = (375 - 80) / 3.0;
    for (const Case& c : std::vector<Case>{{3, 1}, {4, 2}, {7, 3}}) {
        auto m = menu(c.titles);
        // The grid is 45 high per row plus 54, and the menu frame grows to the same height: for 7
        // titles, 3 rows give 45 × 3 + 54 = 189.
        const double height = 45.0 * static_cast<double>(c.rows) + 54;
        EXPECT_EQ(m->dropDownView()->frame(), Rect(0, 0, 375, height)) << c.titles;
        EXPECT_EQ(m->frame(), Rect(0, 64, 375, height));
        const auto& last = *m->gridItems().back();
        const auto j = static_cast<double>(c.titles - 1);
        const double row = std::floor(j / 3);
        // Item j sits in column j mod 3 at 20 + column × (b + 21), and in row j / 3 at row × 35 +
        // 44 + (row + 1) × 10. For 7 titles the last one (j = 6) is in column 0 of row 2: x 20, y
        // 70 + 44 + 30 = 144.
        EXPECT_NEAR(last.frame().x(), 20 + std::fmod(j, 3) * (b + 21), 1e-9);
        EXPECT_EQ(last.frame().y(), row * 35 + 44 + (row + 1) * 10);
        EXPECT_NEAR(last.frame().width(), b, 1e-9);
        EXPECT_EQ(last.frame().height(), 35);
        // Grid item tags count up from 5000.
        EXPECT_EQ(last.tag, 5000 + static_cast<long>(c.titles) - 1);
    }
}

TEST_F(BWSSScrollViewTest, StripStartsOnTheFirstCategoryWithTheBackdropBelowTheMenu) {
    auto m = menu(4);
    EXPECT_EQ(m->selectedItem(), m->stripItems()[0].get());
    EXPECT_EQ(m->stripItems()[0]->textColor, BWSSScrollView::kSelectedRed);
    // "水果" is 30 wide: the next starts 35 after it; the content ends 50 after the last gap.
    EXPECT_EQ(m->stripItems()[1]->frame(), Rect(85, 0, 30, 44));
    // After a start of 20, each of the four titles takes 65 (30 of text and a 35 gap), then 50
    // more at the end: 330.
    EXPECT_EQ(m->scrollView()->contentSize().width, 20 + 4 * 65 + 50);
    // The backdrop was inserted below the menu as its sibling, so the screen's view holds exactly
    // these two.
    auto& siblings = screen->view()->subviews();
    ASSERT_EQ(siblings.size(), 2u);
    EXPECT_EQ(siblings[0], m->backgroundView());
    EXPECT_TRUE(m->backgroundView()->isHidden());
    // The switch button takes the last 50 points of the 375 width and is one point shorter than
    // the 44-point strip.
    EXPECT_EQ(m->switchBtn()->frame(), Rect(325, 0, 50, 43));
}

TEST_F(BWSSScrollViewTest, GridOpensOnTheSelectedCategoryAndAPickSelectsItInTheStrip) {
    auto m = menu(7);
    tap(*m->stripItems()[4]);
    EXPECT_EQ(m->selectedItem(), m->stripItems()[4].get());
    // The indicator sits 17 points left of the selected item's x.
    EXPECT_EQ(m->indicatorView()->frame().x(), m->stripItems()[4]->frame().x() - 17);
    EXPECT_EQ(m->stripItems()[0]->textColor, Color::blackColor());

    m->switchBtn()->tap();
    EXPECT_TRUE(m->isMenuShow());
    EXPECT_FALSE(m->dropDownView()->isHidden());
    EXPECT_FALSE(m->backgroundView()->isHidden());
    EXPECT_TRUE(m->indicatorView()->isHidden());
    // Opening mirrors the button horizontally (transform a = −1); closing puts it back to 1.
    EXPECT_EQ(m->switchBtn()->transform().a, -1);
    const auto& picked = *m->gridItems()[4];
    EXPECT_EQ(picked.textColor, BWSSScrollView::kSelectedRed);
    EXPECT_EQ(m->gridItems()[0]->textColor, Color::blackColor());
    // The second indicator is centred on the picked grid item: (width − 30) / 2 + x − 17 across
    // and 8 below the item's top.
    EXPECT_DOUBLE_EQ(m->indicatorView2()->frame().x(),
                     (picked.frame().width() - 30) / 2 + picked.frame().x() - 17);
    EXPECT_EQ(m->indicatorView2()->frame().y(), picked.frame().y() + 8);

    // A pick in the grid closes it and selects the strip item with the same index, taking the red
    // from the old one.
    tap(*m->gridItems()[6]);
    EXPECT_FALSE(m->isMenuShow());
    EXPECT_TRUE(m->dropDownView()->isHidden());
    EXPECT_EQ(m->selectedItem(), m->stripItems()[6].get());
    EXPECT_EQ(m->stripItems()[4]->textColor, Color::blackColor());
    EXPECT_EQ(m->switchBtn()->transform().a, 1);
}

// Picking the title that is already selected closes the grid but leaves the indicator's frame and
// the highlight as they were.
TEST_F(BWSSScrollViewTest, PickingTheSelectedCategoryOnlyClosesTheGrid) {
    auto m = menu(4);
    m->switchBtn()->tap();
    const Rect pin = m->indicatorView()->frame();
    tap(*m->gridItems()[0]);
    EXPECT_FALSE(m->isMenuShow());
    EXPECT_EQ(m->selectedItem(), m->stripItems()[0].get());
    EXPECT_EQ(m->indicatorView()->frame(), pin);
    EXPECT_EQ(m->stripItems()[0]->textColor, BWSSScrollView::kSelectedRed);
}

TEST_F(BWSSScrollViewTest, BackdropTapClosesTheGridAndTurnsTheArrowBack) {
    auto m = menu(4);
    m->switchBtn()->tap();
    auto& backdropTap =
        static_cast<platform::ui::TapGestureRecognizer&>(*m->backgroundView()->gestureRecognizers().front());
    // A tap on the backdrop closes the grid and hides the backdrop; the button tap after it shows
    // the grid opens again from that state.
    ASSERT_TRUE(backdropTap.simulateTap({100, 500}));
    EXPECT_FALSE(m->isMenuShow());
    EXPECT_TRUE(m->backgroundView()->isHidden());
    EXPECT_EQ(m->switchBtn()->transform().a, 1);
    m->switchBtn()->tap();
    EXPECT_TRUE(m->isMenuShow());
}

}  // namespace
