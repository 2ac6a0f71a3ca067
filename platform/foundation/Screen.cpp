/*
 * Keeps one process-wide `ScreenInfo` in a function-local static. `main` returns a copy of it, and
 * `setMain` and `reset` overwrite it, with no locking.
 */
#include "platform/foundation/Screen.h"

namespace platform::foundation {
namespace {

ScreenInfo& screenSlot() {
    static ScreenInfo info;
    return info;
}

}  // namespace

ScreenInfo Screen::main() {
    return screenSlot();
}

void Screen::setMain(ScreenInfo info) {
    screenSlot() = info;
}

void Screen::reset() {
    screenSlot() = ScreenInfo{};
}

}  // namespace platform::foundation
