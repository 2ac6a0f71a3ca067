/*
 * Keeps a page count and a current page inside it, and turns a tap into the touch-down,
 * value-changed and touch-up sequence.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace platform::ui {

std::shared_ptr<PageControl> PageControl::create(const Rect& frame) {
    return std::make_shared<PageControl>(frame);
}

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(long pages) {
    numberOfPages_ = std::max(0L, pages);
    // Re-clamps the current page to the new count; at page 4, setting 3 pages moves it to page 2.
    setCurrentPage(currentPage_);
}

void PageControl::setCurrentPage(long page) {
    // With zero pages the upper bound is max(0, -1) = 0, so the page becomes 0.
    currentPage_ = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
}

bool PageControl::tap() {
    if (!isEnabled() || !userInteractionEnabled || !isVisible())
        return false;
    if (hidesForSinglePage && numberOfPages_ <= 1)
        return false;
    auto keep = sharedView();
    sendActionsForControlEvents(TouchDown);
    // On the last page a tap still sends touch down and touch up, but no value change.
    if (currentPage_ + 1 < numberOfPages_) {
        ++currentPage_;
        sendActionsForControlEvents(ValueChanged);
    }
    sendActionsForControlEvents(TouchUpInside);
    return true;
}

std::string PageControl::describe() const {
    // Shows the page counted from 1, and 0/0 when there are no pages; page 2 of 5 reads
    // "PageControl 3/5".
    return className() + " " + std::to_string(numberOfPages_ == 0 ? 0 : currentPage_ + 1) + "/" +
           std::to_string(numberOfPages_);
}

}  // namespace platform::ui
