/*
 * Runs a recogniser's admission check and state changes: admitTouch asks the delegate about the
 * touch, then the view and the delegate whether to begin, and a refusal to begin marks it failed.
 * setState calls every action except on possible and failed.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform::ui {

// Without a view the stored location is returned unconverted.
Point GestureRecognizer::locationInView(const View* view) const {
    if (view_ == nullptr)
        return location_;
    return view_->convertPointToView(location_, view);
}

bool GestureRecognizer::admitTouch(View& touched) {
    if (!enabled || view_ == nullptr)
        return false;
    if (delegate != nullptr && !delegate->shouldReceiveTouch(*this, touched))
        return false;
    if (!view_->gestureRecognizerShouldBegin(*this) ||
        (delegate != nullptr && !delegate->gestureRecognizerShouldBegin(*this))) {
        state_ = State::Failed;
        return false;
    }
    return true;
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    if (state == State::Possible || state == State::Failed)
        return;
    // Actions may remove targets or the recogniser itself from its view; run a copy.
    auto actions = actions_;
    for (auto& action : actions)
        action(*this);
}

}  // namespace platform::ui
