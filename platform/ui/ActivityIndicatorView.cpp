/*
 * Creates spinners sized by style and keeps their visibility in step with animating_ while
 * hidesWhenStopped_ holds.
 */
#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(Style style) {
    return std::make_shared<ActivityIndicatorView>(style);
}

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : View(style == Style::WhiteLarge ? Rect(0, 0, 37, 37) : Rect(0, 0, 20, 20)), style_(style) {
    // Starts hidden, matching a stopped spinner with hidesWhenStopped_ on by default.
    setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, visibility is left as it is; turning the flag off while stopped shows the
    // spinner.
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    if (hidesWhenStopped_)
        setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
}

}  // namespace platform::ui
