/*
 * Simulates a tap on the recogniser's view. The point-free form aims at the centre of the view's
 * bounds. The point form hit-tests the view, lets admitTouch accept or refuse the touched view,
 * and then takes the recogniser through Ended and back to Possible.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform::ui {

bool TapGestureRecognizer::simulateTap() {
    if (view() == nullptr)
        return false;
    const Rect b = view()->bounds();
    return simulateTap(Point{b.midX(), b.midY()});
}

bool TapGestureRecognizer::simulateTap(Point location) {
    View* owner = view();
    if (owner == nullptr || !owner->userInteractionEnabled || !owner->isVisible())
        return false;
    View* touched = owner->hitTest(location);
    // A point that hits no subview counts as a touch on the owner itself.
    if (touched == nullptr)
        touched = owner;
    setLocation(location);
    if (!admitTouch(*touched)) {
        setState(State::Possible);
        return false;
    }
    setState(State::Ended);
    setState(State::Possible);
    return true;
}

}  // namespace platform::ui
