/*
 * Checks HYPageView, a strip of title buttons above a horizontally paged scroll view of child view
 * controllers named by class in ClassRegistry. Children are built when their page first becomes
 * current, and made counts every construction so the tests see when that happens. The tests fix
 * the title-strip arithmetic at a width of 375, how the underline indicator and title colours
 * follow the page scroll, how an optional per-page parameter reaches children, and where children
 * sit below a navigation bar.
 */
#include "app/Common/HYPageView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Button;
using platform::ui::Rect;
using platform::ui::ScrollView;
using platform::ui::ViewController;

// Constructions of every child class below, reset to zero in SetUp.
int made = 0;

class PagedVC : public ViewController {
  public:
    PagedVC() { ++made; }
    std::string parameter;
};
// Inherits the variable but declares none of its own.
class InheritingVC : public PagedVC {};
class PlainVC : public ViewController {
  public:
    PlainVC() { ++made; }
};
// Its view is a TableView, a ScrollView, so the page view insets it instead of placing it below
// the bar.
class ListVC : public ViewController {
  public:
    ListVC() { ++made; }

  protected:
    void loadView() override { setView(platform::ui::TableView::create(Rect(0, 0, 375, 667))); }
};

class HYPageViewTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        made = 0;
        using platform::ui::ClassRegistry;
        // Only PagedVC gets a setter; InheritingVC is registered without one, so it never receives
        // a parameter although it has the field.
        ClassRegistry::registerClass<PagedVC>("PagedVC", [](ViewController& vc, const std::string& v) {
            static_cast<PagedVC&>(vc).parameter = v;
        });
        ClassRegistry::registerClass<InheritingVC>("InheritingVC");
        ClassRegistry::registerClass<PlainVC>("PlainVC");
        ClassRegistry::registerClass<ListVC>("ListVC");
    }

    std::shared_ptr<vomo::HYPageView> page(std::vector<std::string> titles,
                                           std::vector<std::string> classes = {}, bool average = true) {
        // With no classes given, every page gets a PlainVC.
        if (classes.empty())
            classes.assign(titles.size(), "PlainVC");
        auto view = vomo::HYPageView::initWithFrame(Rect(0, 0, 375, 667), titles, classes, std::nullopt);
        // Set before layoutIfNeeded so the first layout already uses it.
        view->isAverage = average;
        view->layoutIfNeeded();
        return view;
    }
    static std::vector<Rect> frames(const vomo::HYPageView& view) {
        std::vector<Rect> out;
        for (const auto& b : view.titleButtons())
            out.push_back(b->frame());
        return out;
    }
};

// "分类" is 28 wide at 14 points, "AB" 14.
TEST_F(HYPageViewTest, TitleStripArithmetic) {
    struct Case {
        std::vector<std::string> titles;
        bool average;
        std::vector<double> lefts;  // x of every title
        double contentWidth;
    };
    // Titles total 14 + 28 = 42. Averaged, the 333 spare points split into three gaps of 111, so
    // lefts are 111 and 111 + 14 + 111 = 236. Not averaged, 20 stays at each end and the other 293
    // goes into the single gap between the two titles, so the second starts at 327 and ends at
    // 355.
    const double g2 = (375 - 42) / 3.0;
    const double spread = (375 - 42 - 40) / 1.0;
    // Six titles 84 wide need 644 with 20-point gaps, more than 375, so the gaps stay 20 and the
    // strip scrolls; lefts step by 84 + 20 = 104 from 20.
    const std::vector<Case> cases = {
        // Average: equal gaps before, between and after.
        {{"AB", "分类"}, true, {g2, g2 + 14 + g2}, 375},
        // Not average: from leftSpace to S - rightSpace.
        {{"AB", "分类"}, false, {20, 20 + 14 + spread}, 375},
        {{"分类"}, false, {20}, 375},
        // Packed: 6 × 84 + 5 × 20 + 40 = 644 > 375, the strip scrolls.
        {std::vector<std::string>(6, "分类分类分类"), true, {20, 124, 228, 332, 436, 540}, 644},
    };
    for (const Case& c : cases) {
        auto view = page(c.titles, {}, c.average);
        std::vector<double> lefts;
        for (const Rect& f : frames(*view))
            lefts.push_back(f.x());
        ASSERT_EQ(lefts.size(), c.lefts.size());
        for (std::size_t i = 0; i < lefts.size(); ++i)
            EXPECT_DOUBLE_EQ(lefts[i], c.lefts[i]) << i;
        // A strip whose titles fit keeps the view's width, 375, as its content width.
        EXPECT_EQ(view->topTabScrollView()->contentSize().width, c.contentWidth);
        if (!c.average && c.titles.size() == 2) {
            EXPECT_DOUBLE_EQ(frames(*view).back().x() + frames(*view).back().width(), 375 - 20);
        }
    }
}

TEST_F(HYPageViewTest, SelectingAPageCentresItsTitleInAScrollingStrip) {
    auto view = page(std::vector<std::string>(6, "分类分类分类"));
    struct Case {
        long index;
        double offset;
    };
    // Centres 62 + 104 i; half the strip is 187; the last position is 644 - 375.
    for (const Case& c : std::vector<Case>{{1, 0}, {3, 374 - 187}, {5, 269}, {0, 0}}) {
        // Traced: title 1 centres at 166, less than 187, so the strip stays at 0; title 3 at 374
        // gives 187; title 5 at 582 would need 395, past the last position 269, so it stops at
        // 269.
        view->moveItem(c.index);
        EXPECT_EQ(view->topTabScrollView()->contentOffset().x, c.offset) << c.index;
        EXPECT_EQ(view->selectIndex, c.index);
        // The page scroll view moves one full page width per index.
        EXPECT_EQ(view->scrollView()->contentOffset().x, 375.0 * static_cast<double>(c.index));
    }
}

TEST_F(HYPageViewTest, IndicatorFollowsTheSwipeAndTitlesRecolour) {
    auto view = page({"AB", "分类分类", "C"});
    const auto f = frames(*view);
    auto& indicator = *view->indicatorView();
    // Before any scroll the underline sits under title 0, at that title's width, at y 42.3.
    EXPECT_DOUBLE_EQ(indicator.center().x, f[0].midX());
    EXPECT_DOUBLE_EQ(indicator.center().y, 42.3);
    EXPECT_EQ(indicator.frame().width(), f[0].width());
    // Half a page is progress 0.5, so the centre and width fall halfway between titles 0 and 1,
    // and title 1 already takes the selected colour.
    view->scrollView()->setContentOffset({375.0 / 2, 0});
    EXPECT_NEAR(indicator.center().x, (f[0].midX() + f[1].midX()) / 2, 1e-3);
    EXPECT_NEAR(indicator.bounds().width(), (f[0].width() + f[1].width()) / 2, 1e-3);
    EXPECT_EQ(view->titleButtons()[1]->currentTitleColor(), view->selectedColor());
    EXPECT_EQ(view->titleButtons()[0]->currentTitleColor(), view->unselectedColor());
    // 1.25 pages is a quarter of the way from title 1 to title 2; setting the offset alone does
    // not settle a page, so selectIndex stays 0.
    view->scrollView()->setContentOffset({375 * 1.25, 0});
    EXPECT_NEAR(indicator.center().x, f[1].midX() + (f[2].midX() - f[1].midX()) / 4, 1e-3);
    EXPECT_EQ(view->selectIndex, 0);
    // A tap on the last title lands there at once; the underline ends under it.
    view->titleButtons()[2]->tap();
    EXPECT_NEAR(indicator.center().x, f[2].midX(), 1e-3);
    EXPECT_NEAR(indicator.bounds().width(), f[2].width(), 1e-3);
    EXPECT_EQ(view->titleButtons()[2]->currentTitleColor(), view->selectedColor());
}

TEST_F(HYPageViewTest, ASingleTitleNeverMovesTheIndicator) {
    auto view = page({"分类"});
    const Rect before = view->indicatorView()->frame();
    // With one title there is no neighbour to move toward, so a 100-point offset leaves the frame
    // as it was.
    view->scrollView()->setContentOffset({100, 0});
    EXPECT_EQ(view->indicatorView()->frame(), before);
}

TEST_F(HYPageViewTest, ChildrenAreMadeOnceWhenTheirPageFirstBecomesCurrent) {
    auto view = page({"a", "b", "c", "d"}, {"PlainVC", "PlainVC", "PlainVC", "PlainVC"});
    // Laying the view out builds only page 0's child.
    EXPECT_EQ(made, 1);
    // A swipe to page 1 that comes to rest there.
    ASSERT_TRUE(view->scrollView()->drag({-250, 0}, {-400, 0}));
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(view->selectIndex, 1);
    EXPECT_EQ(made, 2);
    view->scrollView()->drag({250, 0}, {400, 0});
    view->scrollView()->drag({-250, 0}, {-400, 0});
    view->titleButtons()[0]->tap();
    // Going back to pages 0 and 1 by swipe and by tap builds nothing new.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(view->strongArray().size(), 2u);
    // Built pages have their class name replaced by kAlreadyCreated, and unvisited pages 2 and 3
    // keep theirs.
    EXPECT_EQ(view->viewControllerNames(),
              (std::vector<std::string>{vomo::HYPageView::kAlreadyCreated, vomo::HYPageView::kAlreadyCreated,
                                        "PlainVC", "PlainVC"}));
    // A plain child sits under the 64-point bar (top space 20 + 44).
    EXPECT_EQ(view->strongArray()[1]->view()->frame(), Rect(375, 64, 375, 667 - 64));
}

TEST_F(HYPageViewTest, ParameterGoesOnlyToClassesThatDeclareIt) {
    auto view = vomo::HYPageView::initWithFrame(Rect(0, 0, 375, 667), {"a", "b", "c", "d"},
                                                {"PagedVC", "InheritingVC", "PagedVC", "ListVC"},
                                                std::vector<std::string>{"11", "22"});
    view->layoutIfNeeded();
    // Moving to pages 1, 2 and 3 builds every child, in page order.
    for (long i = 1; i < 4; ++i)
        view->moveItem(i);
    const auto& children = view->strongArray();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(static_cast<PagedVC&>(*children[0]).parameter, "11");
    EXPECT_EQ(static_cast<PagedVC&>(*children[1]).parameter, "");
    // The parameters end before page 2.
    EXPECT_EQ(static_cast<PagedVC&>(*children[2]).parameter, "");
    // A list fills the page and is inset instead.
    auto* list = dynamic_cast<ScrollView*>(children[3]->view().get());
    ASSERT_NE(list, nullptr);
    // Page 3 starts at 3 × 375 = 1125, and the list covers the full height from y 0.
    EXPECT_EQ(list->frame(), Rect(3 * 375, 0, 375, 667));
    // A 64-point inset with offset -64 puts the list's first row just below the bar.
    EXPECT_EQ(list->contentInset.top, 64);
    EXPECT_EQ(list->contentOffset().y, -64);
}

TEST_F(HYPageViewTest, IconModeHasNoUnderlineAndWiderTitles) {
    auto view = vomo::HYPageView::initWithFrame(Rect(0, 0, 375, 667), {"AB", "CD"}, {"PlainVC", "PlainVC"},
                                                std::nullopt);
    // Set before layout, so the strip is built in icon mode and the indicator never joins the view
    // tree.
    view->isButtonIcon = true;
    view->layoutIfNeeded();
    EXPECT_EQ(view->indicatorView()->superview(), nullptr);
    // Title 0 is 34 wide, where its text alone measures 14.
    EXPECT_EQ(frames(*view)[0].width(), 34);
    // Only the selected title carries an image; tapping title 1 moves it there.
    EXPECT_NE(view->titleButtons()[0]->currentImage(), nullptr);
    EXPECT_EQ(view->titleButtons()[1]->currentImage(), nullptr);
    view->titleButtons()[1]->tap();
    EXPECT_EQ(view->titleButtons()[0]->currentImage(), nullptr);
    EXPECT_EQ(view->titleButtons()[1]->currentImage()->name(), "新定位图");
}

TEST_F(HYPageViewTest, UnderAShownNavigationBarTheBarSitsAtTheTopAndChildrenBelowIt) {
    auto owner = std::make_shared<ViewController>();
    auto navigation = std::make_shared<platform::ui::NavigationController>(owner);
    auto right = Button::create(Button::ButtonType::System, Rect(0, 0, 50, 40));
    auto view = vomo::HYPageView::initWithFrame(Rect(0, 64, 375, 667), {"AB", "CD"}, {"PlainVC", "PlainVC"},
                                                std::nullopt);
    // An opaque bar under a shown navigation bar: topSpace drops to 0 and the tab view starts at
    // the view's top.
    view->isTranslucent = false;
    view->rightButton = right;
    owner->view()->addSubview(view);
    view->layoutIfNeeded();
    EXPECT_EQ(view->topSpace, 0);
    // The view itself sits at y 64, so a scroll view at -64 starts at the owner's top.
    EXPECT_EQ(view->scrollView()->frame().y(), -64);
    EXPECT_EQ(view->topTabView()->frame(), Rect(0, 0, 375, 44));
    // The right button takes the last 50 points, 325 to 375, and y 2 centres its 40 points in the
    // 44-point tab bar; the strip keeps the 325 points left of it.
    EXPECT_EQ(right->frame(), Rect(325, 2, 50, 40));
    EXPECT_EQ(view->topTabScrollView()->frame(), Rect(0, 0, 325, 44));
    // Children start below the tab bar and the view's offset: 44 + 64 = 108.
    EXPECT_EQ(view->strongArray()[0]->view()->frame().y(), 44 + 64);
    ASSERT_EQ(view->subviews().size(), 3u);
    // The strip is the last of three subviews, so it is drawn above the others.
    EXPECT_EQ(view->subviews()[2], view->topTabScrollView());
}

}  // namespace
