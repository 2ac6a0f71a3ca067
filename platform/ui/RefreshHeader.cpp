/*
 * Runs the pull-to-refresh header that sits above the content. `install` puts it at index 0 of the
 * scroll view's subviews, and `headerOf` finds it. Each offset change turns the distance pulled
 * past the top inset into a pulling percent and moves between idle and pulling. Letting go while
 * pulling begins refreshing. `willBeginRefreshing` grows the top inset so the header stays in
 * view, clears a footer's no-more-data state and scrolls to show the header. `didEndRefreshing`
 * takes only that height back out. `pullDown` drives the same path with a drag.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/RefreshAutoFooter.h"

namespace platform::ui {

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingTarget(const void* target,
                                                                         std::string actionName,
                                                                         Action action) {
    return std::make_shared<RefreshHeader>(target, std::move(actionName), std::move(action));
}

std::shared_ptr<RefreshHeader> RefreshHeader::install(ScrollView& scrollView,
                                                      std::shared_ptr<RefreshHeader> header) {
    if (auto old = headerOf(scrollView); old && old != header) {
        // Removing the old header detaches it from the scroll view through `didMoveToSuperview`.
        old->removeFromSuperview();
    }
    scrollView.insertSubview(header, 0);
    return header;
}

std::shared_ptr<RefreshHeader> RefreshHeader::headerOf(ScrollView& scrollView) {
    // A list keeps its rows at the bottom of its subviews: from the top, the search does not grow with
    // them.
    const auto& views = scrollView.subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (auto header = std::dynamic_pointer_cast<RefreshHeader>(*it)) {
            return header;
        }
    }
    return nullptr;
}

RefreshHeader::RefreshHeader(const void* target, std::string actionName, Action action)
    : RefreshComponent(target, std::move(actionName), std::move(action), kHeight),
      lastUpdatedTimeLabel_(Label::create()),
      stateLabel_(Label::create()) {}

void RefreshHeader::prepare() {
    stateLabel_->font = Font::boldSystemFontOfSize(14);
    lastUpdatedTimeLabel_->font = Font::boldSystemFontOfSize(14);
    stateLabel_->textAlignment = TextAlignment::Center;
    lastUpdatedTimeLabel_->textAlignment = TextAlignment::Center;
    addSubview(stateLabel_);
    addSubview(lastUpdatedTimeLabel_);
    setState(state());
}

void RefreshHeader::placeSubviews() {
    Rect f = frame();
    // The header sits just above the content: with height 54 its y is −54.
    f.origin.y = -f.height();
    setFrame(f);
    const bool timeShown = !lastUpdatedTimeLabel_->isHidden();
    const double half = f.height() / 2;
    // Without the time label, the state label takes the full height; with it, each label gets half
    // (27 of 54).
    stateLabel_->setFrame(Rect(0, 0, f.width(), timeShown ? half : f.height()));
    lastUpdatedTimeLabel_->setFrame(Rect(0, half, f.width(), half));
}

void RefreshHeader::setState(RefreshState state) {
    RefreshComponent::setState(state);
    switch (state) {
        case RefreshState::Idle:
            stateLabel_->setText("下拉可以刷新");
            break;
        case RefreshState::Pulling:
            stateLabel_->setText("松开立即刷新");
            break;
        case RefreshState::Refreshing:
            stateLabel_->setText("正在刷新数据中...");
            break;
        case RefreshState::NoMoreData:
            break;
    }
}

void RefreshHeader::scrollViewContentOffsetDidChange(ScrollView& scrollView) {
    if (state() == RefreshState::Refreshing || isHidden()) {
        return;
    }
    const double insetTop = scrollView.contentInset.top;
    const double offsetY = scrollView.contentOffset().y;
    const double shownFrom = -insetTop;  // the offset at which the header starts to show
    // While the content is below its resting top, the percent is reset, and only when it is not
    // already 0.
    if (offsetY > shownFrom) {
        if (pullingPercent() != 0) {
            setPullingPercent(0);
        }
        return;
    }
    // Example: inset top 64 and height 54 give shownFrom −64 and pullingFrom −118. An offset of
    // −91 gives percent (−64+91)/54 = 0.5, and an offset of −120 is past −118, so the header
    // starts pulling.
    const double pullingFrom = shownFrom - frame().height();
    const double percent = (shownFrom - offsetY) / frame().height();
    if (scrollView.isDragging()) {
        setPullingPercent(percent);
        if (state() == RefreshState::Idle && offsetY < pullingFrom) {
            setState(RefreshState::Pulling);
        } else if (state() == RefreshState::Pulling && offsetY >= pullingFrom) {
            setState(RefreshState::Idle);
        }
    } else if (state() == RefreshState::Pulling) {
        beginRefreshing();
    } else {
        setPullingPercent(percent);
    }
}

void RefreshHeader::willBeginRefreshing() {
    if (ScrollView* scroll = scrollView()) {
        // Example: a top inset of 64 becomes 118, and the offset moves to −118 so the whole header
        // shows.
        scroll->contentInset.top += frame().height();
        if (auto footer = RefreshAutoFooter::footerOf(*scroll)) {
            footer->resetNoMoreData();
        }
        Point offset = scroll->contentOffset();
        offset.y = -scroll->contentInset.top;
        scroll->setContentOffset(offset);
    }
}

void RefreshHeader::didEndRefreshing() {
    if (ScrollView* scroll = scrollView()) {
        // Only the header's own room goes: the bars' insets may have changed meanwhile.
        scroll->contentInset.top -= frame().height();
        const double top = scroll->contentInset.top;
        Point offset = scroll->contentOffset();
        // The offset moves only if it is above the new top, so a list scrolled down stays where it
        // is.
        if (offset.y < -top) {
            offset.y = -top;
            scroll->setContentOffset(offset);
        }
    }
}

void RefreshHeader::pullDown() {
    if (isRefreshing() || isHidden()) {
        return;
    }
    ScrollView* scroll = scrollView();
    // With no scroll view, or when `drag` returns false, refreshing begins directly.
    if (scroll == nullptr || !scroll->drag(Point{0, frame().height() * 1.5})) {
        beginRefreshing();
    }
}

}  // namespace platform::ui
