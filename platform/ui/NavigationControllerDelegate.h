#pragma once

namespace platform::ui {

class NavigationController;
class ViewController;

/// Told when a navigation controller has shown a controller (after a push or pop has ended, and when the
/// stack first comes on screen).
class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

}  // namespace platform::ui
