/*
 * Moves the pan through its states from stepped input. Begin checks the touched view and sets
 * Began, and each move sets Changed. End or cancel pass through Ended or Cancelled and back to
 * Possible, so the next beginPan is accepted.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform::ui {

bool PanGestureRecognizer::beginPan(Point location, Point firstMove) {
    View* owner = view();
    if (owner == nullptr || isPanning())
        return false;
    View* touched = owner->hitTest(location);
    // When hitTest finds no view at the point, the owner itself is checked.
    if (touched == nullptr)
        touched = owner;
    start_ = location;
    translation_ = firstMove;
    velocity_ = Point{};
    // The location is the start plus the first move; a start of (10,50) moved by (30,0) gives
    // (40,50).
    setLocation(Point{location.x + firstMove.x, location.y + firstMove.y});
    if (!admitTouch(*touched)) {
        // After a refusal the start and translation stay as set, but no moves are taken until a
        // pan begins.
        setState(State::Possible);
        return false;
    }
    setState(State::Began);
    return true;
}

void PanGestureRecognizer::movePan(Point translation) {
    if (!isPanning())
        return;
    translation_ = translation;
    setLocation(Point{start_.x + translation.x, start_.y + translation.y});
    setState(State::Changed);
}

void PanGestureRecognizer::endPan(Point velocity) {
    if (!isPanning())
        return;
    velocity_ = velocity;
    setState(State::Ended);
    setState(State::Possible);
}

void PanGestureRecognizer::cancelPan() {
    if (!isPanning())
        return;
    setState(State::Cancelled);
    setState(State::Possible);
}

}  // namespace platform::ui
