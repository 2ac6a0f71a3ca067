/*
 * Keeps a tree of views, each owning its subviews through shared pointers with a plain back-link
 * to its superview, and keeps that link consistent across insertion, reordering and removal. A
 * size change resizes autoresizing subviews and marks layout, which then runs lazily when
 * layoutIfNeeded walks down the tree. Coordinates convert by summing frame offsets up to the root,
 * and hit testing tries the topmost subview first. Animations apply at once, are logged in one
 * list shared by all views, and complete on a later turn of the main loop.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <unordered_set>

#include "platform/foundation/MainLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

std::shared_ptr<View> View::create(const Rect& frame) {
    return std::make_shared<View>(frame);
}

View::View(const Rect& frame) {
    setFrame(frame);
}

// Subviews kept alive by other owners outlive this view, so their back-links, and the recognisers'
// links, are cleared here.
View::~View() {
    for (auto& subview : subviews_) {
        if (subview->superview_ == this)
            subview->superview_ = nullptr;
    }
    for (auto& gesture : gestures_)
        gesture->view_ = nullptr;
}

// Only a change of size, not of position, resizes the subviews; the old size is what their margins
// are measured against.
void View::setFrame(const Rect& frame) {
    const Size before = layer_.bounds.size;
    layer_.setFrame(frame);
    if (before != frame.size)
        resizeSubviews(before);
}

void View::setBounds(const Rect& bounds) {
    const Size before = layer_.bounds.size;
    layer_.bounds = bounds;
    if (before != bounds.size)
        resizeSubviews(before);
}

namespace {

// Shares `change` among the flexible parts in proportion to their present values.
void share(double change, bool flexA, double& a, bool flexB, double& b, bool flexC, double& c) {
    const int count = int(flexA) + int(flexB) + int(flexC);
    if (count == 0)
        return;
    const double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
    auto part = [&](bool flex, double value) {
        if (!flex)
            return 0.0;
        // All deltas are worked out before any value changes, so each uses the original total.
        // Example: a change of 100 with left 10 and width 90 flexible gives +10 and +90. When all
        // flexible values are zero, they share the change equally.
        return total > 0 ? change * value / total : change / count;
    };
    const double da = part(flexA, a), db = part(flexB, b), dc = part(flexC, c);
    a += da;
    b += db;
    c += dc;
}

}  // namespace

void View::resizeSubviews(Size before) {
    setNeedsLayout();
    // Layout is marked even when autoresizing is off, since this view's own size changed.
    if (!autoresizesSubviews)
        return;
    const Size after = layer_.bounds.size;
    for (auto& child : subviews_) {
        const unsigned m = child->autoresizingMask;
        if (m == FlexibleNone)
            continue;
        Rect f = child->frame();
        // Example: parent 320 to 420, child at x 10 with width 300 and both margins flexible. The
        // margins (10 and 10) each take 50, so x becomes 60 and the width stays 300.
        double left = f.x(), width = f.width(), right = before.width - f.maxX();
        share(after.width - before.width, (m & FlexibleLeftMargin) != 0, left, (m & FlexibleWidth) != 0,
              width, (m & FlexibleRightMargin) != 0, right);
        double top = f.y(), height = f.height(), bottom = before.height - f.maxY();
        share(after.height - before.height, (m & FlexibleTopMargin) != 0, top, (m & FlexibleHeight) != 0,
              height, (m & FlexibleBottomMargin) != 0, bottom);
        child->setFrame(Rect(left, top, width, height));
    }
}

std::shared_ptr<View> View::sharedView() {
    return std::static_pointer_cast<View>(weak_from_this().lock());
}

std::ptrdiff_t View::indexOf(const View* view) const {
    // From the top: the views looked for are mostly the ones added last, above a list's many rows.
    for (std::size_t i = subviews_.size(); i-- > 0;) {
        if (subviews_[i].get() == view)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Runs after the view is in subviews_, so didMoveToSuperview sees its new superview and its place
// among the siblings.
void View::adopt(const std::shared_ptr<View>& view) {
    view->superview_ = this;
    view->setNeedsLayout();
    setNeedsLayout();
    view->didMoveToSuperview();
}

void View::addSubview(std::shared_ptr<View> view) {
    insertSubview(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    // Rejects null, this view and any ancestor of it, since adding an ancestor would turn the tree
    // into a cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    if (view->superview_ == this) {
        // Re-inserting a subview only moves it.
        subviews_.erase(subviews_.begin() + indexOf(view.get()));
        // Here `index` counts positions after the view was taken out, clamped to the shortened
        // list. The superview is unchanged, so no hook runs.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        return;
    }
    // Detaching runs the old superview's hooks first; the local shared pointer keeps the view
    // alive through that.
    view->removeFromSuperview();
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    adopt(view);
}

void View::placeSubviewsAtBottom(const std::vector<std::shared_ptr<View>>& views) {
    std::unordered_set<const View*> placed;
    std::vector<std::shared_ptr<View>> ordered;
    std::vector<std::shared_ptr<View>> newcomers;
    ordered.reserve(subviews_.size() + views.size());
    for (const auto& view : views) {
        // Skips null, this view, its ancestors and repeats, so each view is placed once, at its
        // first mention.
        if (!view || view.get() == this || isDescendantOfView(view.get()) ||
            !placed.insert(view.get()).second)
            continue;
        ordered.push_back(view);
        if (view->superview_ != this)
            newcomers.push_back(view);
    }
    // std::equal compares the pointers, so nothing moves when the listed views already lead the
    // subviews in this order.
    if (newcomers.empty() && ordered.size() <= subviews_.size() &&
        std::equal(ordered.begin(), ordered.end(), subviews_.begin()))
        return;  // already in place
    for (const auto& view : newcomers)
        view->removeFromSuperview();
    // The remaining subviews follow in their old order. Example: [A, B, C] with views [C, D]
    // becomes [C, D, A, B], and D is adopted last, so its hook sees the final order.
    for (auto& view : subviews_) {
        if (placed.count(view.get()) == 0)
            ordered.push_back(std::move(view));
    }
    subviews_ = std::move(ordered);
    for (const auto& view : newcomers)
        adopt(view);
}

void View::insertSubviewBelowSubview(std::shared_ptr<View> view, const View* sibling) {
    const auto at = indexOf(sibling);
    // A sibling that is not a subview here makes this an addSubview.
    if (at < 0)
        return addSubview(std::move(view));
    // Taking `view` out first may shift the sibling down by one.
    const bool wasBelow = view && view->superview_ == this && indexOf(view.get()) < at;
    // Example: with subviews [V, A, S], putting V below S finds S at 2 with V below it, so the
    // index is 1. Once V is taken out of the list, leaving [A, S], inserting at 1 gives [A, V, S].
    insertSubview(std::move(view), static_cast<std::size_t>(wasBelow ? at - 1 : at));
}

void View::insertSubviewAboveSubview(std::shared_ptr<View> view, const View* sibling) {
    const auto at = indexOf(sibling);
    if (at < 0)
        return addSubview(std::move(view));
    const bool wasBelow = view && view->superview_ == this && indexOf(view.get()) < at;
    // When `view` lay below, taking it out moves the sibling to at - 1, so `at` lands just above
    // it.
    insertSubview(std::move(view), static_cast<std::size_t>(wasBelow ? at : at + 1));
}

void View::bringSubviewToFront(const View* view) {
    const auto at = indexOf(view);
    if (at < 0)
        return;
    // Copied before erasing so the view is not freed while it moves; only the order changes, and
    // nothing is marked for layout.
    auto held = subviews_[static_cast<std::size_t>(at)];
    subviews_.erase(subviews_.begin() + at);
    subviews_.push_back(std::move(held));
}

void View::sendSubviewToBack(const View* view) {
    const auto at = indexOf(view);
    if (at < 0)
        return;
    auto held = subviews_[static_cast<std::size_t>(at)];
    subviews_.erase(subviews_.begin() + at);
    subviews_.insert(subviews_.begin(), std::move(held));
}

void View::exchangeSubviewAtIndex(std::size_t index1, std::size_t index2) {
    if (index1 >= subviews_.size() || index2 >= subviews_.size())
        return;
    std::swap(subviews_[index1], subviews_[index2]);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (parent == nullptr)
        return;
    // The superview may hold the last reference to this view: keep it alive until the hooks ran.
    const auto at = parent->indexOf(this);
    std::shared_ptr<View> keep;
    if (at >= 0) {
        keep = parent->subviews_[static_cast<std::size_t>(at)];
        parent->subviews_.erase(parent->subviews_.begin() + at);
    }
    // A field that is editing stops when it leaves the screen.
    Responder* first = Responder::currentFirstResponder();
    if (auto* editing = dynamic_cast<View*>(first); editing != nullptr && editing->isDescendantOfView(this)) {
        editing->forceResignFirstResponder();
    }
    // The link is cleared before the hook, so didMoveToSuperview sees no superview; `keep`
    // releases the view only on return.
    superview_ = nullptr;
    parent->setNeedsLayout();
    didMoveToSuperview();
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v != nullptr; v = v->superview_) {
        if (v == view)
            return true;
    }
    return false;
}

View* View::viewWithTag(long wanted) {
    // Tags default to 0, so a search for 0 matches any view whose tag was never set, this one
    // first.
    if (tag == wanted)
        return this;
    for (auto& subview : subviews_) {
        if (View* found = subview->viewWithTag(wanted))
            return found;
    }
    return nullptr;
}

Responder* View::nextResponder() const {
    if (owningResponder_ != nullptr)
        return owningResponder_;
    return superview_;
}

bool View::endEditing(bool force) {
    Responder* first = Responder::currentFirstResponder();
    auto* editing = dynamic_cast<View*>(first);
    if (editing == nullptr || !editing->isDescendantOfView(this))
        return true;
    // Without `force`, a refusal returns false and leaves the field editing.
    if (editing->resignFirstResponder())
        return true;
    if (!force)
        return false;
    // A forced end: the field's refusal is overruled.
    editing->forceResignFirstResponder();
    return true;
}

Point View::originInRoot() const {
    // A point in a view's own (bounds) coordinates moves to its superview's by taking off the bounds
    // origin (a scroll offset) and adding the frame origin.
    Point p;
    // Stops below the root, so the root's own frame and bounds offsets are never added.
    for (const View* v = this; v->superview_ != nullptr; v = v->superview_) {
        const Rect f = v->frame();
        p.x += f.x() - v->bounds().x();
        p.y += f.y() - v->bounds().y();
    }
    return p;
}

Point View::convertPointToView(Point point, const View* view) const {
    const Point mine = originInRoot();
    const Point theirs = view == nullptr ? Point{} : view->originInRoot();
    // Example: this view at (10, 20) in the root and `view` at (0, 50) turn point (5, 5) into (15,
    // -25).
    return Point{point.x + mine.x - theirs.x, point.y + mine.y - theirs.y};
}

Point View::convertPointFromView(Point point, const View* view) const {
    // With null, this undoes convertPointToView with null by taking off this view's offset.
    if (view == nullptr) {
        const Point mine = originInRoot();
        return Point{point.x - mine.x, point.y - mine.y};
    }
    return view->convertPointToView(point, this);
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    return Rect(convertPointToView(rect.origin, view), rect.size);
}

bool View::pointInside(Point point) const {
    return bounds().contains(point);
}

View* View::hitTest(Point point) {
    // Views at alpha 0.01 or lower count as invisible, the same threshold isVisible uses.
    if (isHidden() || !userInteractionEnabled || alpha() <= 0.01)
        return nullptr;
    // A point outside this view's bounds is not passed on, so subviews reaching past them cannot
    // be hit there.
    if (!pointInside(point))
        return nullptr;
    // Tries the last subview first, since it lies on top. The point moves into the child's bounds
    // by taking off its frame origin and adding its bounds origin.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* child = it->get();
        const Rect f = child->frame();
        const Point inChild{point.x - f.x() + child->bounds().x(), point.y - f.y() + child->bounds().y()};
        if (View* hit = child->hitTest(inChild))
            return hit;
    }
    return this;
}

void View::setNeedsLayout() {
    needsLayout_ = true;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a setNeedsLayout made during it stays set for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // layoutSubviews may add or remove subviews; walk a copy.
    auto children = subviews_;
    for (auto& child : children)
        child->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const {
    return bounds().size;
}

void View::sizeToFit() {
    const Rect f = frame();
    // The origin is kept, so the view grows or shrinks toward the right and bottom.
    const Size fitted = sizeThatFits(f.size);
    setFrame(Rect(f.origin, fitted));
}

std::string View::describe() const {
    return className();
}

bool View::isVisible() const {
    for (const View* v = this; v != nullptr; v = v->superview_) {
        if (v->isHidden() || v->alpha() <= 0.01)
            return false;
    }
    return true;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer)
        return;
    // A recogniser attached elsewhere is taken off that view first; the parameter keeps it alive
    // meanwhile.
    if (recognizer->view_ != nullptr && recognizer->view_ != this) {
        recognizer->view_->removeGestureRecognizer(recognizer.get());
    }
    if (recognizer->view_ == this)
        return;
    recognizer->view_ = this;
    gestures_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    std::erase_if(gestures_, [this, recognizer](const std::shared_ptr<GestureRecognizer>& g) {
        if (g.get() != recognizer)
            return false;
        // Clears the link only when it points here.
        if (g->view_ == this)
            g->view_ = nullptr;
        return true;
    });
}

namespace {

std::vector<View::AnimationRecord>& animationRecords() {
    // One list for every view and every animation call; it grows until cleared.
    static std::vector<View::AnimationRecord> records;
    return records;
}

}  // namespace

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void View::animateWithDuration(double duration, double delay, unsigned options,
                               const std::function<void()>& animations,
                               std::function<void(bool)> completion) {
    // Recorded before the block runs, so animations started inside the block come after this
    // record.
    animationRecords().push_back(AnimationRecord{duration, delay, options, 0, 0});
    if (animations)
        animations();
    if (completion) {
        // Posted rather than called, so the completion never runs inside this call; `finished` is
        // always true.
        foundation::MainLoop::main().post([completion = std::move(completion)] { completion(true); });
    }
}

void View::animateWithDurationDelayUsingSpringWithDamping(double duration, double delay, double damping,
                                                          double velocity, unsigned options,
                                                          const std::function<void()>& animations,
                                                          std::function<void(bool)> completion) {
    animateWithDuration(duration, delay, options, animations, std::move(completion));
    // Writes the spring values into the last record in the list; plain calls leave them at 0.
    animationRecords().back().springDamping = damping;
    animationRecords().back().initialSpringVelocity = velocity;
}

const std::vector<View::AnimationRecord>& View::recordedAnimations() {
    return animationRecords();
}

void View::clearRecordedAnimations() {
    animationRecords().clear();
}

}  // namespace platform::ui
