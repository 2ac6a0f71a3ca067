/*
 * Keeps the content offset as the origin of the view's bounds, so every move goes through
 * setContentOffset. On a real change, setContentOffset runs contentOffsetDidChange, then the
 * delegate's scrollViewDidScroll, then the offset observers, in that order. setContentSize and
 * setSystemContentInsets pull the offset back toward the content only while no drag or
 * deceleration is running, which is what dragging_ and decelerating_ record. drag plays a whole
 * gesture within one call: it begins the pan recogniser, steps the offset, asks restingOffset for
 * a target the delegate may change, then jumps there as the deceleration. alive_ lets work posted
 * to the main loop tell that the view is gone.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/MainLoop.h"

namespace platform::ui {

std::shared_ptr<ScrollView> ScrollView::create(const Rect& frame) {
    return std::make_shared<ScrollView>(frame);
}

ScrollView::ScrollView(const Rect& frame)
    : View(frame), pan_(std::make_shared<PanGestureRecognizer>()), alive_(std::make_shared<bool>(true)) {
    addGestureRecognizer(pan_);
    setClipsToBounds(true);
}

// Marks the view as gone for any end-of-animation callback that setContentOffset already posted to
// the main loop.
ScrollView::~ScrollView() {
    *alive_ = false;
}

Point ScrollView::minimumContentOffset() const {
    return Point{-contentInset.left, -contentInset.top};
}

// The content's far edge plus its far inset, less the view's size, never below the minimum.
// Example: height 1000, bottom inset 50, view 600, top inset 20 gives max.y 450; with a height of
// 300 the result is -250, so the minimum of -20 wins and short content rests at its top.
Point ScrollView::maximumContentOffset() const {
    const Point min = minimumContentOffset();
    const Size b = bounds().size;
    return Point{std::max(min.x, contentSize_.width + contentInset.right - b.width),
                 std::max(min.y, contentSize_.height + contentInset.bottom - b.height)};
}

// Observers run in the order they were added; with none, nothing is copied.
void ScrollView::notify(const Observers& observers, ScrollView& view) {
    if (observers.empty())
        return;
    const auto copy = observers;  // an observer may add or remove observers
    for (const auto& [owner, observer] : copy)
        observer(view);
}

void ScrollView::setContentSize(Size size) {
    // Computed before the assignment, so observers hear only a real change, while the pull-back
    // below runs on every call.
    const bool changed = size != contentSize_;
    contentSize_ = size;
    if (!dragging_ && !decelerating_) {
        // Content that got shorter does not leave the shopper looking past its end.
        const Point max = maximumContentOffset();
        const Point offset = contentOffset();
        // Only the upper end is clamped. An offset of 800 with a new maximum of 450 becomes 450;
        // an offset above the top is left alone.
        const Point pulled{std::min(offset.x, max.x), std::min(offset.y, max.y)};
        if (pulled != offset)
            setContentOffset(pulled);
    }
    if (changed)
        notify(sizeObservers_, *this);
}

void ScrollView::setSystemContentInsets(const EdgeInsets& insets) {
    const EdgeInsets before = systemInsets_;
    if (insets == before)
        return;
    // Moves both inset sets by the change in the system part, keeping the screen's own part.
    // Example: a top inset of 74, made of the screen's 10 and a system 64, becomes 10 when the
    // system top drops to 0.
    auto shift = [&before, &insets](EdgeInsets& target) {
        target.top += insets.top - before.top;
        target.left += insets.left - before.left;
        target.bottom += insets.bottom - before.bottom;
        target.right += insets.right - before.right;
    };
    shift(contentInset);
    shift(scrollIndicatorInsets);
    systemInsets_ = insets;
    if (dragging_ || decelerating_)
        return;
    Point offset = contentOffset();
    // An offset at or above 0 counts as showing the top and is set to the new top inset, e.g. -64
    // becomes -88. An offset scrolled into the content is kept.
    if (insets.top != before.top && offset.y <= 0)
        offset.y = -contentInset.top;
    if (insets.left != before.left && offset.x <= 0)
        offset.x = -contentInset.left;
    const Point max = maximumContentOffset();
    offset = Point{std::min(offset.x, max.x), std::min(offset.y, max.y)};
    if (offset != contentOffset())
        setContentOffset(offset);
}

// Nothing here clamps the offset; callers that need limits clamp before calling.
void ScrollView::setContentOffset(Point offset, bool animated) {
    const Point before = contentOffset();
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    if (before != offset)
        contentOffsetDidChange();
    if (before != offset && delegate_ != nullptr)
        delegate_->scrollViewDidScroll(*this);
    if (before != offset)
        notify(offsetObservers_, *this);
    // The move itself is immediate; only the end-of-animation report waits for a later turn of the
    // main loop.
    if (animated) {
        // The lambda holds the flag weakly, so it neither keeps the flag alive nor reads it once
        // the flag has been destroyed.
        std::weak_ptr<bool> alive = alive_;
        foundation::MainLoop::main().post([this, alive] {
            if (alive.expired() || !*alive.lock())
                return;
            if (delegate_ != nullptr)
                delegate_->scrollViewDidEndScrollingAnimation(*this);
        });
    }
}

void ScrollView::addContentOffsetObserver(const void* owner, std::function<void(ScrollView&)> observer) {
    offsetObservers_.emplace_back(owner, std::move(observer));
}

void ScrollView::addContentSizeObserver(const void* owner, std::function<void(ScrollView&)> observer) {
    sizeObservers_.emplace_back(owner, std::move(observer));
}

// Removes the owner's entries from both the offset list and the size list.
void ScrollView::removeContentOffsetObservers(const void* owner) {
    std::erase_if(offsetObservers_, [owner](const auto& entry) { return entry.first == owner; });
    std::erase_if(sizeObservers_, [owner](const auto& entry) { return entry.first == owner; });
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect visible = bounds();
    Point offset = visible.origin;
    // The far edge is checked before the near one, so a rect taller than the view ends up with its
    // top showing. Example: visible 0–600 and rect 900–1000 give offset.y 400, which the second
    // test keeps.
    if (rect.maxY() > visible.maxY())
        offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y)
        offset.y = rect.minY();
    if (rect.maxX() > visible.maxX())
        offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x)
        offset.x = rect.minX();
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    offset.x = std::clamp(offset.x, min.x, max.x);
    offset.y = std::clamp(offset.y, min.y, max.y);
    if (offset != visible.origin)
        setContentOffset(offset, animated);
}

// Clamps first, then with paging snaps to a page in the direction of the velocity. Example: page
// 600 and y 700 give 1200 moving forward, 600 moving back or at rest, each then clamped. A page
// size of zero leaves the value unsnapped.
Point ScrollView::restingOffset(Point offset, Point velocity) const {
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    Point rest{std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    if (pagingEnabled) {
        const Size page = bounds().size;
        auto snap = [](double value, double size, double v) {
            if (size <= 0)
                return value;
            const double pages = value / size;
            const double whole = v > 0 ? std::ceil(pages) : v < 0 ? std::floor(pages) : std::round(pages);
            return whole * size;
        };
        rest.x = std::clamp(snap(rest.x, page.width, velocity.x), min.x, max.x);
        rest.y = std::clamp(snap(rest.y, page.height, velocity.y), min.y, max.y);
    }
    return rest;
}

bool ScrollView::drag(Point translation, Point velocity, int steps) {
    if (!scrollEnabled || !userInteractionEnabled || !isVisible())
        return false;
    auto keep = sharedView();
    const Rect b = bounds();
    const Point touch{b.midX(), b.midY()};
    // One step's share of the translation travels with beginPan. Example: y 300 in 3 steps gives a
    // first move of 100.
    const Point firstMove{translation.x / std::max(steps, 1), translation.y / std::max(steps, 1)};
    if (!pan_->beginPan(touch, firstMove))
        return false;

    dragging_ = true;
    if (delegate_ != nullptr)
        delegate_->scrollViewWillBeginDragging(*this);
    const Point start = contentOffset();
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    // A step count of zero or below behaves as 1.
    const int count = std::max(steps, 1);
    for (int i = 1; i <= count; ++i) {
        // The fraction is cumulative from the start, not a delta. A finger moving up (y -300, 3
        // steps) from offset 0 gives offsets 100, 200 and 300.
        const Point moved{translation.x * i / count, translation.y * i / count};
        Point offset{start.x - moved.x, start.y - moved.y};
        // Without bouncing, each step stays within the limits; with bouncing, the offset may
        // overshoot and the resting offset brings it back.
        if (!bounces) {
            offset.x = std::clamp(offset.x, min.x, max.x);
            offset.y = std::clamp(offset.y, min.y, max.y);
        }
        if (i > 1) {
            pan_->movePan(moved);  // the first move came with the pan's beginning
        }
        setContentOffset(offset);
    }

    // The finger's velocity moves the content the other way; the delegate sees the content's.
    const Point contentVelocity{-velocity.x, -velocity.y};
    Point target = restingOffset(contentOffset(), contentVelocity);
    if (delegate_ != nullptr) {
        delegate_->scrollViewWillEndDragging(*this, contentVelocity, target);
    }
    pan_->endPan(velocity);
    dragging_ = false;
    // The drag decelerates only when the target, possibly changed by the delegate, differs from
    // where the finger left the content.
    const bool decelerate = target != contentOffset();
    if (delegate_ != nullptr)
        delegate_->scrollViewDidEndDragging(*this, decelerate);
    if (decelerate) {
        decelerating_ = true;
        if (delegate_ != nullptr)
            delegate_->scrollViewWillBeginDecelerating(*this);
        // The deceleration is a single jump made while decelerating_ is set, so observers see it
        // as a deceleration.
        setContentOffset(target);
        decelerating_ = false;
        if (delegate_ != nullptr)
            delegate_->scrollViewDidEndDecelerating(*this);
    }
    return true;
}

}  // namespace platform::ui
