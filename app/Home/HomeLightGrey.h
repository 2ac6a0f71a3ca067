#pragma once

#include "platform/ui/Color.h"

namespace vomo {

/// The home page's light grey (243, 243, 243): its dividing lines and the ground behind its blocks.
inline platform::ui::Color homeLightGrey() {
    return platform::ui::Color::colorWithRed(243 / 255.0, 243 / 255.0, 243 / 255.0);
}

}  // namespace vomo
