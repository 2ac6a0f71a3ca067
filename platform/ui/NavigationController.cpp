/*
 * Runs a stack of view controllers in one container view, with a navigation bar and an edge-swipe
 * pop gesture. Push, pop and setViewControllers finish pending transitions, update the stack and
 * the child links, then call transition. transition sends the appearance calls and syncs the views
 * and bar; a later step releases the old top and tells the delegate. The container holds only the
 * top controller's view, and the bar shows that controller's item, with a back title taken from
 * the controller below.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// The swipe from the left edge, fed by `swipeBack`.
class NavigationController::PopGesture : public GestureRecognizer {
  public:
    // Returns false when the gesture has no view or admitTouch refuses. Otherwise it runs through
    // began, ended and back to possible in one go, and the ended state fires the pop target.
    bool swipe() {
        if (view() == nullptr || !admitTouch(*view()))
            return false;
        setState(State::Began);
        setState(State::Ended);
        setState(State::Possible);
        return true;
    }
};

/// The platform's own delegate of the pop gesture: no swipe on the root, nor on a screen whose back button
/// was replaced or hidden.
class NavigationController::SystemPopDelegate : public GestureRecognizerDelegate {
  public:
    explicit SystemPopDelegate(NavigationController& nav) : nav_(nav) {}
    // The root and any screen with left items or a hidden back button are refused. This is the
    // same test the bar uses to show a back button.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        if (nav_.stack_.size() < 2)
            return false;
        NavigationItem& item = nav_.stack_.back()->navigationItem();
        return item.leftBarButtonItems().empty() && !item.hidesBackButton();
    }

  private:
    NavigationController& nav_;
};

NavigationController::NavigationController()
    : bar_(std::make_shared<NavigationBar>()),
      popGesture_(std::make_shared<PopGesture>()),
      systemPopDelegate_(std::make_unique<SystemPopDelegate>(*this)) {
    // The target pops only on the ended state, and only once the delegate allowed the gesture to
    // begin.
    popGesture_->delegate = systemPopDelegate_.get();
    popGesture_->addTarget([this](GestureRecognizer& g) {
        if (g.state() == GestureRecognizer::State::Ended)
            popViewControllerAnimated(true);
    });
}

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController)
    : NavigationController() {
    // A null root leaves the stack empty.
    if (rootViewController)
        setViewControllers({std::move(rootViewController)}, false);
}

std::string NavigationController::describe(const std::vector<std::shared_ptr<ViewController>>& controllers) {
    std::string out = "(";
    for (const auto& controller : controllers)
        out += (out.size() > 1 ? ", " : "") + controller->className();
    return out + ")";
}

NavigationController::~NavigationController() {
    // Showing no item detaches the bar's change observer from the top controller's navigation
    // item.
    bar_->showItem(nullptr, false, {});
    popGesture_->removeAllTargets();
    // The delegate is cleared only if it is still this controller's own, which is about to be
    // destroyed; a delegate set by a screen is left in place.
    if (popGesture_->delegate == systemPopDelegate_.get())
        popGesture_->delegate = nullptr;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

void NavigationController::loadView() {
    auto view = View::create(Screen::mainScreen().bounds());
    view->addSubview(bar_);
    view->addGestureRecognizer(popGesture_);
    setView(view);
}

GestureRecognizer* NavigationController::interactivePopGestureRecognizer() const {
    return popGesture_.get();
}

bool NavigationController::swipeBack() {
    // This loads the view, which attaches the gesture. The result is true only if the swipe was
    // admitted and the stack actually shrank.
    view();
    const std::size_t before = stack_.size();
    auto* gesture = static_cast<PopGesture*>(popGesture_.get());
    return gesture->swipe() && stack_.size() < before;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (auto top = topViewController(); top && top->isViewLoaded())
        top->adjustScrollViewInsets();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller)
        return;
    // Nested navigation controllers, and controllers that already have a parent or a presenter,
    // are refused with a log line and the stack stays as it is.
    if (dynamic_cast<NavigationController*>(controller.get()) != nullptr) {
        foundation::logLine("Pushing a navigation controller is not supported");
        return;
    }
    if (controller->parentViewController() != nullptr || controller->presentingViewController() != nullptr) {
        foundation::logLine("Pushing the same view controller instance more than once is not supported (" +
                            controller->className() + ")");
        return;
    }
    finishPendingTransitions();
    auto from = topViewController();
    adoptChild(controller);
    stack_.push_back(controller);
    transition(from, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2)
        return nullptr;
    // Pops to the controller below the top. The popped list then holds just the old top, which is
    // returned.
    auto popped = popToViewController(stack_[stack_.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    if (it == stack_.end()) {
        foundation::logLine("Tried to pop to a view controller that doesn't exist");
        return {};
    }
    finishPendingTransitions();
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    // Popping to the current top pops nothing and returns an empty list with no transition.
    if (popped.empty())
        return popped;
    stack_.erase(it + 1, stack_.end());
    auto from = popped.back();
    // The old top keeps its place among the children until it has disappeared; the others never showed.
    for (auto& c : popped) {
        if (c != from)
            releaseChild(c.get());
    }
    transition(from, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated) {
    if (stack_.empty())
        return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    finishPendingTransitions();
    std::vector<std::shared_ptr<ViewController>> next;
    // Nulls, navigation controllers, duplicates and controllers with another parent are dropped
    // without a log line, unlike push, which logs.
    for (auto& c : controllers) {
        if (!c || dynamic_cast<NavigationController*>(c.get()) != nullptr)
            continue;
        if (std::find(next.begin(), next.end(), c) != next.end())
            continue;
        if (c->parentViewController() != nullptr && c->parentViewController() != this)
            continue;
        next.push_back(c);
    }
    auto from = topViewController();
    // Controllers leaving the stack are released now, except the old top. transition releases that
    // one once it has disappeared.
    for (auto& old : stack_) {
        if (old != from && std::find(next.begin(), next.end(), old) == next.end())
            releaseChild(old.get());
    }
    for (auto& c : next)
        adoptChild(c);
    stack_ = std::move(next);
    transition(from, animated);
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from, bool animated) {
    auto to = topViewController();
    const bool shown = isShown();
    const bool changes = from != to;
    // When on screen with a new top, the order is: load the new top's view, willShow, begin the
    // old top's disappearance, swap the views, then begin the new top's appearance. The matching
    // end calls run in the step.
    if (shown && changes) {
        if (to)
            to->view();
        if (to && delegate != nullptr)
            delegate->willShowViewController(*this, *to, animated);
        if (from)
            from->beginAppearanceTransition(false, animated);
        syncViews();
        if (to)
            to->beginAppearanceTransition(true, animated);
    } else if (shown) {
        syncViews();
    } else {
        // Off screen the views wait for the next appearance, but the bar must never keep the item of a
        // controller that left the stack.
        syncBar();
    }
    // Null while this controller is being made (its constructor sets the root); then nothing is shown and
    // the step runs at once.
    auto self = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
    NavigationController* nav = this;
    // The step is deferred only when the change is animated and a shared pointer owns this
    // controller. The captured self keeps the controller alive until the step runs.
    runTransitionStep(animated && self, [nav, self, from, to, shown, changes, animated] {
        if (shown && changes) {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        // Let go of the old top once it has disappeared, unless it is still on the stack.
        if (from && std::find(nav->stack_.begin(), nav->stack_.end(), from) == nav->stack_.end()) {
            // Popped off screen, its view is still in this one's: it goes with its controller, or it would
            // stay there, ownerless, once the stack shows again.
            if (nav->isViewLoaded() && from->isViewLoaded() && from->view()->superview() == nav->view().get())
                from->view()->removeFromSuperview();
            if (from->parentViewController() == nav)
                nav->releaseChild(from.get());
        }
        // didShow is sent here only for a change while shown. didFinishAppearing covers a top that
        // was set while the stack was off screen.
        if (shown && changes)
            nav->notifyDidShow(animated);
    });
}

void NavigationController::syncViews() {
    if (!isViewLoaded())
        return;
    auto& host = view();
    auto top = topViewController();
    // First takes out the views of other stack members, then any subview owned by a controller
    // that is not the top.
    for (auto& c : stack_) {
        if (c != top && c->isViewLoaded() && c->view()->superview() == host.get())
            c->view()->removeFromSuperview();
    }
    for (auto& sub : std::vector<std::shared_ptr<View>>(host->subviews())) {
        // Views of controllers that left the stack.
        if (auto* owner = dynamic_cast<ViewController*>(sub->owningResponder())) {
            if (owner != top.get())
                sub->removeFromSuperview();
        }
    }
    if (top) {
        auto& topView = top->view();
        if (topView->superview() != host.get()) {
            topView->setFrame(host->bounds());
            // Index 0 puts the content beneath the bar, which loadView added earlier.
            host->insertSubview(topView, 0);
        }
    }
    syncBar();
}

void NavigationController::syncBar() {
    auto top = topViewController();
    std::string backTitle;
    if (stack_.size() >= 2) {
        auto& below = stack_[stack_.size() - 2];
        auto back = below->navigationItem().backBarButtonItem();
        // The back title is the title of the lower controller's back item if it has one, else that
        // controller's title. In a stack A, B with A titled Home, the back button reads Home.
        backTitle = back ? back->title() : below->navigationItem().title();
    }
    bar_->showItem(top ? &top->navigationItem() : nullptr, stack_.size() >= 2, backTitle);
}

std::vector<ViewController*> NavigationController::shownChildren() const {
    // Only the top controller counts as shown.
    if (stack_.empty())
        return {};
    return {stack_.back().get()};
}

void NavigationController::prepareToAppear() {
    syncViews();
}

void NavigationController::didFinishAppearing() {
    auto top = topViewController();
    // lastShown_ keeps a top already reported by a transition from getting a second didShow.
    if (top && lastShown_.lock() != top)
        notifyDidShow(lastAnimatedAppearance());
}

void NavigationController::notifyDidShow(bool animated) {
    auto top = topViewController();
    if (!top)
        return;
    lastShown_ = top;
    if (delegate != nullptr)
        delegate->didShowViewController(*this, *top, animated);
}

}  // namespace platform::ui
