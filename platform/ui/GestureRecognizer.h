#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;
class GestureRecognizer;

/// What a gesture recogniser asks before it acts. Every call has the platform's default answer.
class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    /// Asked when a touch lands on `view` (the deepest view under the finger); false ignores it.
    virtual bool shouldReceiveTouch(GestureRecognizer&, View& /*touchedView*/) { return true; }
    /// Asked before the recogniser leaves the possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) {
        return false;
    }
};

/// A recogniser attached to a view, with its target-actions. Touches are fed in by tests and the driver
/// (`simulateTap` on a tap recogniser, the pan steps on a pan recogniser); the recogniser asks its
/// delegate, moves through its states and calls every action with itself on every state but possible
/// and failed.
///
/// The view holds its recognisers; a recogniser's `view()` is a plain back-reference the view clears
/// when the recogniser is removed or the view goes.
class GestureRecognizer {
  public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer() = default;

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    void removeAllTargets() { actions_.clear(); }

    View* view() const { return view_; }
    State state() const { return state_; }
    bool enabled = true;
    /// Not owning; whoever sets it clears it before it goes.
    GestureRecognizerDelegate* delegate = nullptr;
    /// Where the present touch is, in `view`'s coordinates (null: the touched view's tree root).
    Point locationInView(const View* view) const;

  protected:
    /// Asks the delegate about a touch on `touched`, then the view and the delegate whether to begin;
    /// false means the gesture does not happen.
    bool admitTouch(View& touched);
    void setState(State state);
    void setLocation(Point inOwnView) { location_ = inOwnView; }

  private:
    friend class View;
    View* view_ = nullptr;
    State state_ = State::Possible;
    Point location_;
    std::vector<Action> actions_;
};

}  // namespace platform::ui
