#pragma once

#include "platform/foundation/Screen.h"

namespace vomo {

/// The main screen's width in points, which most layouts are drawn from.
inline double screenWidth() {
    return platform::foundation::Screen::main().width;
}

}  // namespace vomo
