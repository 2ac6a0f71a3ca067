#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;

/// The touch that triggered a control's action: which view was touched and where. Actions that take the
/// event (to find the table row under the finger) read `locationInView`.
struct TouchEvent {
    /// The touched view; plain pointer, valid while the action runs.
    View* view = nullptr;
    /// Where the touch was, in `view`'s coordinates.
    Point location;

    /// The touch's location in `other`'s coordinates (null: the touched view's tree root).
    Point locationInView(const View* other) const;
};

}  // namespace platform::ui
