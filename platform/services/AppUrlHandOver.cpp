/*
 * Keeps the single process-wide router for addresses coming back from outside apps. openLater
 * posts each address to the main loop, records it, then passes it to an installed handler or to
 * the application's hand-over. The receiver is chosen when the post runs, not when the address is
 * queued.
 */
#include "platform/services/AppUrlHandOver.h"

#include "platform/foundation/MainLoop.h"
#include "platform/ui/Application.h"

namespace platform::services {

AppUrlHandOver& AppUrlHandOver::shared() {
    static AppUrlHandOver handOver;
    return handOver;
}

bool AppUrlHandOver::hasHandler() const {
    // True when either receiver exists; this matches the two branches of openLater.
    return static_cast<bool>(handler_) || ui::Application::sharedApplication().delegate() != nullptr;
}

void AppUrlHandOver::openLater(const std::string& url) {
    // Delivery is always deferred. The record is written before dispatch, even when nothing
    // receives the address.
    foundation::MainLoop::main().post([this, url] {
        opened_.push_back(url);
        if (handler_) {
            // A copy, so that a handler that replaces itself while running stays alive until it returns.
            auto handler = handler_;
            handler(url);
        } else if (ui::Application::sharedApplication().delegate() != nullptr) {
            ui::Application::sharedApplication().handOverURL(url);
        }
    });
}

void AppUrlHandOver::reset() {
    handler_ = nullptr;
    opened_.clear();
}

}  // namespace platform::services
