/*
 * Serves one process-wide Screen whose bounds and scale are read afresh from
 * foundation::Screen::main() on each call; the bounds have a zero origin.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/Screen.h"

namespace platform::ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    auto info = foundation::Screen::main();
    return Rect(0, 0, info.width, info.height);
}

double Screen::scale() const {
    return foundation::Screen::main().scale;
}

}  // namespace platform::ui
