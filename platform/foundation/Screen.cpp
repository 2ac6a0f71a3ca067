#include "platform/foundation/Screen.h"

namespace platform::foundation {
namespace {

ScreenInfo& slot() {
    static ScreenInfo info;
    return info;
}

}  // namespace

ScreenInfo Screen::main() {
    return slot();
}

void Screen::setMain(ScreenInfo info) {
    slot() = info;
}

void Screen::reset() {
    slot() = ScreenInfo{};
}

}  // namespace platform::foundation
