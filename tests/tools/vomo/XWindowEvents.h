#pragma once

#include <string>

namespace vomo::test {

/// Sends a window of the X display named in DISPLAY events as the X server would: Xlib's names stay out of
/// the tests that use it.
class XWindowEvents {
  public:
    /// The pointer, the focus, then a left click at (`x`, `y`) of its pixels, in one burst, to the top-level
    /// window titled `title`: what a plain X server without a window manager sends when the first click on a
    /// window gives it the focus. False when there is no display or no such window.
    static bool focusAndClick(const std::string& title, int x, int y);
};

}  // namespace vomo::test
