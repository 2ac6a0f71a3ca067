/*
 * Tests NavigationController's stack operations with Probe screens A to D, which write every
 * lifecycle call into one shared journal, so each case can compare the exact order of appear and
 * disappear calls. The fixture makes A the root, shows it in a key window, and then clears the
 * journal so only the case's own calls remain. TearDown finishes transitions still animating
 * before the loop is torn down. The cases cover the pop variants, setViewControllers, refused
 * pushes, the host view and the bar's contents, the delegate, swipe back, and screens that leave
 * the stack during a push.
 */
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/LifecycleProbe.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

using test::Journal;
using test::Probe;

class NavigationControllerTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // screens[0] to screens[3] are A to D, the names that appear in the journal.
        for (const char* name : {"A", "B", "C", "D"})
            screens.push_back(Probe::make(name, journal));
        nav = std::make_shared<NavigationController>(screens[0]);
        window = Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Showing the window loads A and makes it appear. Clearing afterwards keeps those calls
        // out of every case's journal.
        journal->clear();
    }
    void TearDown() override {
        // A case may end with an animated push or pop still running. Finishing it here keeps that
        // transition from outliving the loop.
        ViewController::finishPendingTransitions();
        LoopTest::TearDown();
    }

    // Raw pointers make the stack easy to compare with a vector literal.
    std::vector<ViewController*> stack() const {
        std::vector<ViewController*> out;
        for (auto& c : nav->viewControllers())
            out.push_back(c.get());
        return out;
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::vector<std::shared_ptr<Probe>> screens;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<Window> window;
};

TEST(NavigationControllerDescribe, ListsTheClassNamesInOrder) {
    // describe joins the class names with ", " inside parentheses, so an empty list gives "()".
    EXPECT_EQ(NavigationController::describe({}), "()");
    const auto plain = std::make_shared<ViewController>();
    const auto nested = std::make_shared<NavigationController>();
    EXPECT_EQ(NavigationController::describe({plain}), "(" + plain->className() + ")");
    EXPECT_EQ(NavigationController::describe({plain, nested, plain}),
              "(" + plain->className() + ", " + nested->className() + ", " + plain->className() + ")");
    // The classes differ, so the three-element check really shows the order.
    EXPECT_NE(plain->className(), nested->className());
}

TEST_F(NavigationControllerTest, PopToAControllerOrTheRootReturnsWhatWasPoppedAndOnlyTheTopHearsIt) {
    for (int i = 1; i < 4; ++i)
        nav->pushViewController(screens[i], false);
    journal->clear();

    // The popped controllers come back bottom to top. C was never on top, so it hears nothing;
    // only D leaves the screen and only B comes onto it.
    auto popped = nav->popToViewController(screens[1].get(), true);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], screens[2]);
    EXPECT_EQ(popped[1], screens[3]);
    loop().runUntilIdle();
    // The will calls of both screens come before the did calls, which arrive once the animation
    // run by the loop has ended.
    EXPECT_EQ(*journal, (Journal{"D.willDisappear", "B.willAppear", "D.didDisappear", "B.didAppear"}));
    EXPECT_EQ(screens[2]->parentViewController(), nullptr);
    EXPECT_EQ(screens[3]->parentViewController(), nullptr);

    // From A, B the pop to root takes only B.
    EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 1u);
    EXPECT_EQ(stack(), (std::vector<ViewController*>{screens[0].get()}));
    // Nothing is left to pop above the root.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_TRUE(nav->popToRootViewControllerAnimated(true).empty());
}

TEST_F(NavigationControllerTest, PoppingToAControllerNotOnTheStackChangesNothing) {
    nav->pushViewController(screens[1], false);
    journal->clear();
    // C is not on the stack, so the stack, the result and the journal all stay as they were.
    EXPECT_TRUE(nav->popToViewController(screens[2].get(), false).empty());
    EXPECT_EQ(stack(), (std::vector<ViewController*>{screens[0].get(), screens[1].get()}));
    EXPECT_TRUE(journal->empty());
}

TEST_F(NavigationControllerTest, SettingTheStackCanDropAControllerFromTheMiddle) {
    for (int i = 1; i < 3; ++i)
        nav->pushViewController(screens[i], false);
    journal->clear();
    // Take B out from under C: the top does not change, so nobody appears or disappears.
    nav->setViewControllers({screens[0], screens[2]}, false);
    EXPECT_EQ(stack(), (std::vector<ViewController*>{screens[0].get(), screens[2].get()}));
    // The dropped controller loses its parent even though nothing appeared or disappeared.
    EXPECT_EQ(screens[1]->parentViewController(), nullptr);
    EXPECT_TRUE(journal->empty());

    // Cutting the stack back to its first screen without animation.
    nav->setViewControllers({nav->viewControllers()[0]}, false);
    // The change of top is unanimated, so all four calls are already in the journal without
    // running the loop.
    EXPECT_EQ(*journal, (Journal{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->topViewController(), screens[0]);
}

TEST_F(NavigationControllerTest, RefusesToPushANavigationControllerOrAControllerTwice) {
    // The second push of B, the push of a navigation controller and the null push are all ignored.
    nav->pushViewController(screens[1], false);
    nav->pushViewController(screens[1], false);
    nav->pushViewController(std::make_shared<NavigationController>(screens[2]), false);
    nav->pushViewController(nullptr, false);
    EXPECT_EQ(stack(), (std::vector<ViewController*>{screens[0].get(), screens[1].get()}));
}

TEST_F(NavigationControllerTest, TheViewShowsTheTopScreenUnderTheBar) {
    nav->pushViewController(screens[1], true);
    auto& host = nav->view();
    // Right after an animated push the host already holds only B's view, with the bar as the last
    // subview so it is drawn above.
    ASSERT_EQ(host->subviews().size(), 2u);
    EXPECT_EQ(host->subviews()[0], screens[1]->view());
    EXPECT_EQ(host->subviews()[1], nav->navigationBar());

    nav->setNavigationBarHidden(true, false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // Hiding through the controller hides the bar view itself.
    EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(NavigationControllerTest, TheBarFollowsTheTopItemAndItsChanges) {
    screens[0]->setTitle("首页");
    screens[1]->setTitle("商品详情");
    auto titleView = View::create(Rect(0, 0, 100, 44));
    nav->pushViewController(screens[1], false);
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->topItem(), &screens[1]->navigationItem());
    // The back title is the title of the screen below the top.
    EXPECT_EQ(bar->backTitle(), "首页");
    EXPECT_EQ(bar->describe(), "NavigationBar: < 首页 | 商品详情 |");

    auto button = View::create(Rect(0, 0, 50, 35));
    screens[1]->navigationItem().setRightBarButtonItems(
        {BarButtonItem::fixedSpace(-16), BarButtonItem::initWithCustomView(button)});
    screens[1]->navigationItem().setTitleView(titleView);
    // A title view replaces the title text, and the right items are listed in order, with a fixed
    // space shown by its width.
    EXPECT_EQ(bar->describe(), "NavigationBar: < 首页 | [title view] | [space -16] [custom]");
    // Only views are subviews: the title view first, then the custom button. The fixed space has
    // no view.
    ASSERT_EQ(bar->subviews().size(), 2u);
    EXPECT_EQ(bar->subviews()[0], titleView);
    EXPECT_EQ(bar->subviews()[1], button);
    // A field editing in the title view keeps editing while the items beside it change.
    auto field = std::make_shared<TextField>(Rect(0, 0, 100, 30));
    titleView->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    auto other = View::create(Rect(0, 0, 50, 35));
    screens[1]->navigationItem().setRightBarButtonItems({BarButtonItem::initWithCustomView(other)});
    // The field stays first responder, so the title view was not taken out of the bar when only
    // the items beside it changed.
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_EQ(bar->subviews().size(), 2u);
    EXPECT_EQ(bar->subviews()[0], titleView);
    EXPECT_EQ(bar->subviews()[1], other);
    // The replaced button is taken out of the bar.
    EXPECT_EQ(button->superview(), nullptr);
    // Resigning leaves no first responder behind for the next case.
    field->resignFirstResponder();
}

TEST_F(NavigationControllerTest, ItsDelegateHearsEveryShownController) {
    struct Recorder : NavigationControllerDelegate {
        std::vector<ViewController*> shown;
        void didShowViewController(NavigationController&, ViewController& c, bool) override {
            shown.push_back(&c);
        }
    } recorder;
    auto fresh = std::make_shared<NavigationController>(screens[2]);
    // delegate is a raw pointer to a local. The window keeps fresh as its root after the test body
    // ends, so the pointer is cleared again at the end.
    fresh->delegate = &recorder;
    // Becoming the window's root shows C, and the delegate hears of it at once.
    window->setRootViewController(fresh);
    EXPECT_EQ(recorder.shown, (std::vector<ViewController*>{screens[2].get()}));

    fresh->pushViewController(screens[3], true);
    EXPECT_EQ(recorder.shown.size(), 1u);  // only once the animation has ended
    loop().runUntilIdle();
    // An unanimated pop tells the delegate during the call.
    fresh->popViewControllerAnimated(false);
    EXPECT_EQ(recorder.shown,
              (std::vector<ViewController*>{screens[2].get(), screens[3].get(), screens[2].get()}));
    fresh->delegate = nullptr;
}

TEST_F(NavigationControllerTest, SwipeBackFollowsThePopGestureDelegate) {
    // The platform's delegate: no swipe on the root, nor where the back button was replaced.
    EXPECT_FALSE(nav->swipeBack());
    nav->pushViewController(screens[1], false);
    screens[1]->navigationItem().setLeftBarButtonItem(
        BarButtonItem::initWithTitle("返回", BarButtonItem::Style::Plain, nullptr));
    // With the back button replaced by a left item, the swipe is refused and the stack keeps B.
    EXPECT_FALSE(nav->swipeBack());
    EXPECT_EQ(nav->topViewController(), screens[1]);

    // Without a delegate the swipe pops whatever the back button looks like.
    GestureRecognizerDelegate* platformDelegate = nav->interactivePopGestureRecognizer()->delegate;
    nav->interactivePopGestureRecognizer()->delegate = nullptr;
    // The swipe is accepted here. The pop then completes when the loop runs.
    EXPECT_TRUE(nav->swipeBack());
    loop().runUntilIdle();
    EXPECT_EQ(nav->topViewController(), screens[0]);

    // Restored, it pops a screen that kept its back button.
    nav->interactivePopGestureRecognizer()->delegate = platformDelegate;
    nav->pushViewController(screens[2], false);
    // The stack is A, C at this point, and the swipe brings back A.
    EXPECT_TRUE(nav->swipeBack());
    loop().runUntilIdle();
    EXPECT_EQ(nav->topViewController(), screens[0]);
}

TEST_F(NavigationControllerTest, AStackOffScreenNeverShowsTheItemOfAControllerThatLeft) {
    // Replacing the window's root takes nav off screen, so the push and pop below happen while it
    // is not shown.
    window->setRootViewController(std::make_shared<ViewController>());
    {
        // gone lives only in this block and on the stack. After the pop and the end of the block
        // it is destroyed, and the bar must not still show its item.
        auto gone = std::make_shared<ViewController>();
        gone->setTitle("gone");
        nav->pushViewController(gone, false);
        nav->popViewControllerAnimated(false);
    }
    EXPECT_EQ(nav->navigationBar()->topItem(), &screens[0]->navigationItem());
    screens[0]->setTitle("首页");
    // A is the root, so the bar has no back button and shows only its title.
    EXPECT_EQ(nav->navigationBar()->describe(), "NavigationBar: 首页 |");
}

TEST_F(NavigationControllerTest, AScreenPoppedOffScreenTakesItsViewAlong) {
    // Nothing else holds the popped screen: it is gone once the stack lets go of it.
    std::weak_ptr<ViewController> popped;
    {
        // The block leaves the stack as the only owner of top.
        auto top = std::make_shared<ViewController>();
        popped = top;
        nav->pushViewController(top, false);
    }
    window->setRootViewController(std::make_shared<ViewController>());
    nav->popToRootViewControllerAnimated(false);
    // Popped while nav is off screen, the controller is released at once, with nothing left
    // holding it until the next time nav is shown.
    EXPECT_TRUE(popped.expired());
    window->setRootViewController(nav);
    loop().runUntilIdle();
    // Back on screen, the host holds only A's view and the bar, with no view left from the popped
    // screen.
    ASSERT_EQ(nav->view()->subviews().size(), 2u);
    EXPECT_EQ(nav->view()->subviews()[0], screens[0]->view());
    EXPECT_EQ(nav->view()->subviews()[1], nav->navigationBar());
}

/// A screen that does what a case asks at the steps of its appearance.
class Hooked : public ViewController {
  public:
    // Each hook is called after the base method, with the screen itself, so a case can change the
    // stack from inside a lifecycle step.
    std::function<void(Hooked&)> willAppear, willDisappear, didDisappear;

    /// Takes the screen off its stack, keeping the others.
    void leaveStack() {
        // navigationController() is used only while the screen is on a stack; the cases call
        // leaveStack from hooks that run during a push onto one.
        auto* stack = navigationController();
        std::vector<std::shared_ptr<ViewController>> rest;
        for (const auto& c : stack->viewControllers()) {
            if (c.get() != this)
                rest.push_back(c);
        }
        // The remaining screens are set without animation, in their old order.
        stack->setViewControllers(rest, false);
    }

  protected:
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        if (willAppear)
            willAppear(*this);
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        if (willDisappear)
            willDisappear(*this);
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        if (didDisappear)
            didDisappear(*this);
    }
};

TEST_F(NavigationControllerTest, AScreenTakenOffDuringAPushLeavesNoViewBehind) {
    // The stack is A, under (a screen), pushed (another); `under` or `pushed` leaves while `pushed` comes.
    struct Case {
        const char* name;
        bool animated;
        // setUp installs the hooks on the two screens before the push. underStays says which of
        // the two should end on top.
        std::function<void(Hooked& under, Hooked& pushed, NavigationController&)> setUp;
        bool underStays;
    };
    auto leave = [](Hooked& screen) { screen.leaveStack(); };
    // Unlike leave, this pops the top with animation, which runs while the push is still under
    // way.
    auto pop = [](Hooked& screen) { screen.navigationController()->popViewControllerAnimated(true); };
    const Case cases[] = {
        {"the screen below leaves once it has disappeared", true,
         [&](Hooked& under, Hooked&, NavigationController&) { under.didDisappear = leave; }, false},
        {"the same without animation", false,
         [&](Hooked& under, Hooked&, NavigationController&) { under.didDisappear = leave; }, false},
        {"the screen below leaves as it starts to disappear", true,
         [&](Hooked& under, Hooked&, NavigationController&) { under.willDisappear = leave; }, false},
        {"the pushed screen pops itself as it starts to appear", true,
         [&](Hooked&, Hooked& pushed, NavigationController&) { pushed.willAppear = pop; }, true},
        {"the pushed screen leaves the stack as it starts to appear", true,
         [&](Hooked&, Hooked& pushed, NavigationController&) { pushed.willAppear = leave; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<ViewController> underRef;
        std::weak_ptr<ViewController> pushedRef;
        {
            auto under = std::make_shared<Hooked>();
            auto pushed = std::make_shared<Hooked>();
            underRef = under;
            pushedRef = pushed;
            c.setUp(*under, *pushed, *nav);
            // The stack is reset to A, under before each push, so the cases do not depend on each
            // other.
            nav->setViewControllers({screens[0], under}, false);
            nav->pushViewController(pushed, c.animated);
        }
        // Running the loop lets the animation and any work the hooks started finish before the
        // checks.
        loop().runUntilIdle();

        const auto top = nav->topViewController();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top, c.underStays ? underRef.lock() : pushedRef.lock());
        // The screen that left must be gone, not merely off the stack.
        EXPECT_EQ(c.underStays ? pushedRef.expired() : underRef.expired(), true);
        // Only the top screen's view and the bar.
        auto& host = nav->view();
        ASSERT_EQ(host->subviews().size(), 2u);
        EXPECT_EQ(host->subviews()[0], top->view());
        EXPECT_EQ(host->subviews()[1], nav->navigationBar());
        EXPECT_EQ(nav->navigationBar()->topItem(), &top->navigationItem());
        EXPECT_TRUE(top->isShown());
        // The stack goes back to A alone, and the loop is drained so the next case starts from the
        // fixture's state.
        nav->setViewControllers({screens[0]}, false);
        loop().runUntilIdle();
    }
}

}  // namespace
}  // namespace platform::ui
