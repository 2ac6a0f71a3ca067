/*
 * Drives view controllers through their lifecycle and checks what each one is told and in which
 * order. It covers loading the view, pushing and popping, presenting and dismissing, switching
 * tabs, containment links, lifetime, the topmost-controller lookup and the automatic scroll view
 * insets. Probe controllers append "Name.event" entries to the fixture's shared journal, and each
 * expectation compares that journal with a list. show() puts a root in a key window and then
 * empties the journal, so a test sees only what its own actions cause. Animated transitions
 * deliver their did-calls only when the test runs the event loop until idle.
 */
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/LifecycleProbe.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

using test::Journal;
using test::Probe;

class ViewControllerTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        // finishPendingTransitions is a static call, so pending transitions outlive the test that
        // started them; ending them before the loop fixture goes keeps an unfinished animation
        // from reporting into the next test.
        ViewController::finishPendingTransitions();
        LoopTest::TearDown();
    }

    /// A window showing `root`, made key; the journal starts empty after it.
    std::shared_ptr<Window> show(const std::shared_ptr<ViewController>& root) {
        auto window = Window::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // makeKeyAndVisible loads the root and makes it appear; clearing here drops those entries,
        // so every expected journal starts at the test's own step.
        journal->clear();
        return window;
    }

    // Each Probe made in a test holds this same journal, so entries from all controllers
    // interleave in the order they happened.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ViewControllerTest, TheViewIsLoadedOnceOnFirstAccess) {
    auto a = Probe::make("A", journal);
    EXPECT_FALSE(a->isViewLoaded());
    auto& v = a->view();
    EXPECT_TRUE(a->isViewLoaded());
    // A second access returns the same view and does not load again.
    EXPECT_EQ(a->view(), v);
    EXPECT_EQ(a->loads, 1);
    // A view loaded by the base controller fills the main screen.
    EXPECT_EQ(v->frame(), Screen::mainScreen().bounds());
    // The view leads up the responder chain to its controller.
    EXPECT_EQ(v->nextResponder(), a.get());
}

TEST_F(ViewControllerTest, SettingTheTitleAlsoTitlesTheNavigationAndTabItems) {
    // setTitle feeds both bar items from one value, so neither needs setting on its own.
    ViewController c;
    c.setTitle("购物车");
    EXPECT_EQ(c.navigationItem().title(), "购物车");
    EXPECT_EQ(c.tabBarItem().title, "购物车");
}

struct OrderCase {
    const char* name;
    bool animated;
};

// Each TEST_P below runs twice, once animated and once immediate.
class TransitionOrder : public ViewControllerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TransitionOrder, PushThenPop) {
    const bool animated = GetParam().animated;
    auto a = Probe::make("A", journal);
    auto nav = std::make_shared<NavigationController>(a);
    auto window = show(nav);
    auto b = Probe::make("B", journal);

    nav->pushViewController(b, animated);
    // Without animation all five entries are already there after the push, so the full list
    // checked next holds in both modes.
    if (animated) {
        // The will-calls come at once, the did-calls when the animation ends.
        EXPECT_EQ(*journal, (Journal{"B.load", "A.willDisappear", "B.willAppear"}));
        loop().runUntilIdle();
    }
    EXPECT_EQ(*journal,
              (Journal{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));

    journal->clear();
    auto popped = nav->popViewControllerAnimated(animated);
    EXPECT_EQ(popped, b);
    // Running the loop before checking lets the pop's expectation cover both modes; in immediate
    // mode there is nothing left to run.
    loop().runUntilIdle();
    EXPECT_EQ(*journal, (Journal{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    // Popping does not unload B, and showing A again does not make B load a second time.
    EXPECT_EQ(b->loads, 1);
}

TEST_P(TransitionOrder, PresentThenDismiss) {
    const bool animated = GetParam().animated;
    auto b = Probe::make("B", journal);
    auto nav = std::make_shared<NavigationController>(b);
    auto window = show(nav);
    auto c = Probe::make("C", journal);
    bool presentedDone = false;

    b->presentViewController(c, animated, [&] { presentedDone = true; });
    loop().runUntilIdle();
    // The order differs from a push: the presented C gets didAppear before the covered B gets
    // didDisappear.
    EXPECT_EQ(*journal,
              (Journal{"C.load", "B.willDisappear", "C.willAppear", "C.didAppear", "B.didDisappear"}));
    EXPECT_TRUE(presentedDone);
    EXPECT_EQ(b->presentedViewController(), c);
    // The presenting controller is the navigation controller holding B, not B itself, even though
    // B asked for the presentation.
    EXPECT_EQ(c->presentingViewController(), nav.get());

    journal->clear();
    int dismissals = 0;
    // The dismissal is asked of the presented C, yet it clears the link held by the presenter.
    c->dismissViewControllerAnimated(animated, [&] {
        // The presenter is back on screen when the completion runs.
        EXPECT_EQ(b->appearance(), ViewController::Appearance::Appeared);
        ++dismissals;
    });
    if (animated) {
        // An animated dismissal defers the completion until the loop runs.
        EXPECT_EQ(dismissals, 0);
    }
    loop().runUntilIdle();
    // The presenter's did-call comes before the presented one's, the mirror of the presenting
    // order.
    EXPECT_EQ(*journal, (Journal{"C.willDisappear", "B.willAppear", "B.didAppear", "C.didDisappear"}));
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
}

// The name generator turns the parameters into the suffixes "animated" and "immediate".
INSTANTIATE_TEST_SUITE_P(Animation, TransitionOrder,
                         ::testing::Values(OrderCase{"animated", true}, OrderCase{"immediate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewControllerTest, ATabSwitchMovesAppearanceFromTheOldTabToTheNew) {
    auto a = Probe::make("A", journal);
    auto b = Probe::make("B", journal);
    auto tab = std::make_shared<TabBarController>();
    tab->setViewControllers(
        {std::make_shared<NavigationController>(a), std::make_shared<NavigationController>(b)});
    auto window = show(tab);
    // Only the selected tab's stack is shown, so only A was loaded by show().
    EXPECT_EQ(b->loads, 0);  // a tab never shown is never loaded

    tab->setSelectedIndex(1);
    // B's stack loads B as it comes on screen, after A was told it goes.
    EXPECT_EQ(*journal,
              (Journal{"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    journal->clear();
    // Selecting the tab that is already selected, and selecting index 7 of a two-tab bar, are both
    // ignored with no calls and no change of selection.
    tab->setSelectedIndex(1);
    tab->setSelectedIndex(7);
    EXPECT_TRUE(journal->empty());
    EXPECT_EQ(tab->selectedIndex(), 1);
}

TEST_F(ViewControllerTest, OnlyWhatIsOnScreenHearsAppearanceCalls) {
    auto a = Probe::make("A", journal);
    auto other = Probe::make("Other", journal);
    auto otherNav = std::make_shared<NavigationController>(other);
    auto tab = std::make_shared<TabBarController>();
    tab->setViewControllers({std::make_shared<NavigationController>(a), otherNav});
    auto window = show(tab);

    // A push onto the tab that is not selected changes its stack and nothing else.
    auto pushed = Probe::make("Pushed", journal);
    // Pushed is not loaded here; its load entry appears only when its tab is selected.
    otherNav->pushViewController(pushed, false);
    EXPECT_TRUE(journal->empty());
    EXPECT_EQ(otherNav->topViewController(), pushed);

    // The new top appears with its tab.
    tab->setSelectedIndex(1);
    EXPECT_EQ(*journal, (Journal{"A.willDisappear", "Pushed.load", "Pushed.willAppear", "A.didDisappear",
                                 "Pushed.didAppear"}));
}

TEST_F(ViewControllerTest, ACustomPresentationLeavesThePresenterOnScreen) {
    auto b = Probe::make("B", journal);
    auto window = show(b);
    auto menu = Probe::make("Menu", journal);
    // With the Custom style B stays on screen, so B gets no appearance calls at all.
    menu->modalPresentationStyle = ViewController::ModalPresentationStyle::Custom;
    b->presentViewController(menu, true);
    // The dismissal is asked of the presenter, and before the animated presentation has finished;
    // running the loop once still plays the whole present-then-dismiss sequence.
    b->dismissViewControllerAnimated(true);
    loop().runUntilIdle();
    EXPECT_EQ(*journal, (Journal{"Menu.load", "Menu.willAppear", "Menu.didAppear", "Menu.willDisappear",
                                 "Menu.didDisappear"}));
    EXPECT_EQ(b->appearance(), ViewController::Appearance::Appeared);
}

TEST_F(ViewControllerTest, FullScreenPresentationReplacesWhatTheWindowShows) {
    auto b = Probe::make("B", journal);
    auto window = show(b);
    auto c = Probe::make("C", journal);
    b->presentViewController(c, false);
    // A full-screen presentation takes B's view out of the window, so the window holds exactly one
    // subview at a time.
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0], c->view());
    b->dismissViewControllerAnimated(false);
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0], b->view());
}

TEST_F(ViewControllerTest, ASecondPresentationOverTheSameContextIsRefused) {
    auto b = Probe::make("B", journal);
    auto window = show(b);
    auto c = Probe::make("C", journal);
    auto d = Probe::make("D", journal);
    b->presentViewController(c, false);
    bool called = false;
    // B already presents C, so this request is dropped: its completion never runs and D stays
    // unlinked.
    b->presentViewController(d, false, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(b->presentedViewController(), c);
    EXPECT_EQ(d->presentingViewController(), nullptr);

    // The presented controller itself may present: dismissing from the bottom closes both.
    c->presentViewController(d, false);
    EXPECT_EQ(c->presentedViewController(), d);
    journal->clear();
    // Dismissing from B closes C and D together. C, hidden under D, gets no calls, and D's
    // did-call comes last, after B's.
    b->dismissViewControllerAnimated(false);
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(*journal, (Journal{"D.willDisappear", "B.willAppear", "B.didAppear", "D.didDisappear"}));
}

TEST_F(ViewControllerTest, DismissingWithNothingPresentedDoesNothing) {
    auto b = Probe::make("B", journal);
    auto window = show(b);
    bool called = false;
    // With nothing presented, the completion is not called either.
    b->dismissViewControllerAnimated(false, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(journal->empty());
}

TEST_F(ViewControllerTest, TopestFollowsPresentationTabsAndStacks) {
    // A tab bar whose selected navigation controller shows B, which presents C: the answer is C.
    auto a = std::make_shared<ViewController>();
    auto b = std::make_shared<ViewController>();
    auto c = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(a);
    auto tab = std::make_shared<TabBarController>();
    tab->setViewControllers(
        {std::make_shared<NavigationController>(std::make_shared<ViewController>()), nav});
    // Index 1 is the second stack, so the tab bar leads to nav, whose top after the push is B.
    tab->setSelectedIndex(1);
    nav->pushViewController(b, false);
    EXPECT_EQ(tab->topestViewController(), b.get());

    b->presentViewController(c, false);
    EXPECT_EQ(tab->topestViewController(), c.get());
    // Asked from B itself, the answer is also the controller B presents.
    EXPECT_EQ(b->topestViewController(), c.get());

    // A presented navigation controller is followed down to its visible screen.
    c->dismissViewControllerAnimated(false);
    auto login = std::make_shared<ViewController>();
    b->presentViewController(std::make_shared<NavigationController>(login), false);
    // The lookup goes past the presented navigation controller to its top, login.
    EXPECT_EQ(tab->topestViewController(), login.get());
}

TEST_F(ViewControllerTest, ContainmentLinksAreClearedWhenTheParentGoes) {
    auto child = std::make_shared<ViewController>();
    {
        // The parent is destroyed at the end of this block while the child lives on.
        auto parent = std::make_shared<ViewController>();
        parent->addChildViewController(child);
        EXPECT_EQ(child->parentViewController(), parent.get());
        EXPECT_EQ(parent->childViewControllers().size(), 1u);
    }
    // The child's parent link is cleared when the parent is destroyed.
    EXPECT_EQ(child->parentViewController(), nullptr);

    auto nav = std::make_shared<NavigationController>();
    auto tab = std::make_shared<TabBarController>();
    tab->setViewControllers({nav});
    nav->setViewControllers({child}, false);
    // navigationController() and tabBarController() are found through the containers above the
    // child; a navigation controller does not report itself as its own.
    EXPECT_EQ(child->navigationController(), nav.get());
    EXPECT_EQ(child->tabBarController(), tab.get());
    EXPECT_EQ(nav->navigationController(), nullptr);
}

TEST_F(ViewControllerTest, AScreenLeftByItsOwnersIsDestroyed) {
    std::weak_ptr<ViewController> gone;
    auto b = Probe::make("B", journal);
    auto window = show(std::make_shared<NavigationController>(b));
    {
        auto pushed = Probe::make("P", journal);
        gone = pushed;
        b->navigationController()->pushViewController(pushed, true);
        auto presented = Probe::make("Q", journal);
        pushed->presentViewController(presented, true);
        presented->dismissViewControllerAnimated(true);
        b->navigationController()->popViewControllerAnimated(true);
    }
    loop().runUntilIdle();
    // Once every queued transition has run, nothing still holds the popped screen, so its weak
    // pointer has expired.
    EXPECT_TRUE(gone.expired());
}

/// A screen whose view `layout` fills in as it loads.
class LaidOutScreen : public ViewController {
  public:
    // layout runs inside loadView, so it may assume the controller's view exists.
    explicit LaidOutScreen(std::function<void(LaidOutScreen&)> layout) : layout_(std::move(layout)) {}
    std::shared_ptr<ScrollView> list;

  protected:
    void loadView() override {
        // The base loadView runs first so layout finds a view to add to; one case instead replaces
        // it with setView.
        ViewController::loadView();
        layout_(*this);
    }

  private:
    std::function<void(LaidOutScreen&)> layout_;
};

// A table row: the screen's layout, whether it is pushed, and the insets its list must end up
// with.
struct InsetCase {
    const char* name;
    std::function<void(LaidOutScreen&)> layout;
    bool pushed;  // onto a tab's stack, over its first screen
    EdgeInsets expected;
};

// The numbers: status bar 20 plus navigation bar 44 is 64 over the top, the tab bar 49 under the
// bottom. Each list keeps its own 10 at the top, so a full-height list under both bars gets
// 64+10=74 and 49. A list at y=40 ending 20 above the screen's bottom is covered by 64-40=24 at
// the top (24+10=34) and by 49-20=29 at the bottom. Only a screen whose view is the list, or whose
// first subview is it, is adjusted.
TEST_F(ViewControllerTest, TheFirstScrollViewMakesRoomForTheBarsOverIt) {
    const Rect screen = Screen::mainScreen().bounds();
    const double h = screen.height();
    // With first set to false, a plain full-size view is added first, so the list becomes the
    // second subview and is left alone.
    auto fill = [](Rect frame, bool first = true) {
        return [frame, first](LaidOutScreen& s) {
            if (!first)
                s.view()->addSubview(View::create(s.view()->bounds()));
            s.list = ScrollView::create(frame);
            s.list->contentInset.top = 10;  // the screen's own room stays on top of the bars'
            s.list->scrollIndicatorInsets.top = 10;
            s.view()->addSubview(s.list);
        };
    };
    const InsetCase cases[] = {
        {"view is the scroll view",
         [](LaidOutScreen& s) {
             s.list = ScrollView::create(Screen::mainScreen().bounds());
             s.list->contentInset.top = 10;
             s.list->scrollIndicatorInsets.top = 10;
             s.setView(s.list);
         },
         false,
         {74, 0, 49, 0}},
        {"first subview under both bars", fill(screen), false, {74, 0, 49, 0}},
        {"pushed: no tab bar over it", fill(screen), true, {74, 0, 0, 0}},
        {"laid out between the bars", fill(Rect(0, 64, screen.width(), h - 64 - 49)), false, {10, 0, 0, 0}},
        {"partly under the navigation bar",
         fill(Rect(0, 40, screen.width(), h - 40 - 20)),
         false,
         {34, 0, 29, 0}},
        {"not the first subview", fill(screen, false), false, {10, 0, 0, 0}},
        {"switched off",
         [fill, screen](LaidOutScreen& s) {
             s.automaticallyAdjustsScrollViewInsets = false;
             fill(screen)(s);
         },
         false,
         {10, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto subject = std::make_shared<LaidOutScreen>(c.layout);
        // A pushed case shows a plain controller as the stack's first screen and pushes the
        // subject over it, which leaves no tab bar under the subject.
        auto root = c.pushed ? std::make_shared<ViewController>() : subject;
        auto stack = std::make_shared<NavigationController>(root);
        auto tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({stack});
        auto window = show(tabs);
        if (c.pushed)
            stack->pushViewController(subject, false);
        ASSERT_NE(subject->list, nullptr);
        EXPECT_EQ(subject->list->contentInset, c.expected);
        EXPECT_EQ(subject->list->scrollIndicatorInsets, c.expected);
        // A list given room at the top shows its first row right below it.
        if (c.expected.top > 10) {
            // A content offset of minus the top inset puts the first row right under the bars;
            // cases with only the screen's own 10 are not checked.
            EXPECT_EQ(subject->list->contentOffset().y, -c.expected.top);
        }
    }
}

TEST_F(ViewControllerTest, TheInsetsFollowTheNavigationBar) {
    auto screen = std::make_shared<LaidOutScreen>([](LaidOutScreen& s) {
        s.list = ScrollView::create(s.view()->bounds());
        s.list->contentInset.top = 10;
        s.view()->addSubview(s.list);
    });
    auto stack = std::make_shared<NavigationController>(screen);
    auto window = show(stack);
    auto& list = *screen->list;
    // A content height of 2000 lets the list be scrolled to y=300 below.
    list.setContentSize(Size{list.bounds().width(), 2000});
    // 74 is the screen's own 10 plus 20 for the status bar and 44 for the navigation bar.
    ASSERT_EQ(list.contentInset.top, 74);

    stack->setNavigationBarHidden(true, false);
    // Only the status bar is left over it; the screen's own 10 stay, the top of the list follows.
    EXPECT_EQ(list.contentInset.top, 30);
    EXPECT_EQ(list.contentOffset().y, -30);

    // Scrolled into the list, it stays where it is when the bar comes back.
    list.setContentOffset(Point{0, 300});
    stack->setNavigationBarHidden(false, false);
    EXPECT_EQ(list.contentInset.top, 74);
    // Scrolled away from the top, the offset is left alone while the inset goes back to 74.
    EXPECT_EQ(list.contentOffset().y, 300);
}

}  // namespace
}  // namespace platform::ui
