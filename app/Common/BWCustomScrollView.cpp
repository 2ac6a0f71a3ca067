/*
 * Makes the scroll view the delegate of its own pan. It refuses that pan when panBack sees the
 * start of an edge swipe back, and lets the pan run alongside other gestures in that case. The
 * destructor clears the delegate only if it still points here.
 */
#include "app/Common/BWCustomScrollView.h"

#include "platform/ui/PanGestureRecognizer.h"

namespace vomo {

using platform::ui::GestureRecognizer;

std::shared_ptr<BWCustomScrollView> BWCustomScrollView::create(const platform::ui::Rect& frame) {
    return std::make_shared<BWCustomScrollView>(frame);
}

BWCustomScrollView::BWCustomScrollView(const platform::ui::Rect& frame) : ScrollView(frame) {
    panGestureRecognizer().delegate = this;
}

BWCustomScrollView::~BWCustomScrollView() {
    if (panGestureRecognizer().delegate == this)
        panGestureRecognizer().delegate = nullptr;
}

bool BWCustomScrollView::panBack(GestureRecognizer& recognizer) {
    if (&recognizer != &panGestureRecognizer())
        return false;
    const auto state = recognizer.state();
    // Only the start of a gesture counts; in later states this returns false, so a running scroll
    // is never cut short.
    if (state != GestureRecognizer::State::Possible && state != GestureRecognizer::State::Began)
        return false;
    const double translation = panGestureRecognizer().translationInView(this).x;
    const double x = recognizer.locationInView(this).x;
    // All three must hold: a drag starting at x 30, moving right, with offset 0 gives true;
    // starting at x 50, or after scrolling right, gives false.
    return translation > 0 && x < 40 && contentOffset().x <= 0;
}

bool BWCustomScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Refusing the pan leaves the touch to the navigation controller's swipe back.
    return !panBack(recognizer);
}

bool BWCustomScrollView::shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& recognizer,
                                                                            GestureRecognizer&) {
    return panBack(recognizer);
}

}  // namespace vomo
