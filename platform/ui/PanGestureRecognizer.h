#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

/// Recognises a drag on its view. Tests and the driver feed the drag in steps: `beginPan` at a point
/// (the delegate and the view may refuse; then nothing else happens), `movePan` by a total translation
/// (each step reports changed), `endPan` with a release velocity. Translations are in points from where
/// the drag began; every view of the headless screen shares the same scale, so the translation is the
/// same in any view.
class PanGestureRecognizer : public GestureRecognizer {
  public:
    long minimumNumberOfTouches = 1;
    long maximumNumberOfTouches = 1;

    Point translationInView(const View* /*view*/) const { return translation_; }
    void setTranslation(Point translation, const View* /*view*/) { translation_ = translation; }
    Point velocityInView(const View* /*view*/) const { return velocity_; }

    /// Starts a drag at `location` (in the view's coordinates) that has moved by `firstMove` when the
    /// recogniser decides whether to begin (so the delegate sees its direction). Returns whether the pan
    /// began.
    bool beginPan(Point location, Point firstMove = {});
    /// Moves the finger so that the total translation since the start is `translation`.
    void movePan(Point translation);
    /// Lifts the finger with `velocity` (points per second).
    void endPan(Point velocity = {});
    void cancelPan();
    bool isPanning() const { return state() == State::Began || state() == State::Changed; }

  private:
    Point start_;
    Point translation_;
    Point velocity_;
};

}  // namespace platform::ui
