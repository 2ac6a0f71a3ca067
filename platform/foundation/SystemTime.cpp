/*
 * Reads wall time through the main loop's clock rather than from the system directly.
 */
#include "platform/foundation/SystemTime.h"

#include "platform/foundation/MainLoop.h"

namespace platform::foundation {

double timeIntervalSince1970() {
    return MainLoop::main().clock().secondsSince1970();
}

}  // namespace platform::foundation
