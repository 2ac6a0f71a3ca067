#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;

/// The window the app shows: it owns its root controller and holds the root's view, with the views of
/// presented controllers above it. Made key and visible, it becomes the application's key window (what
/// the driver reads and operates) and its root appears. Windows start hidden, as on the phone.
class Window : public View {
  public:
    /// A window with the screen's bounds.
    static std::shared_ptr<Window> create();
    explicit Window(const Rect& frame);
    ~Window() override;

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    /// Replaces the root: on a visible window the old root disappears and the new one appears, at once.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    /// Shows the window, makes it the key window and makes its root appear.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    std::string className() const override { return "Window"; }

  private:
    std::shared_ptr<ViewController> root_;
};

}  // namespace platform::ui
