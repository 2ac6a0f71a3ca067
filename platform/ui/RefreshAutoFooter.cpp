/*
 * Runs the load-more footer that follows the content's end. `install` swaps out an earlier footer,
 * first taking its height back out of the bottom inset. Adding the footer to the scroll view
 * triggers `prepare` once and then `placeSubviews`. Each offset change moves the footer to the
 * content's end and computes how much of it is in view. That fraction drives its alpha and, when
 * `mayTrigger` allows, `beginRefreshing`. `applyInset` and `insetApplied_` keep the bottom inset
 * in step with whether the footer is shown, and `setHidden` also clears the no-more-data state and
 * stops a running refresh.
 */
#include "platform/ui/RefreshAutoFooter.h"

#include <algorithm>

namespace platform::ui {

std::shared_ptr<RefreshAutoFooter> RefreshAutoFooter::footerWithRefreshingTarget(const void* target,
                                                                                 std::string actionName,
                                                                                 Action action) {
    return std::make_shared<RefreshAutoFooter>(target, std::move(actionName), std::move(action));
}

std::shared_ptr<RefreshAutoFooter> RefreshAutoFooter::install(ScrollView& scrollView,
                                                              std::shared_ptr<RefreshAutoFooter> footer) {
    // The old footer gives back its inset while it still has its scroll view, since `applyInset`
    // needs it. Reinstalling the same footer skips this.
    if (auto old = footerOf(scrollView); old && old != footer) {
        old->applyInset(false);
        old->removeFromSuperview();
    }
    // Adding it runs `didMoveToSuperview`, which attaches the footer, prepares it the first time
    // and places it.
    scrollView.addSubview(footer);
    return footer;
}

std::shared_ptr<RefreshAutoFooter> RefreshAutoFooter::footerOf(ScrollView& scrollView) {
    // A list keeps its rows at the bottom of its subviews: from the top, the search does not grow with
    // them.
    const auto& views = scrollView.subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (auto footer = std::dynamic_pointer_cast<RefreshAutoFooter>(*it)) {
            return footer;
        }
    }
    return nullptr;
}

RefreshAutoFooter::RefreshAutoFooter(const void* target, std::string actionName, Action action)
    : RefreshComponent(target, std::move(actionName), std::move(action), kHeight),
      stateLabel_(Label::create()) {}

void RefreshAutoFooter::prepare() {
    stateLabel_->font = Font::boldSystemFontOfSize(14);
    stateLabel_->textAlignment = TextAlignment::Center;
    addSubview(stateLabel_);
    // Reapplying the current state gives the new label its text.
    setState(state());
    // A visible footer adds its height to the bottom inset; the `insetApplied_` flag makes
    // repeated calls harmless.
    applyInset(!isHidden());
}

void RefreshAutoFooter::placeSubviews() {
    if (ScrollView* scroll = scrollView()) {
        Rect f = frame();
        // The footer's top sits at the content's end: content 1000 tall puts the footer at y 1000.
        f.origin.y = scroll->contentSize().height;
        setFrame(f);
    }
    stateLabel_->setFrame(bounds());
}

void RefreshAutoFooter::setState(RefreshState state) {
    RefreshComponent::setState(state);
    switch (state) {
        case RefreshState::Idle:
        case RefreshState::Pulling:
            stateLabel_->setText("点击或上拉加载更多");
            break;
        case RefreshState::Refreshing:
            stateLabel_->setText("正在加载更多的数据...");
            break;
        case RefreshState::NoMoreData:
            stateLabel_->setText("已经全部加载完毕");
            break;
    }
}

void RefreshAutoFooter::setHidden(bool hidden) {
    const bool wasHidden = isHidden();
    RefreshComponent::setHidden(hidden);
    // Only a hidden-to-shown change leaves NoMoreData, so new data can trigger loading again.
    if (wasHidden && !hidden && state() == RefreshState::NoMoreData) {
        setState(RefreshState::Idle);
    }
    // A footer hidden mid-refresh ends that refresh instead of leaving it pending.
    if (hidden && state() == RefreshState::Refreshing) {
        endRefreshing();
    }
    applyInset(!hidden);
}

void RefreshAutoFooter::endRefreshingWithNoMoreData() {
    setState(RefreshState::NoMoreData);
}

void RefreshAutoFooter::resetNoMoreData() {
    if (state() == RefreshState::NoMoreData) {
        setState(RefreshState::Idle);
    }
}

bool RefreshAutoFooter::mayTrigger() const {
    return automaticallyRefresh && !isHidden() && state() == RefreshState::Idle;
}

void RefreshAutoFooter::scrollViewContentSizeDidChange(ScrollView&) {
    placeSubviews();
}

void RefreshAutoFooter::scrollViewContentOffsetDidChange(ScrollView& scrollView) {
    placeSubviews();
    const bool dragging = scrollView.isDragging();
    // This is true only on the first offset change after a drag stops.
    const bool dragEnded = wasDragging_ && !dragging;
    if (dragging) {
        // The flag latches once, during the drag, the offset passes `-contentInset.top`, meaning
        // the content was moved up from its resting top.
        pushedUp_ = pushedUp_ || scrollView.contentOffset().y > -scrollView.contentInset.top;
    }
    // The latched value serves this call; outside a drag it is cleared, so the next drag starts
    // fresh.
    const bool pushedUp = pushedUp_;
    if (!dragging) {
        pushedUp_ = false;
    }
    wasDragging_ = dragging;
    const double viewHeight = scrollView.bounds().height();
    const double offsetY = scrollView.contentOffset().y;
    const double bottomOfContent = scrollView.contentSize().height;
    // Example: view 600, offset 440, content 1000, footer 44 gives (440+600−1000)/44 ≈ 0.91,
    // clamped to 0–1.
    const double inView = std::clamp((offsetY + viewHeight - bottomOfContent) / frame().height(), 0.0, 1.0);
    if (automaticallyChangeAlpha) {
        setAlpha(inView);
    }
    // Empty content never triggers loading.
    if (!mayTrigger() || bottomOfContent <= 0) {
        return;
    }
    // Example: inset top 64 with content 500 in a 600 view gives 564 ≤ 600, so the content does
    // not fill the view and only an ended upward drag triggers.
    const bool contentFillsView = scrollView.contentInset.top + bottomOfContent > viewHeight;
    if (contentFillsView) {
        // A hair of tolerance: offsets computed from the fraction come back with rounding in them.
        if (inView + 1e-9 >= triggerAutomaticallyRefreshPercent) {
            beginRefreshing();
        }
    } else if (dragEnded && pushedUp) {
        beginRefreshing();
    }
}

void RefreshAutoFooter::scrollFooterIntoView(double fraction) {
    ScrollView* scroll = scrollView();
    if (scroll == nullptr) {
        if (mayTrigger() && fraction >= triggerAutomaticallyRefreshPercent) {
            beginRefreshing();
        }
        return;
    }
    // The same filling test decides the case here.
    if (scroll->contentInset.top + scroll->contentSize().height <= scroll->bounds().height()) {
        // Short content: the footer is in view already; the shopper's push up is what counts.
        if (mayTrigger() && fraction >= triggerAutomaticallyRefreshPercent) {
            beginRefreshing();
        }
        return;
    }
    Point offset = scroll->contentOffset();
    // Example: 1000 + 44×1 − 600 = 444, which gives inView (444+600−1000)/44 = 1 in
    // `scrollViewContentOffsetDidChange`.
    offset.y = scroll->contentSize().height + frame().height() * fraction - scroll->bounds().height();
    scroll->setContentOffset(offset);
}

void RefreshAutoFooter::applyInset(bool shown) {
    ScrollView* scroll = scrollView();
    if (scroll == nullptr || shown == insetApplied_) {
        return;
    }
    // `insetApplied_` keeps the height from being added or removed twice.
    scroll->contentInset.bottom += shown ? frame().height() : -frame().height();
    insetApplied_ = shown;
}

}  // namespace platform::ui
