/*
 * Finds the shown screen by asking the key window's root controller for its top-most controller.
 */
#include "app/Models/TopestScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vomo {

platform::ui::ViewController* TopestScreen::topestViewController() {
    auto window = platform::ui::Application::sharedApplication().keyWindow();
    // Both checks come before the call below, which needs a root controller.
    if (!window || !window->rootViewController()) {
        return nullptr;
    }
    return window->rootViewController()->topestViewController();
}

}  // namespace vomo
