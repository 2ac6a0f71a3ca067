/*
 * Builds one image view per data-source page, laid side by side at x = width × index, and shows a
 * page by sliding the carousel's bounds origin onto it. `reloadData` discards the old pages,
 * rebuilds them, returns to page 0, restarts autoplay and posts the completion to the main loop.
 * The repeating timer calls `turn`, which moves on through `scrollToPage`, wraps to page 0 under
 * `infiniteLoop` or else stops the timer. Taps reach `tapPage` through each page's recognizer.
 * Callbacks lock a weak copy of `alive_`, so they do nothing once the carousel is destroyed.
 */
#include "platform/ui/BannerCarousel.h"

#include "platform/foundation/MainLoop.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui {

std::shared_ptr<BannerCarousel> BannerCarousel::create(const Rect& frame) {
    return std::make_shared<BannerCarousel>(frame);
}

BannerCarousel::BannerCarousel(const Rect& frame) : View(frame) {
    // The pages lie side by side past the visible width, so clipping hides all but the page under
    // the bounds.
    setClipsToBounds(true);
}

BannerCarousel::~BannerCarousel() {
    // The timer's callback captures `this` directly, so the timer is invalidated here and autoplay
    // ends with the carousel.
    if (timer_) {
        timer_->invalidate();
    }
}

void BannerCarousel::setAutoPlay(bool on) {
    // Restarting applies the new setting at once: off cancels the timer, and on schedules one only
    // when there are at least two pages.
    autoPlay_ = on;
    restartTimer();
}

void BannerCarousel::reloadData(std::function<void()> completion) {
    for (auto& page : pages_) {
        page->removeFromSuperview();
    }
    pages_.clear();
    current_ = 0;
    const long count = dataSource_ != nullptr ? dataSource_->numberOfPagesInCarousel(*this) : 0;
    const Rect area = bounds();
    for (long i = 0; i < count; ++i) {
        auto page =
            ImageView::create(Rect(area.width() * static_cast<double>(i), 0, area.width(), area.height()));
        page->contentMode = dataSource_->contentModeOfPage(*this, i);
        // The placeholder shows until the image cache has the picture.
        page->setImageWithURL(dataSource_->urlOfPage(*this, i),
                              dataSource_->placeholderImageOfPage(*this, i));
        page->tag = i;
        // A tap on the picture is a tap on its page, as the driver and the shopper make it.
        page->userInteractionEnabled = true;
        auto tap = std::make_shared<TapGestureRecognizer>();
        // `i` is captured by value so each recognizer reports its own page.
        tap->addTarget([weak = std::weak_ptr<bool>(alive_), this, i](GestureRecognizer&) {
            if (weak.lock()) {
                tapPage(i);
            }
        });
        page->addGestureRecognizer(tap);
        addSubview(page);
        pages_.push_back(page);
    }
    // The origin goes back to 0 so page 0 shows, matching `current_ = 0`.
    setBounds(Rect(0, 0, area.width(), area.height()));
    // This runs after the pages are built because `restartTimer` counts them.
    restartTimer();
    if (completion) {
        // Posted rather than called, so the completion runs after `reloadData` returns.
        foundation::MainLoop::main().post(
            [weak = std::weak_ptr<bool>(alive_), completion = std::move(completion)] {
                if (weak.lock()) {
                    completion();
                }
            });
    }
}

void BannerCarousel::scrollToPage(long index) {
    // This check also covers a carousel with no pages.
    if (index < 0 || index >= numberOfPages()) {
        return;
    }
    current_ = index;
    const Rect area = bounds();
    // Example: with a width of 320, index 2 puts the origin at x = 640, the same x as that page's
    // frame.
    setBounds(Rect(area.width() * static_cast<double>(index), 0, area.width(), area.height()));
    if (delegate_ != nullptr) {
        delegate_->didScrollToPage(*this, index);
    }
}

bool BannerCarousel::tapCurrentPage() {
    if (pages_.empty()) {
        return false;
    }
    tapPage(current_);
    return true;
}

void BannerCarousel::tapPage(long index) {
    if (index < 0 || index >= numberOfPages() || delegate_ == nullptr) {
        return;
    }
    delegate_->didSelectPage(*this, index);
}

void BannerCarousel::restartTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    // One page has nothing to turn to.
    if (!autoPlay_ || autoPlayInterval <= 0 || pages_.size() < 2) {
        return;
    }
    timer_ = foundation::MainLoop::main().scheduleTimer(autoPlayInterval, true,
                                                        [this](foundation::Timer&) { turn(); });
}

void BannerCarousel::turn() {
    // Example with 3 pages: 0 → 1 → 2, then back to 0 under `infiniteLoop`; otherwise the timer
    // stops on page 2.
    if (current_ + 1 < numberOfPages()) {
        scrollToPage(current_ + 1);
    } else if (infiniteLoop) {
        scrollToPage(0);
    } else if (timer_) {
        timer_->invalidate();
    }
}

std::string BannerCarousel::describe() const {
    // The page number is 1-based: `current_` 0 of 3 pages gives "page 1/3", and no pages gives
    // "page 0/0".
    return className() + " page " + std::to_string(current_ + (pages_.empty() ? 0 : 1)) + "/" +
           std::to_string(pages_.size());
}

}  // namespace platform::ui
