#pragma once

namespace platform::ui {
class ViewController;
}  // namespace platform::ui

namespace vomo {

/// The screen the shopper sees: the top-most controller over the key window's root. Screens that live
/// inside another screen's view (the pages of a page view, child screens) present, push and show messages
/// through it, since they have no navigation or presentation of their own.
class TopestScreen {
  public:
    TopestScreen() = delete;

    /// Null when there is no key window or it has no root.
    static platform::ui::ViewController* topestViewController();
};

}  // namespace vomo
