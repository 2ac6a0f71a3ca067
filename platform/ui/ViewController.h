#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"

namespace platform::ui {

class ScrollView;
class View;
class NavigationController;
class TabBarController;
class WebView;
class Storyboard;
class StoryboardSegue;

/// A screen: it owns its view, which it makes on first access (`loadView`, then `viewDidLoad`, once), and
/// hears will/did appear and disappear as navigation, tabs, presentation and the window show and hide it.
///
/// Ownership: controllers are held by std::shared_ptr. A parent (navigation stack, tab bar, any container)
/// owns its children; a presenter owns the controller it presents. The way back (parent, presenter) is a
/// plain pointer that the owner clears when it lets the child go, and that a parent clears in its
/// children when it goes, so there is never a cycle of owners. The teardown hook is the destructor of the
/// subclass: it runs when the last owner lets go (observers are removed there).
///
/// Appearance order follows the platform. Push: new did-load, old will-disappear, new will-appear, old
/// did-disappear, new did-appear. Pop the same with the roles swapped. Present: presented did-load,
/// presenter will-disappear, presented will-appear, presented did-appear, presenter did-disappear. Dismiss:
/// presented will-disappear, presenter will-appear, presenter did-appear, presented did-disappear. A tab
/// switch: old will-disappear, new will-appear, old did-disappear, new did-appear. Containers pass each call
/// on to the child they show, after their own. Animated transitions make the will-calls at once and the
/// did-calls (and completions) on a later turn of the main loop; without animation everything happens at
/// once. Only what is on screen hears these calls: a push onto a stack that is not shown changes the stack
/// and nothing more, and the new top appears when the stack does.
class ViewController : public Responder {
  public:
    enum class ModalPresentationStyle {
        FullScreen,
        CurrentContext,
        OverFullScreen,
        OverCurrentContext,
        Custom
    };
    enum class ModalTransitionStyle { CoverVertical, CrossDissolve, FlipHorizontal };
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;

    // The view.
    /// The view, made on first access: `loadView`, then `viewDidLoad`.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    /// Replaces the view (inside `loadView`, or later to swap it).
    void setView(std::shared_ptr<View> view);

    // Identity and bar items.
    /// The class name the interface files and the class registry know this controller by: the name it was
    /// registered under, else the C++ class name without its namespace ("IndexVC").
    std::string className() const;
    const std::string& title() const { return title_; }
    /// Sets the title and, as on the phone, the navigation item's and the tab bar item's titles.
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }

    // Insets for the bars.
    /// As on the phone, on by default: the first scroll view of a screen in a navigation stack
    /// (`contentScrollView`) gets content and indicator insets for the bars that lie over it (`barInsets`),
    /// on top of the insets the screen sets itself; they follow the bars each time the screen appears. A
    /// screen that places its insets itself turns this off before it appears.
    bool automaticallyAdjustsScrollViewInsets = true;
    /// The screen's view when it is a scroll view, else its view's first subview when that is one.
    ScrollView* contentScrollView() const;
    /// Without a content scroll view, the screen's view or its first subview when that is a web view: its
    /// page scrolls within it, and gets the bars' insets as a scroll view would.
    WebView* contentWebView() const;
    /// How far the bars reach over `contentScrollView` (the screen's view fills the screen): at the top the
    /// status bar and the translucent navigation bar (only the status bar when the bar is hidden), at the
    /// bottom the tab bar where it shows over this screen (`TabBarController::tabBarCovers`). A scroll view
    /// laid out below the bars gets nothing; nothing outside a navigation stack.
    EdgeInsets barInsets() const;
    /// Applies `barInsets` (or none, when the flag is off) to `contentScrollView` (or `contentWebView`'s
    /// page). Appearing does it;
    /// containers call it when their bars change.
    void adjustScrollViewInsets();

    // Containment.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    /// Makes `child` a child of this controller (taking it from its present parent). The child's view is
    /// the caller's to place; once it is inside this controller's view, the child hears the appearance
    /// calls with this controller.
    void addChildViewController(std::shared_ptr<ViewController> child);
    /// Lets the parent go; the parent's hold on this controller ends.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    /// The nearest navigation controller among this controller and its ancestors (a navigation controller
    /// itself answers its own parent's), or null.
    NavigationController* navigationController() const;
    /// The nearest tab bar controller among the ancestors, or null.
    TabBarController* tabBarController() const;

    // Presentation.
    /// The controller shown over this one (or over the context it lives in), or null.
    std::shared_ptr<ViewController> presentedViewController() const;
    /// The controller that presented this one (or this one's container), or null.
    ViewController* presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    /// Presents `controller` over the top-most container of this controller. A full-screen (or
    /// current-context) presentation hides what is under it; the custom and "over" styles leave it on
    /// screen. A controller that already presents something, or one already presented, is refused with a
    /// log line and the completion is not called.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               Completion completion = nullptr);
    /// Dismisses what this controller presents (with everything above it); when it presents nothing and
    /// was itself presented, asks its presenter to dismiss it. The completion runs after the last
    /// did-call; it does not run when there is nothing to dismiss.
    void dismissViewControllerAnimated(bool animated, Completion completion = nullptr);

    /// The controller really on top, starting here: what this one presents, else a tab bar's selected
    /// controller, else a navigation controller's visible controller, each followed down; else this one.
    ViewController* topestViewController();

    // Interface files.
    /// The interface file this controller was made from, or null.
    std::shared_ptr<Storyboard> storyboard() const { return storyboard_.lock(); }
    /// Performs the segue `identifier` of this controller's interface file: makes the destination, lets
    /// `prepareForSegue` fill it, then pushes it (a push with no navigation stack presents instead) or
    /// presents it. Returns false, with a log line, when the file has no such segue.
    bool performSegueWithIdentifier(const std::string& identifier, Responder* sender);
    /// What the interface file does when a control or row connected to segue `identifier` is tapped: asks
    /// `shouldPerformSegueWithIdentifier`, then performs it.
    bool triggerSegueWithIdentifier(const std::string& identifier, Responder* sender);
    virtual bool shouldPerformSegueWithIdentifier(const std::string& /*identifier*/, Responder* /*sender*/) {
        return true;
    }
    virtual void prepareForSegue(StoryboardSegue& /*segue*/, Responder* /*sender*/) {}
    /// Called once when an interface file has made this controller, before anything else uses it.
    virtual void awakeFromNib() {}

    // Appearance, driven by containers, presentation and the window.
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    /// Whether the controller is on screen or on its way there.
    bool isShown() const {
        return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
    }
    /// Starts appearing or disappearing: loads the view, makes the will-call and passes it on to the shown
    /// children. Does nothing when the controller is already in or headed for that state.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    /// Completes the transition begun last: the did-call, then the shown children's.
    void endAppearanceTransition();

    /// Runs at once every step still waiting for its animation to end, in the order they were made, so a
    /// new transition never interleaves with one in flight. Every transition starts with this.
    static void finishPendingTransitions();

    Responder* nextResponder() const override;

  protected:
    /// Makes the view; the default is an empty view the size of the screen. Overrides call `setView`.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    /// The children that are on screen with this controller and hear its appearance calls. By default the
    /// children whose views lie inside this controller's view.
    virtual std::vector<ViewController*> shownChildren() const;

    /// Adopts `child` without the will/did-move calls (containers that manage their own lists).
    void adoptChild(const std::shared_ptr<ViewController>& child);
    /// Drops `child` from the child list and clears its parent link.
    void releaseChild(const ViewController* child);
    /// Whether the appearance transition begun last was animated.
    bool lastAnimatedAppearance() const { return lastAnimated_; }
    /// Runs `step` (the did-calls and completions of a transition) now, or, when animated, on a later turn
    /// of the main loop.
    static void runTransitionStep(bool animated, std::function<void()> step);
    /// Called when the controller starts to appear, before its will-call (containers put their shown
    /// child's view in place here).
    virtual void prepareToAppear() {}
    /// Called after the controller and its shown children have made their did-appear calls.
    virtual void didFinishAppearing() {}

  private:
    friend class Storyboard;

    /// This controller's outermost container: the ancestor with no parent.
    ViewController* rootAncestor();
    bool presentationCovers() const;
    void dismissPresentedChain(bool animated, Completion completion);

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    std::weak_ptr<Storyboard> storyboard_;
    Appearance appearance_ = Appearance::Disappeared;
    bool lastAnimated_ = false;
};

}  // namespace platform::ui
