/*
 * Implements the screen controller: lazy view loading, the parent and child tree of containers,
 * modal presentation and dismissal, segues from interface files, and the appearance state machine
 * behind the will and did calls. Children and presented controllers are held through shared
 * pointers in children_ and presented_. The plain back pointers parent_ and presenting_ are kept
 * in step by adoptChild, releaseChild, presentation, dismissal and the destructor. Presentation
 * and dismissal make their will-calls at once and hand their did-calls and completion to
 * runTransitionStep. That function runs them now, or posts them to the main loop and records them
 * in a shared pending list, which finishPendingTransitions drains before each new transition.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Steps waiting for their animation to end. The posted task owns the step; this list only sees it, so a
// loop that drops its tasks (tests between cases) drops the steps too.
std::vector<std::weak_ptr<std::function<void()>>>& pendingSteps() {
    // Created on first use; entries are weak, and expired ones are pruned in runTransitionStep.
    static std::vector<std::weak_ptr<std::function<void()>>> steps;
    return steps;
}

// Runs a step at most once. It moves the function out and clears the shared slot before calling
// it, so whichever of the posted task or finishPendingTransitions comes second finds an empty
// function and returns.
void runStep(const std::shared_ptr<std::function<void()>>& step) {
    if (!step || !*step)
        return;
    auto run = std::move(*step);
    *step = nullptr;
    run();
}

// Only these styles make the presenter disappear and take its view out of the window;
// OverFullScreen, OverCurrentContext and Custom leave it in place.
bool coversStyle(ViewController::ModalPresentationStyle style) {
    return style == ViewController::ModalPresentationStyle::FullScreen ||
           style == ViewController::ModalPresentationStyle::CurrentContext;
}

}  // namespace

ViewController::ViewController() = default;

// Clears every back pointer aimed at this controller, since children and the presented controller
// may outlive it through other owners; the view's owning responder is cleared only while it still
// names this controller.
ViewController::~ViewController() {
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (presented_)
        presented_->presenting_ = nullptr;
    if (view_ && view_->owningResponder() == this)
        view_->setOwningResponder(nullptr);
}

// Re-entrancy guard: while loadView runs, loadingView_ is true and a nested call returns the
// current view, making an empty screen-sized one if none is set yet. On first access it calls
// loadView, falls back to an empty view, clears the flag and calls viewDidLoad once; by then view_
// is set, so later calls take the fast path.
const std::shared_ptr<View>& ViewController::view() {
    if (view_ || loadingView_) {
        if (!view_)
            setView(View::create(Screen::mainScreen().bounds()));
        return view_;
    }
    loadingView_ = true;
    loadView();
    if (!view_)
        setView(View::create(Screen::mainScreen().bounds()));
    loadingView_ = false;
    viewDidLoad();
    return view_;
}

void ViewController::loadView() {
    setView(View::create(Screen::mainScreen().bounds()));
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view is released only if it still points back at this controller, so a view already
    // taken by another controller keeps its owner.
    if (view_ && view_->owningResponder() == this)
        view_->setOwningResponder(nullptr);
    view_ = std::move(view);
    if (view_)
        view_->setOwningResponder(this);
}

std::string ViewController::className() const {
    // Looks up the dynamic type, so a subclass reports its own registered name.
    return ClassRegistry::classNameOf(typeid(*this));
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem_.setTitle(title_);
    tabBarItem_.title = title_;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    // Null, this controller itself, and a child already here are ignored; willMove is called
    // before the old parent lets go.
    if (!child || child.get() == this || child->parent_ == this)
        return;
    child->willMoveToParentViewController(this);
    if (child->parent_ != nullptr)
        child->parent_->releaseChild(child.get());
    adoptChild(child);
}

void ViewController::removeFromParentViewController() {
    if (parent_ == nullptr)
        return;
    // The parent's list may hold the last reference to this controller.
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    parent_->releaseChild(this);
    // Called after the release, while self still keeps this controller alive.
    didMoveToParentViewController(nullptr);
}

// Releases a different old parent first and appends only when absent, so calling it twice leaves
// one entry; it makes no will or did-move calls.
void ViewController::adoptChild(const std::shared_ptr<ViewController>& child) {
    if (!child)
        return;
    if (child->parent_ != nullptr && child->parent_ != this)
        child->parent_->releaseChild(child.get());
    if (std::find(children_.begin(), children_.end(), child) == children_.end())
        children_.push_back(child);
    child->parent_ = this;
}

void ViewController::releaseChild(const ViewController* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end())
        return;
    // The copy keeps the child alive past the erase, even when this list held its last reference,
    // so its parent link can still be cleared.
    auto keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
}

// Only the view itself and its first subview are checked; a scroll view deeper or later in the
// subviews is not found.
ScrollView* ViewController::contentScrollView() const {
    if (!view_)
        return nullptr;
    if (auto* scroll = dynamic_cast<ScrollView*>(view_.get()))
        return scroll;
    if (view_->subviews().empty())
        return nullptr;
    return dynamic_cast<ScrollView*>(view_->subviews().front().get());
}

WebView* ViewController::contentWebView() const {
    if (!view_)
        return nullptr;
    if (auto* web = dynamic_cast<WebView*>(view_.get()))
        return web;
    if (view_->subviews().empty())
        return nullptr;
    return dynamic_cast<WebView*>(view_->subviews().front().get());
}

EdgeInsets ViewController::barInsets() const {
    EdgeInsets insets;
    // Only the immediate parent counts here, unlike navigationController(), which walks every
    // ancestor.
    auto* stack = dynamic_cast<NavigationController*>(parent_);
    View* scroll = contentScrollView();
    if (scroll == nullptr)
        scroll = contentWebView();
    if (stack == nullptr || scroll == nullptr)
        return insets;
    // The screen's view fills the screen, so its coordinates are the bars' coordinates.
    const Rect frame = scroll == view_.get() ? Rect(Point{}, view_->bounds().size) : scroll->frame();
    const auto& bar = stack->navigationBar();
    // Bar bottom in screen coordinates: the status bar height when the navigation bar is hidden or
    // absent, the bar's maxY when it is translucent, and zero for an opaque bar.
    double barBottom = 0;
    if (stack->isNavigationBarHidden() || !bar)
        barBottom = Application::sharedApplication().statusBarFrame().height();
    else if (bar->translucent)
        barBottom = bar->frame().maxY();
    // Only the part of the bars below the scroll view's top counts: with a bar bottom of 64, a
    // frame at y 0 gets 64, one at y 64 gets 0, and one lower still clamps to 0.
    insets.top = std::max(0.0, barBottom - frame.y());
    // The tab bar controller must be the navigation controller's own parent, and it decides
    // whether its bar covers this screen.
    if (auto* tabs = dynamic_cast<TabBarController*>(stack->parentViewController());
        tabs != nullptr && tabs->tabBarCovers(*this)) {
        // The bottom inset is the overlap of the frame's bottom with the tab bar's top, clamped to
        // the bar height: a frame ending at the view's bottom gets the full bar height, and one
        // ending above barTop gets 0.
        const double barTop = view_->bounds().height() - TabBarController::kTabBarHeight;
        insets.bottom = std::clamp(frame.maxY() - barTop, 0.0, TabBarController::kTabBarHeight);
    }
    return insets;
}

void ViewController::adjustScrollViewInsets() {
    // With the flag off, zero insets are still applied, which clears bar insets set on an earlier
    // appearance.
    const EdgeInsets insets = automaticallyAdjustsScrollViewInsets ? barInsets() : EdgeInsets{};
    // A content scroll view wins; the web view's page gets insets only when there is none.
    if (ScrollView* scroll = contentScrollView())
        scroll->setSystemContentInsets(insets);
    else if (WebView* web = contentWebView())
        web->setContentInset(insets);
}

NavigationController* ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller finds an ancestor rather than itself.
    for (ViewController* p = parent_; p != nullptr; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p != nullptr; p = p->parent_) {
        if (auto* tab = dynamic_cast<TabBarController*>(p))
            return tab;
    }
    return nullptr;
}

ViewController* ViewController::rootAncestor() {
    ViewController* c = this;
    while (c->parent_ != nullptr)
        c = c->parent_;
    return c;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // Starts at this controller and walks up, so a child in a container reports what its outermost
    // container presents, where presentations are recorded.
    for (const ViewController* c = this; c != nullptr; c = c->parent_) {
        if (c->presented_)
            return c->presented_;
    }
    return nullptr;
}

ViewController* ViewController::presentingViewController() const {
    for (const ViewController* c = this; c != nullptr; c = c->parent_) {
        if (c->presenting_ != nullptr)
            return c->presenting_;
    }
    return nullptr;
}

bool ViewController::presentationCovers() const {
    return coversStyle(modalPresentationStyle);
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           Completion completion) {
    if (!controller)
        return;
    // Presentation is anchored on the outermost container, so presenting from a child deep in a
    // stack records presented_ on the root.
    ViewController* context = rootAncestor();
    if (context->presented_) {
        foundation::logLine("Warning: Attempt to present " + controller->className() + " on " + className() +
                            " which is already presenting " + context->presented_->className());
        return;
    }
    // Refused when the controller is already presented, sits inside a container, or is the context
    // itself.
    if (controller->presenting_ != nullptr || controller->parent_ != nullptr || controller.get() == context) {
        foundation::logLine("Warning: Attempt to present " + controller->className() +
                            " which is already presented or inside a container");
        return;
    }
    // Earlier animated steps are drained so their did-calls land before this transition's
    // will-calls.
    finishPendingTransitions();
    // Loads the presented view first, so its did-load comes before any will-call.
    controller->view();
    context->presented_ = controller;
    controller->presenting_ = context;

    // When the context is not on screen, the presentation is only recorded and the views moved,
    // with no will or did calls.
    const bool shown = context->isShown();
    const bool covers = controller->presentationCovers();
    if (shown) {
        if (covers)
            context->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    if (context->view_) {
        // Views move only when the context's view sits directly in a window; the presented view is
        // sized to the window and added on top, and a covering style takes the presenter's view
        // out.
        if (auto* window = dynamic_cast<Window*>(context->view_->superview())) {
            controller->view_->setFrame(window->bounds());
            window->addSubview(controller->view_);
            if (covers)
                context->view_->removeFromSuperview();
        }
    }
    // The step holds the context and the presented controller, so both live until their did-calls
    // run.
    auto keepContext = std::static_pointer_cast<ViewController>(context->shared_from_this());
    runTransitionStep(animated, [keepContext, controller, shown, covers, completion = std::move(completion)] {
        if (shown) {
            controller->endAppearanceTransition();
            if (covers)
                keepContext->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    ViewController* context = nullptr;
    // When something is presented over this controller or its ancestors, that controller's
    // presenter dismisses; otherwise this controller's root was itself presented and its presenter
    // dismisses it.
    if (auto presented = presentedViewController()) {
        context = presented->presenting_;
    } else {
        context = rootAncestor()->presenting_;
    }
    if (context == nullptr)
        return;
    context->dismissPresentedChain(animated, std::move(completion));
}

void ViewController::dismissPresentedChain(bool animated, Completion completion) {
    finishPendingTransitions();
    if (!presented_)
        return;
    std::vector<std::shared_ptr<ViewController>> chain;
    // Every controller stacked above this one, nearest first.
    for (auto c = presented_; c; c = c->presented_)
        chain.push_back(c);

    // What the presentation hid comes back only when it was hidden: the first presented controller covered
    // it, and the chain was on screen.
    const bool chainShown = std::any_of(chain.begin(), chain.end(), [](auto& c) { return c->isShown(); });
    const bool reappears = chain.front()->presentationCovers() && chainShown;
    std::vector<std::shared_ptr<ViewController>> leaving;
    // Will-disappear runs from the top of the chain down, only for controllers on screen; only
    // those are kept to get did-disappear later.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->isShown()) {
            (*it)->beginAppearanceTransition(false, animated);
            leaving.push_back(*it);
        }
    }
    if (reappears)
        beginAppearanceTransition(true, animated);

    Window* window = nullptr;
    // The window is taken from the first chain view whose superview is a window.
    for (auto& c : chain) {
        if (c->view_ && window == nullptr)
            window = dynamic_cast<Window*>(c->view_->superview());
    }
    // The presenter's view is put back below the first presented view only when it was taken out,
    // meaning it has no superview.
    if (window != nullptr && view_ && view_->superview() == nullptr && chain.front()->view_) {
        window->insertSubviewBelowSubview(view_, chain.front()->view_.get());
    }
    for (auto& c : chain) {
        if (c->view_ && c->view_->superview() == window && window != nullptr)
            c->view_->removeFromSuperview();
    }
    // Links are cleared before the step runs, so a completion may present again at once.
    presented_ = nullptr;
    for (auto& c : chain) {
        c->presenting_ = nullptr;
        c->presented_ = nullptr;
    }
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    // Captures self and the chain so every controller in it survives until its did-calls and the
    // completion have run.
    runTransitionStep(animated, [self, chain, leaving, reappears, completion = std::move(completion)] {
        if (reappears)
            self->endAppearanceTransition();
        for (auto& c : leaving)
            c->endAppearanceTransition();
        if (completion)
            completion();
    });
}

ViewController* ViewController::topestViewController() {
    if (auto presented = presentedViewController())
        return presented->topestViewController();
    if (auto* tab = dynamic_cast<TabBarController*>(this)) {
        if (auto selected = tab->selectedViewController())
            return selected->topestViewController();
        return this;
    }
    if (auto* nav = dynamic_cast<NavigationController*>(this)) {
        if (auto visible = nav->visibleViewController()) {
            // A navigation controller that reports itself as visible stops here instead of
            // recursing forever.
            if (visible.get() != this)
                return visible->topestViewController();
        }
        return this;
    }
    return this;
}

bool ViewController::performSegueWithIdentifier(const std::string& identifier, Responder* sender) {
    // The storyboard is weak; once it is gone, no segue is found.
    auto file = storyboard_.lock();
    const Storyboard::SegueEntry* entry = file ? file->segueFor(className(), identifier) : nullptr;
    if (entry == nullptr) {
        foundation::logLine("Receiver (" + className() + ") has no segue with identifier '" + identifier +
                            "'");
        return false;
    }
    auto destination = file->makeSegueDestination(*entry);
    if (!destination) {
        foundation::logLine("Segue '" + identifier + "' made no destination");
        return false;
    }
    // Keep this controller alive through the transition: preparing may drop it from its stack.
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    StoryboardSegue segue(identifier, this, destination);
    prepareForSegue(segue, sender);
    // A push goes to this controller when it is a navigation controller, else to the nearest
    // ancestor one; a destination that is itself a navigation controller, or one with no stack to
    // push onto, is presented instead.
    if (entry->kind == Storyboard::SegueKind::Push) {
        auto* nav = dynamic_cast<NavigationController*>(this);
        if (nav == nullptr)
            nav = navigationController();
        if (nav != nullptr && !dynamic_cast<NavigationController*>(destination.get())) {
            nav->pushViewController(destination, true);
            return true;
        }
    }
    // Presented through this controller, so it is anchored on the root ancestor.
    presentViewController(destination, true);
    return true;
}

bool ViewController::triggerSegueWithIdentifier(const std::string& identifier, Responder* sender) {
    if (!shouldPerformSegueWithIdentifier(identifier, sender))
        return false;
    return performSegueWithIdentifier(identifier, sender);
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // Appearing is skipped when already shown. It loads the view, sets the state, lets containers
    // place their child's view, applies the insets, then makes the will-call.
    if (isAppearing) {
        if (isShown())
            return;
        view();
        appearance_ = Appearance::Appearing;
        lastAnimated_ = animated;
        prepareToAppear();
        adjustScrollViewInsets();
        viewWillAppear(animated);
    } else {
        if (!isShown())
            return;
        appearance_ = Appearance::Disappearing;
        lastAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Children are gathered after the own will-call, so a child whose view prepareToAppear has
    // just placed counts as shown.
    for (auto* child : shownChildren())
        child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
    // Acts only from Appearing or Disappearing, so a second end call does nothing.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        // A scroll view the screen put first while appearing gets its insets too.
        adjustScrollViewInsets();
        viewDidAppear(lastAnimated_);
        for (auto* child : shownChildren())
            child->endAppearanceTransition();
        // Called after the shown children have made their did-appear calls.
        didFinishAppearing();
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(lastAnimated_);
        for (auto* child : shownChildren())
            child->endAppearanceTransition();
    }
}

std::vector<ViewController*> ViewController::shownChildren() const {
    std::vector<ViewController*> shown;
    if (!view_)
        return shown;
    for (auto& child : children_) {
        // A child hears the calls only while its view lies inside this controller's view; children
        // whose views are unplaced are skipped.
        if (child->view_ && child->view_->isDescendantOfView(view_.get()))
            shown.push_back(child.get());
    }
    return shown;
}

Responder* ViewController::nextResponder() const {
    // The responder chain goes on from the view's superview, or ends when there is no view.
    return view_ ? view_->superview() : nullptr;
}

void ViewController::runTransitionStep(bool animated, std::function<void()> step) {
    if (!animated) {
        step();
        return;
    }
    // The posted task holds the only strong reference; the pending list sees the step through a
    // weak pointer.
    auto shared = std::make_shared<std::function<void()>>(std::move(step));
    auto& steps = pendingSteps();
    // Steps whose tasks were dropped have expired and are pruned before the new one is added.
    steps.erase(std::remove_if(steps.begin(), steps.end(), [](auto& s) { return s.expired(); }), steps.end());
    steps.push_back(shared);
    foundation::MainLoop::main().post([shared] { runStep(shared); });
}

void ViewController::finishPendingTransitions() {
    // Steps may start new transitions (completions present and dismiss), which add to the list.
    while (!pendingSteps().empty()) {
        // An expired entry locks to null, which runStep ignores; the entry is erased before
        // running, so steps added while it runs go to the back and run later in the same loop.
        auto first = pendingSteps().front().lock();
        pendingSteps().erase(pendingSteps().begin());
        runStep(first);
    }
}

}  // namespace platform::ui
