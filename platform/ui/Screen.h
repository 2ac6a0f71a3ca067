#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

/// The phone's main screen: its size in points and its scale. Screens lay themselves out from the width W
/// and height H, so tests set the size of the phone they model (320, 375 or 414 points wide). The default
/// is a 375 x 667 screen at scale 2.
class Screen {
  public:
    static Screen& mainScreen();

    Rect bounds() const { return Rect(0, 0, size_.width, size_.height); }
    double scale() const { return scale_; }
    void setSize(Size size) { size_ = size; }
    void setScale(double scale) { scale_ = scale; }

  private:
    Size size_{375, 667};
    double scale_ = 2;
};

}  // namespace platform::ui
