#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

/// Recognises a tap on its view. `simulateTap` is a shopper's tap at a point of the view: the delegate
/// is asked about the touched view and whether to begin; then the recogniser ends (calling its actions)
/// and is ready for the next tap.
class TapGestureRecognizer : public GestureRecognizer {
  public:
    long numberOfTapsRequired = 1;
    long numberOfTouchesRequired = 1;
    bool cancelsTouchesInView = true;

    /// Taps at `location` (in the view's coordinates; by default its centre). Returns whether the tap
    /// was recognised.
    bool simulateTap();
    bool simulateTap(Point location);
};

}  // namespace platform::ui
