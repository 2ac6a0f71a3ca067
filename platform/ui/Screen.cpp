#include "platform/ui/Screen.h"

namespace platform::ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

}  // namespace platform::ui
