/*
 * Tests a horizontal title menu that asks its data source for the number of titles and reports
 * taps to its delegate, and also the animated items it holds. Owner serves as both: it returns
 * count and records each reported index. frames(n) advances the loop by 1/60 s n times, so an
 * item's animation can be checked after a known number of frames.
 */
#include "app/Common/BWScrollMenuView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWScrollMenuItem.h"
#include "app/Common/BWScrollMenuViewDataSource.h"
#include "app/Common/BWScrollMenuViewDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Rect;

class Owner : public vomo::BWScrollMenuViewDataSource, public vomo::BWScrollMenuViewDelegate {
  public:
    // Must match the number of titles a test gives the menu; a test with three titles sets it to
    // 3.
    long count = 2;
    std::vector<long> selected;
    long numbersOfTitlesInMenuView(vomo::BWScrollMenuView&) override { return count; }
    void menuViewDidSelectIndex(long index) override { selected.push_back(index); }
};

class BWScrollMenuViewTest : public vomo::test::LoopTest {
  protected:
    std::shared_ptr<vomo::BWScrollMenuView> menu(std::vector<std::string> titles, unsigned long mode = 0) {
        auto m = vomo::BWScrollMenuView::create(Rect(0, 0, 375, 44));
        m->dataSource = &owner;
        m->delegate = &owner;
        m->layoutMode = mode;
        m->setTitles(std::move(titles));
        return m;
    }
    static bool tap(vomo::BWScrollMenuItem& item) {
        return static_cast<platform::ui::TapGestureRecognizer&>(*item.gestureRecognizers().front())
            .simulateTap();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            advance(1.0 / 60);
    }
    Owner owner;
};

// "首页" and "商品" are 30 + 10 = 40 wide; packed they end at 15 + 2 × 55 = 125.
TEST_F(BWScrollMenuViewTest, SpareWidthIsSpreadOrCentred) {
    struct Case {
        unsigned long mode;
        double first;
        double second;
    };
    // Packed, the two items leave 375 − 125 = 250 spare. Mode 0 splits it into three equal gaps,
    // before, between and after, so the first starts at 15 + 83.3; mode 1 puts half on each side
    // of the packed group, so the first starts at 15 + 125.
    const double spare = 375 - 125;
    for (const Case& c :
         std::vector<Case>{{0, 15 + spare / 3, 70 + 2 * spare / 3}, {1, 15 + spare / 2, 70 + spare / 2}}) {
        auto m = menu({"首页", "商品"}, c.mode);
        ASSERT_EQ(m->itemsframes().size(), 2u);
        EXPECT_DOUBLE_EQ(m->itemsframes()[0].x(), c.first);
        EXPECT_DOUBLE_EQ(m->itemsframes()[1].x(), c.second);
        EXPECT_EQ(m->itemsframes()[0].width(), 40);
        EXPECT_EQ(m->scrollView()->contentSize().width, 375);
        // The indicator starts under the first item: as wide as it, 2 high, at the bottom of the
        // 44-point strip.
        EXPECT_EQ(m->indicatorView()->frame(), Rect(c.first, 42, 40, 2));
    }
    // Equal gaps before, between and after in mode 0.
    auto m = menu({"首页", "商品"}, 0);
    const auto& f = m->itemsframes();
    EXPECT_DOUBLE_EQ(f[0].x(), f[1].x() - f[0].maxX());
    EXPECT_DOUBLE_EQ(f[0].x(), 375 - f[1].maxX());
}

TEST_F(BWScrollMenuViewTest, TapsSelectAndReportButTheSelectedTitleIsIgnored) {
    owner.count = 3;
    auto m = menu({"首页", "全部商品", "促销"});
    // A tap on the title that is already selected is handled but reports nothing.
    ASSERT_TRUE(tap(*m->items()[0]));
    EXPECT_TRUE(owner.selected.empty());
    tap(*m->items()[2]);
    EXPECT_EQ(owner.selected, std::vector<long>{2});
    EXPECT_EQ(m->selectedItem(), m->items()[2].get());
    EXPECT_EQ(m->indicatorView()->frame().x(), m->itemsframes()[2].x());
    // Selecting from code moves the selection without telling the delegate.
    m->selectItemAtIndex(1);
    EXPECT_EQ(m->selectedItem(), m->items()[1].get());
    EXPECT_EQ(owner.selected, std::vector<long>{2});
    // After 12 frames the animations are over: the selected item's rate is 1, the others' is 0,
    // and an unselected item is scaled to 17/20.
    frames(12);
    EXPECT_EQ(m->items()[1]->rate(), 1);
    EXPECT_EQ(m->items()[2]->rate(), 0);
    EXPECT_EQ(m->items()[0]->transform().a, 17.0 / 20);
}

TEST_F(BWScrollMenuViewTest, ItemReversesFromItsPresentRateAndSettlesExactly) {
    auto item = vomo::BWScrollMenuItem::create(Rect(0, 0, 40, 44));
    item->setNormalColor(platform::ui::Color::blackColor());
    item->setSelectedColor(platform::ui::Color::redColor());
    item->setSelected(true);
    // Four frames bring the rate to 0.4, and the red component is 0.4 of the way from black to
    // red.
    frames(4);
    EXPECT_NEAR(item->rate(), 0.4, 1e-9);
    EXPECT_NEAR(item->textColor.red, 0.4, 1e-9);
    // Reversing starts from the present 0.4, not from 1: one frame later the rate is 0.36.
    item->setSelected(false);
    frames(1);
    EXPECT_NEAR(item->rate(), 0.36, 1e-9);
    // The rate ends exactly at 0, the animation stops, and the item is back at the unselected
    // scale.
    frames(20);
    EXPECT_EQ(item->rate(), 0);
    EXPECT_FALSE(item->isAnimating());
    EXPECT_EQ(item->transform().a, 17.0 / 20);
    // With speed factor 3 the item reaches 1 within five frames and lands exactly on the selected
    // colour.
    item->setSpeedFactor(3);
    item->setSelected(true);
    frames(5);
    EXPECT_EQ(item->rate(), 1);
    EXPECT_EQ(item->textColor, platform::ui::Color::redColor());
    EXPECT_FALSE(item->isAnimating());
}

TEST_F(BWScrollMenuViewTest, NarrowerFrameRecentresTheStrip) {
    auto m = menu({"首页", "商品"});
    m->setFrame(Rect(0, 0, 320, 44));
    m->layoutIfNeeded();
    // Narrowing to 320 moves the scroll view left by (375 − 320) / 2 = 27.5, which keeps the strip
    // centred.
    EXPECT_EQ(m->scrollView()->frame().x(), -27.5);
}

}  // namespace
