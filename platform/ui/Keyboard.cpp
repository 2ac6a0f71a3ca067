/*
 * Drives the shared on-screen keyboard. show and hide flip a visibility flag and announce the
 * change on the default notification centre: the will notice goes out at once, and the did notice
 * is queued on the main loop. A call that changes nothing posts nothing.
 */
#include "platform/ui/Keyboard.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::frameEnd() const {
    const Rect screen = Screen::mainScreen().bounds();
    // The keyboard sits flush with the bottom of the main screen. For example, a screen 480 tall
    // and a height of 216 give y = 264.
    return Rect(screen.x(), screen.maxY() - height, screen.width(), height);
}

void Keyboard::post(std::string_view name, bool later) {
    const Rect f = frameEnd();
    nlohmann::json info = nlohmann::json::object();
    info[std::string(FrameEndUserInfoKey)] = {f.x(), f.y(), f.width(), f.height()};
    info[std::string(AnimationDurationUserInfoKey)] = animationDuration;
    if (!later) {
        foundation::NotificationCenter::defaultCenter().post(name, this, info);
        return;
    }
    // The name is copied into a string because the view passed in may not outlive this call.
    foundation::MainLoop::main().post([this, name = std::string(name), info = std::move(info)] {
        foundation::NotificationCenter::defaultCenter().post(name, this, info);
    });
}

void Keyboard::show() {
    if (visible_)
        return;
    visible_ = true;
    post(WillShowNotification, false);
    post(DidShowNotification, true);
}

void Keyboard::hide() {
    if (!visible_)
        return;
    visible_ = false;
    post(WillHideNotification, false);
    post(DidHideNotification, true);
}

}  // namespace platform::ui
