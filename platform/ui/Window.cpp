/*
 * Holds one root controller per window. Replacing the root swaps its view in at the bottom of the
 * window's subviews and, on a visible window, runs both controllers' appearance transitions at
 * once.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

std::shared_ptr<Window> Window::create() {
    return std::make_shared<Window>(Screen::mainScreen().bounds());
}

Window::Window(const Rect& frame) : View(frame) {
    setHidden(true);
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_)
        return;
    ViewController::finishPendingTransitions();
    auto old = root_;
    const bool visible = !isHidden();
    if (visible && old)
        old->beginAppearanceTransition(false, false);
    // The old view is removed only while it is still this window's subview.
    if (old && old->isViewLoaded() && old->view()->superview() == this)
        old->view()->removeFromSuperview();
    root_ = std::move(controller);
    if (root_) {
        auto& v = root_->view();
        v->setFrame(bounds());
        // Index 0 keeps the root's view below the views of presented controllers.
        insertSubview(v, 0);
        if (visible)
            root_->beginAppearanceTransition(true, false);
    }
    if (visible && old)
        old->endAppearanceTransition();
    if (visible && root_)
        root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    Application::sharedApplication().setKeyWindow(std::static_pointer_cast<Window>(sharedView()));
    // A root that is already shown does not appear again when the window is shown a second time.
    if (root_ && !root_->isShown()) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication().keyWindow().get() == this;
}

}  // namespace platform::ui
