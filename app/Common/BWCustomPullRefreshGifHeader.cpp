/*
 * Extends the animated-image refresh header. prepare hides the last-updated time and adds a hidden
 * ring progress view; placeSubviews lifts the header above its origin. The state and pull
 * callbacks move the ring's progress after the base class has run. progressView_ is made only in
 * prepare, so each callback checks it first.
 */
#include "app/Common/BWCustomPullRefreshGifHeader.h"

#include "app/Common/VORingProgressView.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::RefreshState;

std::shared_ptr<BWCustomPullRefreshGifHeader> BWCustomPullRefreshGifHeader::headerWithRefreshingTarget(
    const void* target, std::string actionName, Action action) {
    return std::make_shared<BWCustomPullRefreshGifHeader>(target, std::move(actionName), std::move(action));
}

BWCustomPullRefreshGifHeader::BWCustomPullRefreshGifHeader(const void* target, std::string actionName,
                                                           Action action)
    : RefreshGifHeader(target, std::move(actionName), std::move(action)) {}

void BWCustomPullRefreshGifHeader::prepare() {
    RefreshGifHeader::prepare();
    lastUpdatedTimeLabel()->setHidden(true);
    const double width = platform::ui::Screen::mainScreen().bounds().width();
    // The ring spans the screen width, starts 20 points down and is 5 points shorter than the
    // header.
    progressView_ = VORingProgressView::create(platform::ui::Rect(0, 20, width, frame().height() - 5));
    progressView_->setAnimationDuration(0.7);
    progressView_->setHidden(true);
    addSubview(progressView_);
}

void BWCustomPullRefreshGifHeader::placeSubviews() {
    RefreshGifHeader::placeSubviews();
    platform::ui::Rect f = frame();
    // Using minus the height as y puts the header's bottom edge at its parent's top: a 60-point
    // header sits at y -60.
    f.origin.y = -f.height();
    setFrame(f);
}

void BWCustomPullRefreshGifHeader::setState(RefreshState state) {
    // The platform header re-asserts its present state to refresh its texts and pictures; that must not
    // reset a ring that follows a pull in progress.
    const bool changed = state != this->state();
    RefreshGifHeader::setState(state);
    // Only real transitions move the ring: Idle empties it, Refreshing fills it, and other states
    // leave the pull's value in place.
    if (!changed || !progressView_) {
        return;
    }
    if (state == RefreshState::Idle) {
        progressView_->setProgress(0);
    } else if (state == RefreshState::Refreshing) {
        progressView_->setProgress(1);
    }
}

void BWCustomPullRefreshGifHeader::setPullingPercent(double percent) {
    RefreshGifHeader::setPullingPercent(percent);
    if (progressView_) {
        // The pull ratio is passed to the ring unchanged, so 0.5 from the pull gives progress 0.5.
        progressView_->setProgress(percent);
    }
}

}  // namespace vomo
