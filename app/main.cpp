// The app on its own: launches on the real clock and the real main loop, as the phone would start it, and
// prints the first page. On a launch with the advertisement page it goes on until the tab bar is up and
// prints that too. The terminal driver (vomo) is the way to use the app.
#include <cstdio>
#include <memory>

#include "app/App/AppDelegate.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

int main() {
    if (auto problem = vomo::AppConfig::signOnAddressProblem()) {
        std::fprintf(stderr, "app: %s\n", problem->c_str());
        return 2;
    }
    auto& application = platform::ui::Application::sharedApplication();
    auto delegate = std::make_shared<vomo::AppDelegate>();
    application.setDelegate(delegate);
    application.launch();
    auto& loop = platform::foundation::MainLoop::main();
    loop.runUntilIdle();
    std::printf("%s\n", platform::ui::ScreenDriver::dump().c_str());
    if (!delegate->adWebVC) {
        return 0;
    }
    const bool up = loop.runUntil(
        [&] {
            return delegate->window && dynamic_cast<platform::ui::TabBarController*>(
                                           delegate->window->rootViewController().get());
        },
        30);
    std::printf("%s\n", platform::ui::ScreenDriver::dump().c_str());
    return up ? 0 : 1;
}
