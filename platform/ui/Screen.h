#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

/// The main screen in the UI's terms: its bounds as a rectangle and its scale. The size itself is the
/// device fact kept by `foundation::Screen` (tests select the phone there); this only reads it.
class Screen {
  public:
    static Screen& mainScreen();

    Rect bounds() const;
    double scale() const;
};

}  // namespace platform::ui
